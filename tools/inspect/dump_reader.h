// The dump reader: one walk over the field tables that decodes a wire dump of any record or
// sequence and tells, for every field on the way, where its bytes are.
//
// The walk reads the bytes as the marshallers of marshallers.h do (a presence byte before every
// optional field, required fields bare, four-byte little-endian numbers, counts and text
// lengths; colorprefs enumerations and PageNumberSettings through their own marshallers) and
// records one entry per field in declared order, absent fields included, nested records and
// sequence elements as entries of their own before their fields:
//
//   DumpReading reading = ReadDump("TicketSettings", bytes.data(), bytes.size());
//   for (const DumpEntry& entry : reading.entries) ...   // offset, length, path, value
//   if (reading.error) std::cerr << reading.error->Message() << '\n';
//   // truncated at offset 1843 in page_program[3].misc.job_key (text): 12 bytes needed, 5 remain
//
// Where the bytes run out the walk stops with a DumpError naming the offset, the field and what
// was missing; it never reads past the bytes it was given, and it allocates for an announced
// length or count only what the bytes left can hold. For bytes that the marshaller decodes, the
// walk's value equals the marshaller's and it takes the same bytes; where the marshaller throws
// StreamError, the walk reports an error.
#ifndef JOBSPECI_TOOLS_INSPECT_DUMP_READER_H
#define JOBSPECI_TOOLS_INSPECT_DUMP_READER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jobspeci/diff.h"
#include "jobspeci/record_list.h"
#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci::inspect {

// One line of the dissector view: the dump's top value, a field, or a sequence element.
struct DumpEntry {
  std::size_t offset = 0;  // of its first byte: the presence byte of an optional field
  std::size_t length = 0;  // all its bytes: presence byte, count, nested fields
  int depth = 0;           // 0 for the top value, 1 for its fields, 2 for theirs...
  std::string path;        // page_program[3].misc.job_key; the type's name for the top value
  // 'none' for an absent field; a number, an enumerator's name, a text in double quotes with
  // its odd bytes escaped, **** for a secret; a record's name; "2 elements" for a sequence.
  // A byte other than 0x00 and 0x01 where a presence byte or a bool stands is shown beside it.
  std::string value;
  // false for what the walk was inside of when the bytes ran out; its length then runs to the
  // end of the bytes.
  bool complete = true;
};

// Where and why the walk stopped.
struct DumpError {
  std::size_t offset = 0;     // where the missing bytes should have begun
  std::string path;           // the field being read; the type's name at the top
  std::string part;           // "presence byte", "value", "length", "text", "count", ...
  std::size_t needed = 0;     // the bytes that part asked for
  std::size_t remaining = 0;  // the bytes there were from `offset` on

  // "truncated at offset 1843 in page_program[3].misc.job_key (text): 12 bytes needed, 5 remain"
  std::string Message() const;
};

// A decoded value of any of the types a dump can hold: the six records and the two sequences.
#define JOBSPECI_INSPECT_RECORD_ALTERNATIVE(Record, FIELDS) , Record
#define JOBSPECI_INSPECT_SEQUENCE_ALTERNATIVE(List, Element) , std::vector<Element>
using DumpValue = std::variant<JOBSPECI_DROP_FIRST(
    JOBSPECI_FOR_EACH_RECORD(JOBSPECI_INSPECT_RECORD_ALTERNATIVE)
        JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_INSPECT_SEQUENCE_ALTERNATIVE))>;
#undef JOBSPECI_INSPECT_SEQUENCE_ALTERNATIVE
#undef JOBSPECI_INSPECT_RECORD_ALTERNATIVE

// What the walk made of a dump.
template <class Value>
struct TypedDumpReading {
  Value value{};                   // what was decoded; whole only without an error
  std::vector<DumpEntry> entries;  // in the order of the bytes
  std::optional<DumpError> error;  // the bytes ended before the value did
  std::size_t consumed = 0;        // the bytes the value took, or up to where the walk stopped
};
using DumpReading = TypedDumpReading<DumpValue>;

// Reads a dump of Value: one of the records, std::vector<PageRangeSettings> or
// std::vector<TrayConfiguration>.
template <class Value>
TypedDumpReading<Value> ReadDumpAs(const std::uint8_t* data, std::size_t size);

// The type names a dump may be read as: the records' and the sequences' names of record_list.h
// (TicketSettings, ..., PageRangesList, TraysConfigurationList).
const std::vector<std::string_view>& DumpTypeNames();

// Reads a dump of the type named `type`; nothing for a name that DumpTypeNames lacks.
std::optional<DumpReading> ReadDump(std::string_view type, const std::uint8_t* data,
                                    std::size_t size);

// The one-line text of a value (toString, or the stream operator of a sequence), and its
// compact text (ToCompactString).
std::string TextOf(const DumpValue& value);
std::string CompactTextOf(const DumpValue& value);

// The fields in which two values of the same type differ (Diff); both must hold the same type.
std::vector<FieldDifference> DiffOf(const DumpValue& a, const DumpValue& b);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_DUMP_READER_H

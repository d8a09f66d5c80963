// The contract described as data: every record, sequence and enumeration in declared order, and
// for each field what its bytes and its text depend on. Made from the field and enumerator
// tables, so that it is what this build of the library speaks; tools outside C++ read it as JSON
// (DescriptorToJson of jobspeci/descriptor_json.h, `jobspeci-inspect describe`, Python's
// jobspeci.describe()), in the format that docs/descriptor.md documents.
//
// @code
//   const Descriptor contract = Describe();
//   for (const RecordDescription& record : contract.records) {
//     for (const FieldDescription& field : record.fields) {
//       std::cout << record.name << '.' << field.name << ": " << field.type << '\n';
//     }
//   }
// @endcode
//
// Two fingerprints, 64-bit FNV-1a hashes of canonical texts of the descriptor, say which contract
// a build speaks: the wire fingerprint covers what the bytes depend on (the records, their
// fields' order, kinds, value types, presence bytes and widths, the sequences, this library's
// enumerators' values), the names fingerprint that and what the text and JSON depend on as well
// (field and enumerator names, which fields are secret). Two builds whose wire fingerprints agree
// exchange the same bytes; whose names fingerprints agree, the same texts too. The types that
// outside components own (colorprefs' enumerations, pagemarks' PageNumberSettings) and the byte
// forms that they and the IPC library own are marked as theirs; what they hold is theirs to keep,
// and no fingerprint covers it. jobspeci/contract.h holds the fingerprints of the headers a
// component was compiled against, to hold against the library's.
//
// Threads: everything here is free of state and safe to call from any thread.
#ifndef JOBSPECI_DESCRIPTOR_H
#define JOBSPECI_DESCRIPTOR_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jobspeci/jobspeci_export.h"

namespace zarn::iface::jobspeci {

// The version of the descriptor's own format (its JSON and canonical texts).
inline constexpr int kDescriptorFormat = 1;

// How a field's value goes on the wire, and whose byte form that is.
struct WireDescription {
  // An optional field: one byte before the value, 0x00 absent (and no value) or 0x01 present.
  bool presence_byte = false;
  // "in_place" (a fixed width), "length_and_bytes" (a four-byte length, then the bytes),
  // "count_and_elements" (a four-byte count, then the elements), "sibling" (what the owning
  // library's marshaller writes) or "fields" (a record's fields in declared order).
  std::string form;
  // in_place: the value's bytes; length_and_bytes and count_and_elements: the prefix's; else 0.
  std::size_t width = 0;
  std::string owner;    // whose byte form: "linkio", "jobspeci", "colorprefs" or "pagemarks"
  std::string element;  // count_and_elements: the record of the elements
};

// One field of a record.
struct FieldDescription {
  std::string name;          // as the text, the JSON and the paths write it
  std::size_t position = 0;  // from 0, in declared order
  // "bool", "int", "text", "enumeration", "page_numbers", "record" or "sequence".
  std::string kind;
  // The value type: "bool", "int", "text", an enumeration's, a record's or a sequence's name, or
  // "PageNumberSettings".
  std::string type;
  bool required = false;  // always holds a value; otherwise optional, behind a presence byte
  bool secret = false;    // masked in the text and the JSON
  WireDescription wire;   // how its value goes on the wire
};

// A record: this library's, or an outside component's value that fields hold.
struct RecordDescription {
  std::string name;                      // "MediaSettings"
  std::string owner;                     // "jobspeci", or "pagemarks" for PageNumberSettings
  std::vector<FieldDescription> fields;  // in declared order
};

// A sequence of records.
struct SequenceDescription {
  std::string name;     // "PageRangesList"
  std::string element;  // "PageRangeSettings"
};

// One enumerator of an enumeration.
struct EnumeratorDescription {
  std::string name;        // "MEDIATYPE_PLAIN"
  std::int32_t value = 0;  // what goes on the wire
};

// An enumeration: this library's, or colorprefs'.
struct EnumerationDescription {
  std::string name;                                // "MediaType"
  std::string owner;                               // "jobspeci" or "colorprefs"
  std::vector<EnumeratorDescription> enumerators;  // in value order
};

// The two fingerprints of a contract.
struct ContractFingerprints {
  std::uint64_t wire = 0;   // of what the bytes depend on
  std::uint64_t names = 0;  // of that, and what the text and the JSON depend on besides
};
// Equal in both fingerprints.
JOBSPECI_EXPORT bool operator==(const ContractFingerprints& a, const ContractFingerprints& b);
// Not equal in one fingerprint or both.
inline bool operator!=(const ContractFingerprints& a, const ContractFingerprints& b) {
  return !(a == b);
}

// The contract as data.
struct Descriptor {
  int format = kDescriptorFormat;     // the version of the descriptor's format
  std::string library_version;        // "0.1.0"
  ContractFingerprints fingerprints;  // those of its canonical texts
  // The six records in declared order, each after those it holds; then the values of outside
  // components that fields hold as records of theirs (PageNumberSettings, owner "pagemarks").
  std::vector<RecordDescription> records;
  std::vector<SequenceDescription> sequences;  // the two sequences
  // This library's forty-nine enumerations in declared order, then colorprefs' five.
  std::vector<EnumerationDescription> enumerations;
};

// The contract of this build of the library, its fingerprints filled in.
JOBSPECI_EXPORT Descriptor Describe();

// Which facts a canonical text holds.
enum class FingerprintScope {
  kWire,   // what the bytes depend on
  kNames,  // that, and the names and what the text masks
};
// What the fingerprints hash, one line a fact ending in a newline, as docs/descriptor.md gives
// it: the wire's facts alone, or those and the names.
JOBSPECI_EXPORT std::string CanonicalText(const Descriptor& descriptor, FingerprintScope scope);

// 64-bit FNV-1a of `bytes`: offset basis 0xcbf29ce484222325, prime 0x100000001b3.
JOBSPECI_EXPORT std::uint64_t Fnv1a64(std::string_view bytes);

// The fingerprints of a descriptor, from its canonical texts (its own `fingerprints` unread).
JOBSPECI_EXPORT ContractFingerprints FingerprintsOf(const Descriptor& descriptor);

// The fingerprints of the contract that this library speaks: those of Describe().
JOBSPECI_EXPORT ContractFingerprints LibraryFingerprints();

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_DESCRIPTOR_H

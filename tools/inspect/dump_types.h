// The types a dump may hold, by name, and what the inspector does with a value of any of them:
// the library's functions, chosen by the type's name at run time.
//
//   DecodedDump dump = DecodeDump("TicketSettings", bytes.data(), bytes.size());  // DecodeError
//   WriteTextOf(dump.value, false, [](std::string_view piece) { std::cout << piece; });
#ifndef JOBSPECI_TOOLS_INSPECT_DUMP_TYPES_H
#define JOBSPECI_TOOLS_INSPECT_DUMP_TYPES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jobspeci/bytes.h"
#include "jobspeci/diff.h"
#include "jobspeci/internal/function_ref.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::inspect {

// A value of any of the types a dump can hold: the six records and the two sequences.
using DumpValue = internal::Apply<std::variant, internal::RecordsAndSequences>;

// The names a dump's type goes by: the records' and the sequences' (TicketSettings, ...,
// PageRangesList, TraysConfigurationList), in the order of the record list.
const std::vector<std::string_view>& DumpTypeNames();

// Whether `type` is one of DumpTypeNames.
bool IsDumpType(std::string_view type);

// A value decoded from the front of a dump, and the bytes it took.
struct DecodedDump {
  DumpValue value;
  std::size_t size = 0;
};

// The value of type `type` (one of DumpTypeNames) at the front of the bytes, by the library's
// DecodeBytesPrefix; throws DecodeError where they end too soon.
DecodedDump DecodeDump(std::string_view type, const std::uint8_t* data, std::size_t size);

// The library's hint for `error`, thrown by a decode of the bytes as `type` (HintFor).
DecodeHint HintOf(std::string_view type, const DecodeError& error, const std::uint8_t* data,
                  std::size_t size);

// Calls visit(static_cast<T*>(nullptr)) with the type named `type` (one of DumpTypeNames).
template <class Visitor>
void WithDumpType(std::string_view type, Visitor&& visit) {
  internal::ForEachType(internal::RecordsAndSequences{}, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    if (internal::TypeName<T>() == type) visit(tag);
  });
}

// The one-line text of a value (toString, or the stream operator of a sequence), or with
// `compact` its compact text (ToCompactString), handed to `piece` a piece at a time, so that the
// text of a large value is never held whole.
void WriteTextOf(const DumpValue& value, bool compact,
                 internal::FunctionRef<void(std::string_view)> piece);

// Calls `visit` with each field in which two values of the same type differ, as Diff lists them
// (ForEachDifference), less those that `options` leave out; both must hold the same type.
// std::invalid_argument, before any call, for a path of the options that names no field.
void ForEachDifferenceOf(const DumpValue& a, const DumpValue& b,
                         internal::FunctionRef<void(const FieldDifference&)> visit,
                         const DiffOptions& options = {});

// The wire bytes of `value`, as its marshaller writes them (EncodeBytes).
std::vector<std::uint8_t> EncodedBytes(const DumpValue& value);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_DUMP_TYPES_H

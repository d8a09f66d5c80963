/*
 * Converts between JSON text and the DumpValue variant, taking the concrete type from the held
 * alternative when writing and from a type name when reading.
 */
#include "json_form.h"

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "hex_text.h"

namespace zarn::iface::jobspeci::inspect {

std::string JsonOf(const DumpValue& value, bool reveal_pincode, bool indented) {
  JsonOptions options;
  options.reveal_pincode = reveal_pincode;
  options.indent = indented ? 2 : -1;
  return std::visit([&](const auto& held) { return ToJson(held, options); }, value);
}

DumpValue ValueOfJson(std::string_view type, std::string_view json, std::size_t max_bytes) {
  JsonReadOptions options;
  options.max_bytes = max_bytes;
  std::optional<DumpValue> value;
  WithDumpType(type, [&](auto* tag) {
    // Only the tag's static type matters, as FromJson's target; the pointer is never dereferenced.
    value.emplace(
        FromJson<std::remove_pointer_t<decltype(tag)>>(WithoutByteOrderMark(json), options));
  });
  // Still empty means the callback never ran: no type matched, reported as std::invalid_argument.
  if (!value) throw std::invalid_argument("ValueOfJson: no type " + std::string(type));
  return std::move(*value);
}

}  // namespace zarn::iface::jobspeci::inspect

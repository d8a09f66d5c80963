#include "json_form.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "jobspeci/marshallers.h"

namespace zarn::iface::jobspeci::inspect {

std::string JsonOf(const DumpValue& value, bool reveal_pincode, bool indented) {
  JsonOptions options;
  options.reveal_pincode = reveal_pincode;
  options.indent = indented ? 2 : -1;
  return std::visit([&](const auto& held) { return ToJson(held, options); }, value);
}

DumpValue ValueOfJson(std::string_view type, std::string_view json) {
#define JOBSPECI_INSPECT_RECORD_FROM_JSON(Record, FIELDS) \
  if (type == #Record) return FromJson<Record>(json);
  JOBSPECI_FOR_EACH_RECORD(JOBSPECI_INSPECT_RECORD_FROM_JSON)
#undef JOBSPECI_INSPECT_RECORD_FROM_JSON
#define JOBSPECI_INSPECT_SEQUENCE_FROM_JSON(List, Element) \
  if (type == #List) return FromJson<std::vector<Element>>(json);
  JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_INSPECT_SEQUENCE_FROM_JSON)
#undef JOBSPECI_INSPECT_SEQUENCE_FROM_JSON
  throw std::invalid_argument("ValueOfJson: no type " + std::string(type));
}

bool LooksLikeJson(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

std::vector<std::uint8_t> EncodedBytes(const DumpValue& value) {
  auto stream = std::make_shared<ByteStream>();
  std::visit(
      [&](const auto& held) {
        using Value = std::decay_t<decltype(held)>;
        MarshallerOf<Value>::type::Encode(stream, held, nullptr, MakeInterfaceBrokers());
      },
      value);
  return stream->Bytes();
}

}  // namespace zarn::iface::jobspeci::inspect

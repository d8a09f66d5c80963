#include "dump_types.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "jobspeci/compact_text.h"
#include "jobspeci/internal/text_pieces.h"
#include "jobspeci/marshallers.h"
#include "jobspeci/to_string.h"

namespace zarn::iface::jobspeci::inspect {

const std::vector<std::string_view>& DumpTypeNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    internal::ForEachType(internal::RecordsAndSequences{}, [&](auto* tag) {
      names.push_back(internal::TypeName<std::remove_pointer_t<decltype(tag)>>());
    });
    return names;
  }();
  return kNames;
}

bool IsDumpType(std::string_view type) {
  for (const std::string_view name : DumpTypeNames()) {
    if (name == type) return true;
  }
  return false;
}

DecodedDump DecodeDump(std::string_view type, const std::uint8_t* data, std::size_t size) {
  DecodedDump dump;
  bool found = false;
  WithDumpType(type, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    DecodedPrefix<T> decoded = DecodeBytesPrefix<T>(data, size);
    dump = {DumpValue(std::move(decoded.value)), decoded.size};
    found = true;
  });
  if (!found) throw std::invalid_argument("DecodeDump: no type " + std::string(type));
  return dump;
}

std::string TextOf(const DumpValue& value) {
  return std::visit([](const auto& held) { return ToString(held); }, value);
}

std::string CompactTextOf(const DumpValue& value) {
  return std::visit([](const auto& held) { return ToCompactString(held); }, value);
}

void WriteTextOf(const DumpValue& value, bool compact,
                 const std::function<void(std::string_view)>& piece) {
  const internal::TextForm form =
      compact ? internal::TextForm::kCompact : internal::TextForm::kFull;
  std::visit([&](const auto& held) { internal::WriteTextInPieces(held, form, piece); }, value);
}

std::vector<FieldDifference> DiffOf(const DumpValue& a, const DumpValue& b) {
  return std::visit(
      [](const auto& left, const auto& right) -> std::vector<FieldDifference> {
        if constexpr (std::is_same_v<decltype(left), decltype(right)>) {
          return Diff(left, right);
        } else {
          throw std::invalid_argument("DiffOf: the two values are of different types");
        }
      },
      a, b);
}

std::vector<std::uint8_t> EncodedBytes(const DumpValue& value) {
  return std::visit([](const auto& held) { return EncodeBytes(held); }, value);
}

}  // namespace zarn::iface::jobspeci::inspect

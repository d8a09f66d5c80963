/*
 * Applies the library's typed operations to a value whose type is known only by name at run time.
 * DecodeDump goes from a type name to a C++ type and keeps the result in a DumpValue; the text,
 * difference and encoding functions recover the held type from it with std::visit. HintOf needs
 * the name and the bytes again, because a failed decode leaves no DumpValue.
 */
#include "dump_types.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/text_pieces.h"
#include "jobspeci/marshallers.h"

namespace zarn::iface::jobspeci::inspect {

const std::vector<std::string_view>& DumpTypeNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    // The tag is used only for its pointed-to type and is not dereferenced. The names are gathered
    // once, on the first call.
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
  // Set inside the callback, so it tells a name that matched no type from a decode that ran; a
  // decoder's exception passes through before the check.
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

DecodeHint HintOf(std::string_view type, const DecodeError& error, const std::uint8_t* data,
                  std::size_t size) {
  // A name for which the callback does not run gives this default hint, where DecodeDump throws.
  DecodeHint hint;
  WithDumpType(type, [&](auto* tag) {
    hint = HintFor<std::remove_pointer_t<decltype(tag)>>(error, data, size);
  });
  return hint;
}

void WriteTextOf(const DumpValue& value, bool compact,
                 internal::FunctionRef<void(std::string_view)> piece) {
  std::visit(
      [&](const auto& held) {
        internal::WriteTextInPieces(
            held, compact ? internal::TextForm::kCompact : internal::TextForm::kFull, piece);
      },
      value);
}

void ForEachDifferenceOf(const DumpValue& a, const DumpValue& b,
                         internal::FunctionRef<void(const FieldDifference&)> visit,
                         const DiffOptions& options) {
  std::visit(
      [&](const auto& left, const auto& right) {
        // std::visit compiles this lambda for every pair of alternatives, so the test must be `if
        // constexpr`: mixed pairs then compile only the throw.
        if constexpr (std::is_same_v<decltype(left), decltype(right)>) {
          // The public visitor holds the reference in place: two pointers, no allocation.
          ForEachDifference(left, right, DifferenceVisitor(visit), options);
        } else {
          throw std::invalid_argument("ForEachDifferenceOf: the two values are of different types");
        }
      },
      a, b);
}

std::vector<std::uint8_t> EncodedBytes(const DumpValue& value) {
  return std::visit([](const auto& held) { return EncodeBytes(held); }, value);
}

}  // namespace zarn::iface::jobspeci::inspect

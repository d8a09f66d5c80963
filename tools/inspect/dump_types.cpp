/*
 * Finds a dump type by its name at run time and runs the library's typed decoder for it, handing
 * the result back as a DumpValue. The functions that take a type name go through WithDumpType,
 * which passes a typed pointer to a generic lambda; those that take a DumpValue get back to the
 * held type with std::visit. Nothing is kept between calls but the list of type names, built on
 * first use.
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
namespace {

// Notes the first length or count beyond the dump, with the path of what it belongs to: the
// decoder tells a length or a count right after the Enter of its own value (a presence byte at
// most between), so the path of the last Enter is the one.
class SizeWatch : public internal::DecodeObserver {
 public:
  explicit SizeWatch(std::size_t size) : size_(size) {}

  void Enter(const internal::DecodeItem& item) override {
    // The path is copied, since Part needs it after this call has returned; once a size is found
    // no later path matters.
    if (!found_) path_.assign(item.path);
  }
  void Part(const internal::DecodedPart& part) override {
    const bool size =
        part.part == internal::DecodePart::kLength || part.part == internal::DecodePart::kCount;
    // The limit is the size of the whole dump, not the bytes left: in a dump of 100 bytes a count
    // of 101 is noted, one of 100 is not, wherever it stands. Negative numbers are ruled out
    // before the cast, which would turn -1 into a huge size.
    if (found_ || !size || part.number < 0 || static_cast<std::uint64_t>(part.number) <= size_) {
      return;
    }
    found_ =
        SizeBeyondDump{part.offset, path_, part.part == internal::DecodePart::kCount, part.number};
  }

  // Moves the finding out, so call it once, after the decoding.
  std::optional<SizeBeyondDump> Take() { return std::move(found_); }

 private:
  std::size_t size_;
  std::string path_;  // of the value the walk entered last
  std::optional<SizeBeyondDump> found_;
};

}  // namespace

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
  // The lambda did not run, so no type has this name. Leftover bytes are no error here: the caller
  // compares the returned size with its own.
  if (!found) throw std::invalid_argument("DecodeDump: no type " + std::string(type));
  return dump;
}

// An unknown type name gives nullopt here, where DecodeDump throws.
std::optional<SizeBeyondDump> FirstSizeBeyondDump(std::string_view type, const std::uint8_t* data,
                                                  std::size_t size) {
  SizeWatch watch(size);
  WithDumpType(type, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    auto stream = std::make_shared<ByteStream>(std::vector<std::uint8_t>(data, data + size));
    try {
      internal::DecodeObserved<T>(stream, watch);
    } catch (const proglibs::linkio::StreamError&) {
      // A dump that ends too soon: what the watch saw until then is the answer.
    }
  });
  return watch.Take();
}

std::vector<std::string_view> TypesTakingEveryByte(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> types;
  for (const std::string_view type : DumpTypeNames()) {
    try {
      // A type that decodes from the first 36 of 40 bytes is left out, as is one whose decoding
      // throws DecodeError.
      if (DecodeDump(type, data, size).size == size) types.push_back(type);
    } catch (const DecodeError&) {
    }
  }
  return types;
}

void WriteTextOf(const DumpValue& value, bool compact,
                 const std::function<void(std::string_view)>& piece) {
  std::visit(
      [&](const auto& held) {
        internal::WriteTextInPieces(
            held, compact ? internal::TextForm::kCompact : internal::TextForm::kFull, piece);
      },
      value);
}

void ForEachDifferenceOf(const DumpValue& a, const DumpValue& b, const DifferenceVisitor& visit) {
  std::visit(
      [&](const auto& left, const auto& right) {
        // std::visit compiles this lambda for every pair of types, so the mixed pairs need a
        // branch that compiles without ForEachDifference and throws when run.
        if constexpr (std::is_same_v<decltype(left), decltype(right)>) {
          ForEachDifference(left, right, visit);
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

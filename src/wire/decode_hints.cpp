// The hints of a decode that failed: what the bytes more likely are, found by reading them
// again, as the type that failed (for a length or count past all of them) and as every other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/bytes.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

// Notes the first text length or sequence count that asks for more bytes than all there are (a
// count for at least a byte an element), in words. The decoder tells a length or a count right
// after the Enter of its own value (a presence byte at most between), so the path of the last
// Enter is the one it belongs to.
class SizeWatch : public internal::DecodeObserver {
 public:
  explicit SizeWatch(std::size_t size) : size_(size) {}

  void Enter(const internal::DecodeItem& item) override {
    if (found_.empty()) path_.assign(item.path);
  }
  void Part(const internal::DecodedPart& part) override {
    const bool count = part.part == internal::DecodePart::kCount;
    if (!found_.empty() || !(count || part.part == internal::DecodePart::kLength) ||
        part.number < 0 || static_cast<std::uint64_t>(part.number) <= size_) {
      return;
    }
    const std::string whole = std::to_string(size_) + (size_ == 1 ? " byte" : " bytes");
    found_ = count ? "the count at offset " + std::to_string(part.offset) + " of " + path_ + ", " +
                         std::to_string(part.number) +
                         " elements, is more than the whole input of " + whole + " can hold"
                   : "the whole input is only " + whole;
  }

  const std::string& found() const { return found_; }

 private:
  std::size_t size_;
  std::string path_;  // of the value the walk entered last
  std::string found_;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

// "a MediaSettings or a TrayConfiguration", "a A, a B or a C".
std::string OneOf(const std::vector<std::string>& types) {
  std::string text;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i != 0) text += i + 1 == types.size() ? " or " : ", ";
    text += "a " + types[i];
  }
  return text;
}

}  // namespace
}  // namespace detail

bool internal::LooksLikeJson(std::string_view bytes) {
  bytes = detail::WithoutByteOrderMark(bytes);
  std::size_t first = 0;
  while (first < bytes.size() && detail::IsBlank(bytes[first])) ++first;
  return first < bytes.size() && (bytes[first] == '{' || bytes[first] == '[');
}

// Text only (printable ASCII and white space), whose words are, at least half of them, hex
// digits in groups of whole bytes, or an offset before a colon as xxd writes it.
bool internal::LooksLikeHexText(std::string_view bytes) {
  bytes = detail::WithoutByteOrderMark(bytes);
  std::size_t words = 0;
  std::size_t hex_words = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (detail::IsBlank(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool hex = true;
    while (end < bytes.size() && !detail::IsBlank(bytes[end])) {
      const char in = bytes[end];
      if (in < 0x20 || in >= 0x7F) return false;
      hex = hex && (internal::HexDigitValue(in) >= 0 ||
                    (in == ':' && end + 1 < bytes.size() && detail::IsBlank(bytes[end + 1])));
      ++end;
    }
    ++words;
    const std::size_t length = end - i - (bytes[end - 1] == ':' ? 1 : 0);
    if (hex && length >= 2) ++hex_words;
    i = end;
  }
  return hex_words != 0 && 2 * hex_words >= words;
}

std::vector<std::string_view> internal::WholeDumpTypes(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> types;
  ForEachType(RecordsAndSequences{}, [&](auto* tag) {
    using Value = std::remove_pointer_t<decltype(tag)>;
    try {
      if (DecodeBytesPrefix<Value>(data, size).size == size) types.push_back(TypeName<Value>());
    } catch (const DecodeError&) {
      // No whole dump of this type.
    }
  });
  return types;
}

template <class Value>
DecodeHint HintFor(const DecodeError& error, const std::uint8_t* data, std::size_t size) {
  using Mistake = DecodeHint::Mistake;
  DecodeHint hint;
  const bool truncated = error.kind() == DecodeError::Kind::kTruncated;
  if (truncated) {
    detail::SizeWatch watch(size);
    try {
      internal::DecodeObserved<Value>(
          std::make_shared<ByteStream>(std::vector<std::uint8_t>(data, data + size)), watch);
    } catch (const proglibs::linkio::StreamError&) {
      // The bytes end too soon, as they did before: what the watch saw until then is the answer.
    }
    // A dump merely cut short asks for a little more than remains, and says no more.
    if (watch.found().empty()) return hint;
    hint.beyond = watch.found();
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (internal::LooksLikeJson(text)) {
    hint.mistake = Mistake::kJson;
    hint.words = "it looks like JSON";
    return hint;
  }
  if (internal::LooksLikeHexText(text)) {
    hint.mistake = Mistake::kHexText;
    hint.words = "it looks like hex text";
    return hint;
  }
  for (const std::string_view type : internal::WholeDumpTypes(data, size)) {
    if (type != internal::TypeName<Value>()) hint.types.emplace_back(type);
  }
  if (hint.types.size() == 1) {
    hint.mistake = Mistake::kOtherTypes;
    hint.words = "it is a whole " + hint.types.front() + " dump";
  } else if (!hint.types.empty()) {
    hint.mistake = Mistake::kOtherTypes;
    hint.words = "it is a whole dump of " + detail::OneOf(hint.types);
  } else if (truncated) {
    hint.mistake = Mistake::kNoDump;
    hint.words = "it is likely no " + std::string(internal::TypeName<Value>()) + " dump";
  }
  return hint;
}

#define JOBSPECI_DEFINE_HINT_FOR(Value)                                        \
  template JOBSPECI_EXPORT DecodeHint HintFor<Value>(const DecodeError& error, \
                                                     const std::uint8_t* data, std::size_t size);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_HINT_FOR(Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_HINT_FOR(std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_HINT_FOR

}  // namespace zarn::iface::jobspeci

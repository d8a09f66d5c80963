// ToJson: the JSON form of the records and sequences, written once for all six records from the
// field tables, straight into the output text, without a document tree: names from the field
// table, enumerators' names by value, numbers through std::to_chars.
//
// One walk, run twice: first with a Count, which adds up the length of every piece, then with a
// Copy, which writes each piece into a text of exactly that length, made at once: the text is
// never grown, and no piece needs a check for room. The walk threads where the text has got to
// from piece to piece as a value (a count, or a pointer into the text), which the compiler keeps
// in a register.
#include "jobspeci/json.h"

#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/base64.h"
#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"
#include "jobspeci/internal/value_text.h"
#include "json/json_text.h"
#include "short_copy.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

// The length of a number's decimal text.
std::size_t DecimalLength(std::int32_t value) {
  constexpr std::uint32_t kPowers[] = {10,      100,      1000,      10000,     100000,
                                       1000000, 10000000, 100000000, 1000000000};
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::size_t length = value < 0 ? 2 : 1;
  for (const std::uint32_t power : kPowers) length += magnitude >= power;
  return length;
}

// Whether every byte of `text` stands for itself inside a JSON string: printable ASCII other
// than the quote and the backslash. Eight bytes at a time: a byte below 0x20 or from 0x80 on, a
// quote or a backslash sets the top bit of its byte in Unplain.
std::uint64_t Unplain(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  const auto zero_byte = [](std::uint64_t word) { return (word - kOnes) & ~word & kTops; };
  return zero_byte(bytes & (kOnes * 0xE0)) | (bytes & kTops) | zero_byte(bytes ^ (kOnes * '"')) |
         zero_byte(bytes ^ (kOnes * '\\'));
}
bool IsPlainAscii(std::string_view text) {
  const char* at = text.data();
  const std::size_t size = text.size();
  if (size < 8) {
    for (std::size_t i = 0; i < size; ++i) {
      const auto byte = static_cast<unsigned char>(at[i]);
      if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
    }
    return true;
  }
  // Whole words, and a last word that ends with the text, overlapping the one before: no copy of
  // a length only known at run time.
  std::uint64_t unplain = 0;
  std::uint64_t bytes;
  for (std::size_t offset = 0; offset + 8 < size; offset += 8) {
    std::memcpy(&bytes, at + offset, 8);
    unplain |= Unplain(bytes);
  }
  std::memcpy(&bytes, at + size - 8, 8);
  return (unplain | Unplain(bytes)) == 0;
}

// Counts the pieces of the JSON text: where the text has got to is its length so far.
struct Count {
  using At = std::size_t;

  static At Put(At at, char) { return at + 1; }
  static At Put(At at, std::string_view piece) { return at + piece.size(); }
  // Writes `c` over the last character: the same length.
  static void Replace(At, char) {}
  static At Spaces(At at, std::size_t count) { return at + count; }
  static At Quoted(At at, std::string_view plain) { return at + plain.size() + 2; }
  static At Key(At at, std::string_view name) { return at + name.size() + 3; }
  static At Integer(At at, std::int32_t value) { return at + DecimalLength(value); }
  static At QuotedEscaped(At at, std::string_view text) { return at + JsonEscapedLength(text) + 2; }
  static At QuotedBase64(At at, std::string_view bytes) {
    return at + Base64Length(bytes.size()) + 2;
  }
};

// Writes the pieces of the JSON text, each exactly as long as Count counts it, at a pointer into
// a text that Count sized.
struct Copy {
  using At = char*;

  static At Put(At at, char c) {
    *at = c;
    return at + 1;
  }
  static At Put(At at, std::string_view piece) {
    CopyShort(at, piece.data(), piece.size());
    return at + piece.size();
  }
  static void Replace(At at, char c) { at[-1] = c; }
  static At Spaces(At at, std::size_t count) {
    std::memset(at, ' ', count);
    return at + count;
  }
  // `plain` in quotes: no byte of it needs escaping.
  static At Quoted(At at, std::string_view plain) {
    *at = '"';
    CopyShort(at + 1, plain.data(), plain.size());
    at[plain.size() + 1] = '"';
    return at + plain.size() + 2;
  }
  // A member's name, which needs no escaping, in quotes, and the colon after it.
  static At Key(At at, std::string_view name) {
    *at = '"';
    CopyShort(at + 1, name.data(), name.size());
    at[name.size() + 1] = '"';
    at[name.size() + 2] = ':';
    return at + name.size() + 3;
  }
  static At Integer(At at, std::int32_t value) {
    char digits[11];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Put(at, std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  static At QuotedEscaped(At at, std::string_view text) {
    *at = '"';
    at = WriteJsonEscaped(at + 1, text);
    *at = '"';
    return at + 1;
  }
  static At QuotedBase64(At at, std::string_view bytes) {
    *at = '"';
    at = WriteBase64(at + 1, bytes);
    *at = '"';
    return at + 1;
  }
};

// Writes JSON as nlohmann/json's dump did, byte for byte: compact, or with `indent` spaces per
// level, a newline before each member and ": " after each name; an empty object or array as
// "{}" or "[]". Each member and element is followed by a comma; where one follows the last, the
// container's end replaces it (compact) or the newline before the end does (indented). `Sink` is
// Count or Copy.
template <class Sink>
class Writer {
 public:
  using At = typename Sink::At;

  // `prefixes` holds the page numbers' prefixes in the order of the walk: the counting walk
  // reads each from its value and keeps it, the writing walk takes it from there.
  Writer(const JsonOptions& options, std::vector<std::string>& prefixes)
      : prefixes_(prefixes),
        reveal_secret_(options.reveal_pincode),
        pretty_(options.indent >= 0),
        step_(options.indent >= 0 ? static_cast<std::size_t>(options.indent) : 0) {}

  template <class Impl>
  At Fields(At at, const Impl& impl) {
    const At open = at;
    at = Enter(at, '{');
    at = FoldValues(impl, at,
                    [&](const FieldInfo& row, const auto& field, At to)
                        JOBSPECI_INLINE_VISITOR { return Field(to, row, field); });
    return Leave(at, open, '}');
  }

  template <class T>
  At Value(At at, const T& value) {
    constexpr ValueKind kKind = kValueKind<T>;
    if constexpr (kKind == ValueKind::kBool) {
      return Sink::Put(at, value ? std::string_view("true") : std::string_view("false"));
    } else if constexpr (kKind == ValueKind::kInt) {
      return Sink::Integer(at, value);
    } else if constexpr (kKind == ValueKind::kText) {
      return Text(at, value);
    } else if constexpr (kKind == ValueKind::kEnumeration) {
      // The enumerator's name, the number where there is none. The names are plain
      // identifiers, as enumerator_names.h makes sure.
      if (const std::optional<std::string_view> name = EnumeratorName(value)) {
        return Sink::Quoted(at, *name);
      }
      return Sink::Integer(at, static_cast<std::int32_t>(value));
    } else if constexpr (kKind == ValueKind::kColorprefsEnumeration) {
      // The same; colorprefs' names are its own, so they are escaped like any text.
      if (const std::optional<std::string_view> name = EnumeratorName(value)) {
        return String(at, *name);
      }
      return Sink::Integer(at, static_cast<std::int32_t>(value));
    } else if constexpr (kKind == ValueKind::kPageNumbers) {
      const At open = at;
      at = Enter(at, '{');
      at = Sink::Put(Value(Member(at, kPageNumberNames[0]), value.getEnabled()), ',');
      at = Sink::Put(Value(Member(at, kPageNumberNames[1]), value.getFirstNumber()), ',');
      at = Sink::Put(Text(Member(at, kPageNumberNames[2]), Prefix(value)), ',');
      return Leave(at, open, '}');
    } else if constexpr (kKind == ValueKind::kRecord) {
      return Fields(at, ImplOrSilentlyReadDefault(value));
    } else if constexpr (kKind == ValueKind::kSequence) {
      const At open = at;
      at = Enter(at, '[');
      for (const auto& element : value) at = Sink::Put(Value(NewLine(at), element), ',');
      return Leave(at, open, ']');
    } else {
      static_assert(kNoKindLeft<T>, "a value kind that the JSON writer does not know");
    }
  }

 private:
  // An object or an array begins at `at` with `open`; its members are one level deeper.
  At Enter(At at, char open) {
    ++depth_;
    return Sink::Put(at, open);
  }

  // The object or array that began at `open` ends: "{}" where it holds nothing, and otherwise
  // the comma after its last member gives way.
  At Leave(At at, At open, char close) {
    --depth_;
    if (at == open + 1) return Sink::Put(at, close);
    if (!pretty_) {
      Sink::Replace(at, close);
      return at;
    }
    Sink::Replace(at, '\n');
    return Sink::Put(Sink::Spaces(at, depth_ * step_), close);
  }

  At NewLine(At at) {
    if (!pretty_) return at;
    return Sink::Spaces(Sink::Put(at, '\n'), depth_ * step_);
  }

  // The member `name` of an object begins; the names written here need no escaping.
  At Member(At at, std::string_view name) {
    at = Sink::Key(NewLine(at), name);
    return pretty_ ? Sink::Put(at, ' ') : at;
  }

  template <class Storage>
  At Field(At at, const FieldInfo& row, const Storage& field) {
    if constexpr (kIsOptional<Storage>) {
      if (!field) return at;
      at = Member(at, row.name);
      // Masked as in the text, unless its value is asked for.
      at = row.secret && !reveal_secret_ ? Sink::Quoted(at, kSecretMask) : Value(at, *field);
    } else {
      at = Value(Member(at, row.name), field);
    }
    return Sink::Put(at, ',');
  }

  // `text`, valid UTF-8, in quotes and escaped.
  At String(At at, std::string_view text) {
    return IsPlainAscii(text) ? Sink::Quoted(at, text) : Sink::QuotedEscaped(at, text);
  }

  // A JSON string when the bytes are UTF-8, and otherwise {"base64": ...} holding them.
  At Text(At at, std::string_view text) {
    if (IsPlainAscii(text)) return Sink::Quoted(at, text);
    if (IsUtf8(text)) return Sink::QuotedEscaped(at, text);
    const At open = at;
    at = Enter(at, '{');
    at = Sink::Put(Sink::QuotedBase64(Member(at, kBase64Key), text), ',');
    return Leave(at, open, '}');
  }

  // A page numbers' prefix, which its library hands out as a copy: one copy for both walks.
  std::string_view Prefix(const pagemarks::PageNumberSettings& numbers) {
    if constexpr (std::is_same_v<Sink, Count>) {
      prefixes_.push_back(numbers.getPrefix());
      return prefixes_.back();
    } else {
      return prefixes_[next_prefix_++];
    }
  }

  std::vector<std::string>& prefixes_;
  std::size_t next_prefix_ = 0;
  const bool reveal_secret_;
  const bool pretty_;
  const std::size_t step_;
  std::size_t depth_ = 0;
};

// The JSON text that `write(writer, at)` gives: walked once to count its length, and once to
// write it into a text of that length.
template <class Write>
std::string JsonText(const JsonOptions& options, const Write& write) {
  std::vector<std::string> prefixes;
  const std::size_t length = write(Writer<Count>(options, prefixes), std::size_t{0});
  std::string json(length, '\0');
  [[maybe_unused]] const char* end = write(Writer<Copy>(options, prefixes), json.data());
  assert(end == json.data() + json.size() && "Copy writes each piece as long as Count counts it");
  return json;
}

}  // namespace
}  // namespace detail

#define JOBSPECI_DEFINE_JSON(Record, FIELDS)                                                  \
  std::string ToJson(const Record& record, const JsonOptions& options) {                      \
    const auto& impl = internal::ImplOrReportAndReadDefault(                                  \
        record, "zarn::iface::jobspeci::ToJson(" #Record ")");                                \
    return detail::JsonText(options,                                                          \
                            [&](auto&& writer, auto at) { return writer.Fields(at, impl); }); \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_JSON(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_JSON

#define JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)                                             \
  std::string ToJson(const std::vector<Element>& sequence, const JsonOptions& options) {         \
    internal::ReportMovedFromRecords(sequence, "zarn::iface::jobspeci::ToJson(" #List ")");      \
    return detail::JsonText(options,                                                             \
                            [&](auto&& writer, auto at) { return writer.Value(at, sequence); }); \
  }
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_JSON

}  // namespace zarn::iface::jobspeci

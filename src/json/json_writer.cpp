// ToJson: the JSON form of the records and sequences, written once for all six records from the
// field tables, straight into the output text, without a document tree: names from the field
// table, enumerators' names by value, numbers through std::to_chars.
#include "jobspeci/json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"
#include "jobspeci/internal/value_text.h"
#include "json/json_text.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

// The text being written, appended through a cursor into room made ahead: a piece costs one
// check and a copy, not a call into std::string for every character.
class Output {
 public:
  explicit Output(std::string& text) : text_(text) { Grow(kFirstRoom); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Room for `size` more characters at the cursor; Advance moves the cursor past those written.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - cursor_) < size) Grow(size);
    return cursor_;
  }
  void Advance(char* written_to) { cursor_ = written_to; }

  void Put(char c) { *Room(1) = c, ++cursor_; }
  void Put(std::string_view piece) {
    std::memcpy(Room(piece.size()), piece.data(), piece.size());
    cursor_ += piece.size();
  }

  // Cuts the text to what was written.
  void Finish() { text_.resize(static_cast<std::size_t>(cursor_ - text_.data())); }

 private:
  static constexpr std::size_t kFirstRoom = 256;

  void Grow(std::size_t size) {
    const auto used = static_cast<std::size_t>(cursor_ - text_.data());
    text_.resize(std::max(2 * text_.size(), used + size));
    cursor_ = text_.data() + used;
    end_ = text_.data() + text_.size();
  }

  std::string& text_;
  char* cursor_ = text_.data();
  char* end_ = cursor_;
};

// Whether every byte of `text` stands for itself inside a JSON string: printable ASCII other
// than the quote and the backslash.
bool IsPlainAscii(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
  }
  return true;
}

// Writes JSON as nlohmann/json's dump did, byte for byte: compact, or with `indent` spaces per
// level, a newline before each member and ": " after each name; an empty object or array as
// "{}" or "[]".
class Writer {
 public:
  Writer(std::string& text, const JsonOptions& options)
      : out_(text),
        reveal_secret_(options.reveal_pincode),
        pretty_(options.indent >= 0),
        step_(options.indent >= 0 ? static_cast<std::size_t>(options.indent) : 0) {}

  // Cuts the text to what was written; the last call.
  void Finish() { out_.Finish(); }

  template <class Impl>
  void Fields(const Impl& impl) {
    Container object = Open('{', '}');
    ForEachValue(impl, [&](const FieldInfo& row, const auto& field) JOBSPECI_INLINE_VISITOR {
      Field(object, row, field);
      return true;
    });
    Close(object);
  }

  template <class T>
  void Value(const T& value) {
    constexpr ValueKind kKind = kValueKind<T>;
    if constexpr (kKind == ValueKind::kBool) {
      out_.Put(value ? std::string_view("true") : std::string_view("false"));
    } else if constexpr (kKind == ValueKind::kInt) {
      Integer(value);
    } else if constexpr (kKind == ValueKind::kText) {
      Text(value);
    } else if constexpr (kKind == ValueKind::kEnumeration) {
      // The enumerator's name, the number where there is none. The names are plain
      // identifiers, as enumerator_names.h makes sure.
      if (const std::optional<std::string_view> name = EnumeratorName(value)) {
        PlainString(*name);
      } else {
        Integer(static_cast<std::int32_t>(value));
      }
    } else if constexpr (kKind == ValueKind::kColorprefsEnumeration) {
      // The same; colorprefs' names are its own, so they are escaped like any text.
      if (const std::optional<std::string_view> name = EnumeratorName(value)) {
        String(*name);
      } else {
        Integer(static_cast<std::int32_t>(value));
      }
    } else if constexpr (kKind == ValueKind::kPageNumbers) {
      Container object = Open('{', '}');
      Member(object, kPageNumberNames[0]);
      Value(value.getEnabled());
      Member(object, kPageNumberNames[1]);
      Value(value.getFirstNumber());
      Member(object, kPageNumberNames[2]);
      Text(value.getPrefix());
      Close(object);
    } else if constexpr (kKind == ValueKind::kRecord) {
      Fields(ImplOrSilentlyReadDefault(value));
    } else if constexpr (kKind == ValueKind::kSequence) {
      Container array = Open('[', ']');
      for (const auto& element : value) {
        Next(array);
        Value(element);
      }
      Close(array);
    } else {
      static_assert(kNoKindLeft<T>, "a value kind that the JSON writer does not know");
    }
  }

 private:
  // An object or an array being written. Its opening character is written with its first
  // member, so that an empty one can still be written whole.
  struct Container {
    char open;
    char close;
    bool empty;
  };

  Container Open(char open, char close) {
    ++depth_;
    return {open, close, true};
  }

  // Begins the next member or element of `container`.
  void Next(Container& container) {
    out_.Put(container.empty ? container.open : ',');
    container.empty = false;
    NewLine();
  }

  // Begins the member `name` of an object; the names written here need no escaping.
  void Member(Container& object, std::string_view name) {
    Next(object);
    char* at = out_.Room(name.size() + 4);
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = '"';
    *at++ = ':';
    if (pretty_) *at++ = ' ';
    out_.Advance(at);
  }

  void Close(Container& container) {
    --depth_;
    if (container.empty) {
      out_.Put(container.open);
    } else {
      NewLine();
    }
    out_.Put(container.close);
  }

  void NewLine() {
    if (!pretty_) return;
    const std::size_t spaces = depth_ * step_;
    char* at = out_.Room(spaces + 1);
    *at = '\n';
    std::memset(at + 1, ' ', spaces);
    out_.Advance(at + 1 + spaces);
  }

  template <class Storage>
  void Field(Container& object, const FieldInfo& row, const Storage& field) {
    if constexpr (kIsOptional<Storage>) {
      if (!field) return;
      Member(object, row.name);
      if (row.secret && !reveal_secret_) {
        // Masked as in the text, unless its value is asked for.
        PlainString(kSecretMask);
      } else {
        Value(*field);
      }
    } else {
      Member(object, row.name);
      Value(field);
    }
  }

  void Integer(std::int32_t value) {
    char* at = out_.Room(11);
    out_.Advance(std::to_chars(at, at + 11, value).ptr);
  }

  // `text` in quotes, where no byte of it needs escaping.
  void PlainString(std::string_view text) {
    char* at = out_.Room(text.size() + 2);
    *at++ = '"';
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
    out_.Advance(at);
  }

  // `text`, valid UTF-8, in quotes and escaped.
  void String(std::string_view text) {
    if (IsPlainAscii(text)) return PlainString(text);
    std::string escaped;
    AppendJsonEscaped(escaped, text);
    out_.Put('"');
    out_.Put(escaped);
    out_.Put('"');
  }

  // A JSON string when the bytes are UTF-8, and otherwise {"base64": ...} holding them.
  void Text(std::string_view text) {
    if (IsPlainAscii(text)) return PlainString(text);
    if (IsUtf8(text)) return String(text);
    Container object = Open('{', '}');
    Member(object, kBase64Key);
    std::string digits;
    AppendBase64(digits, text);
    PlainString(digits);
    Close(object);
  }

  Output out_;
  const bool reveal_secret_;
  const bool pretty_;
  const std::size_t step_;
  std::size_t depth_ = 0;
};

}  // namespace
}  // namespace detail

#define JOBSPECI_DEFINE_JSON(Record, FIELDS)                             \
  std::string ToJson(const Record& record, const JsonOptions& options) { \
    const auto& impl = internal::ImplOrReportAndReadDefault(             \
        record, "zarn::iface::jobspeci::ToJson(" #Record ")");           \
    std::string json;                                                    \
    detail::Writer writer(json, options);                                \
    writer.Fields(impl);                                                 \
    writer.Finish();                                                     \
    return json;                                                         \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_JSON(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_JSON

#define JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)                                        \
  std::string ToJson(const std::vector<Element>& sequence, const JsonOptions& options) {    \
    internal::ReportMovedFromRecords(sequence, "zarn::iface::jobspeci::ToJson(" #List ")"); \
    std::string json;                                                                       \
    detail::Writer writer(json, options);                                                   \
    writer.Value(sequence);                                                                 \
    writer.Finish();                                                                        \
    return json;                                                                            \
  }
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_JSON

}  // namespace zarn::iface::jobspeci

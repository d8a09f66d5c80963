// ToJson: the JSON form of the records and sequences, written once for all six records from the
// field tables, straight into the output text, without a document tree: names from the field
// table, enumerators' names by value, numbers through std::to_chars. The same walk first counts
// the text's length, so that the text is written into room of its size, never grown by copying.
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
#include "short_copy.h"
#include "text_room.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

// The length of a number's decimal text.
std::size_t DecimalLength(std::int32_t value) {
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::size_t length = value < 0 ? 2 : 1;
  while (magnitude >= 10) magnitude /= 10, ++length;
  return length;
}

// The pieces of the JSON text, counted: the writer walks a value once with a Length to learn how
// long its text is, and once more with an Output of that room.
class Length {
 public:
  std::size_t total() const { return total_; }

  void Put(char) { ++total_; }
  void Put(std::string_view piece) { total_ += piece.size(); }
  void Quoted(std::string_view plain) { total_ += plain.size() + 2; }
  void Name(std::string_view name, bool pretty) { total_ += name.size() + (pretty ? 4 : 3); }
  void Line(std::size_t spaces) { total_ += 1 + spaces; }
  void Integer(std::int32_t value) { total_ += DecimalLength(value); }
  void QuotedEscaped(std::string_view text) { total_ += JsonEscapedLength(text) + 2; }
  void QuotedBase64(std::string_view bytes) { total_ += Base64Length(bytes.size()) + 2; }

 private:
  std::size_t total_ = 0;
};

// The pieces of the JSON text, written through a cursor into room reserved for the length that a
// Length counted: a piece costs one check and a copy, not a call into std::string. No piece asks
// for more room than it takes, so that the room counted is never short.
class Output {
 public:
  Output(std::string& text, std::size_t length) : text_(text) {
    text_.reserve(length);
    begin_ = cursor_ = end_ = text_.data();
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(char c) { *Room(1) = c, ++cursor_; }
  void Put(std::string_view piece) {
    CopyShort(Room(piece.size()), piece.data(), piece.size());
    cursor_ += piece.size();
  }
  // `plain` in quotes: no byte of it needs escaping.
  void Quoted(std::string_view plain) {
    char* at = Room(plain.size() + 2);
    *at++ = '"';
    CopyShort(at, plain.data(), plain.size());
    at[plain.size()] = '"';
    cursor_ = at + plain.size() + 1;
  }
  // A member's name, which needs no escaping, and the colon after it.
  void Name(std::string_view name, bool pretty) {
    char* at = Room(name.size() + (pretty ? 4 : 3));
    *at++ = '"';
    CopyShort(at, name.data(), name.size());
    at += name.size();
    *at++ = '"';
    *at++ = ':';
    if (pretty) *at++ = ' ';
    cursor_ = at;
  }
  void Line(std::size_t spaces) {
    char* at = Room(spaces + 1);
    *at = '\n';
    std::memset(at + 1, ' ', spaces);
    cursor_ = at + 1 + spaces;
  }
  void Integer(std::int32_t value) {
    char digits[11];
    Put(std::string_view(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr -
                                         digits)));
  }
  void QuotedEscaped(std::string_view text) {
    char* at = Room(JsonEscapedLength(text) + 2);
    *at++ = '"';
    at = WriteJsonEscaped(at, text);
    *at++ = '"';
    cursor_ = at;
  }
  void QuotedBase64(std::string_view bytes) {
    char* at = Room(Base64Length(bytes.size()) + 2);
    *at++ = '"';
    at = WriteBase64(at, bytes);
    *at++ = '"';
    cursor_ = at;
  }

  // Cuts the text to what was written.
  void Finish() { text_.resize(Used()); }

 private:
  // Room for `size` more characters at the cursor.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - cursor_) < size) {
      MakeTextRoom(text_, Used(), size);
      cursor_ = text_.data() + Used();
      begin_ = text_.data();
      end_ = begin_ + text_.size();
    }
    return cursor_;
  }
  std::size_t Used() const { return static_cast<std::size_t>(cursor_ - begin_); }

  std::string& text_;
  char* begin_;
  char* cursor_;
  char* end_;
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
// "{}" or "[]". It hands the pieces to `Sink`: a Length, which counts them, or an Output.
template <class Sink>
class Writer {
 public:
  Writer(Sink& out, const JsonOptions& options)
      : out_(out),
        reveal_secret_(options.reveal_pincode),
        pretty_(options.indent >= 0),
        step_(options.indent >= 0 ? static_cast<std::size_t>(options.indent) : 0) {}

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
    out_.Name(name, pretty_);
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
    if (pretty_) out_.Line(depth_ * step_);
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

  void Integer(std::int32_t value) { out_.Integer(value); }

  // `text` in quotes, where no byte of it needs escaping.
  void PlainString(std::string_view text) { out_.Quoted(text); }

  // `text`, valid UTF-8, in quotes and escaped.
  void String(std::string_view text) {
    if (IsPlainAscii(text)) return PlainString(text);
    out_.QuotedEscaped(text);
  }

  // A JSON string when the bytes are UTF-8, and otherwise {"base64": ...} holding them.
  void Text(std::string_view text) {
    if (IsPlainAscii(text)) return PlainString(text);
    if (IsUtf8(text)) return out_.QuotedEscaped(text);
    Container object = Open('{', '}');
    Member(object, kBase64Key);
    out_.QuotedBase64(text);
    Close(object);
  }

  Sink& out_;
  const bool reveal_secret_;
  const bool pretty_;
  const std::size_t step_;
  std::size_t depth_ = 0;
};

// The JSON text that `write` gives with a Writer: walked once to count its length, and once to
// write it into room of that length.
template <class Write>
std::string JsonText(const JsonOptions& options, const Write& write) {
  Length length;
  Writer<Length> counter(length, options);
  write(counter);
  std::string json;
  Output output(json, length.total());
  Writer<Output> writer(output, options);
  write(writer);
  output.Finish();
  return json;
}

}  // namespace
}  // namespace detail

#define JOBSPECI_DEFINE_JSON(Record, FIELDS)                                      \
  std::string ToJson(const Record& record, const JsonOptions& options) {          \
    const auto& impl = internal::ImplOrReportAndReadDefault(                      \
        record, "zarn::iface::jobspeci::ToJson(" #Record ")");                    \
    return detail::JsonText(options, [&](auto& writer) { writer.Fields(impl); }); \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_JSON(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_JSON

#define JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)                                        \
  std::string ToJson(const std::vector<Element>& sequence, const JsonOptions& options) {    \
    internal::ReportMovedFromRecords(sequence, "zarn::iface::jobspeci::ToJson(" #List ")"); \
    return detail::JsonText(options, [&](auto& writer) { writer.Value(sequence); });        \
  }
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_JSON

}  // namespace zarn::iface::jobspeci

// The text of one value, written once for every form in which the library and its tools show
// values:
//
//                          record text (toString)      shown (Diff, the inspector)
//   text                   Satin 150                   "Satin 150", escaped (shown_text.h)
//   enumeration, named     MEDIATYPE_PLAIN             MEDIATYPE_PLAIN
//   enumeration, no name   unknown FeedEdge            unknown FeedEdge (7)
//   int, bool              150, 1                      150, 1
//   PageNumberSettings     its stream operator's text  the same, escaped
//
// The shown form tells apart what the record text may not: two values without a name, and a
// text "'none'" from an unassigned field. Records and sequences are walked, not written here.
//
// WriteValueText writes into a sink, which has Put(std::string_view) and Stream(), a
// std::ostream that appends to the same text, for the sibling libraries' stream operators;
// AppendValueText writes into a std::string.
#ifndef JOBSPECI_INTERNAL_VALUE_TEXT_H
#define JOBSPECI_INTERNAL_VALUE_TEXT_H

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::internal {

// What the text shows for an unassigned field, and for an assigned secret one in place of its
// value, in every form.
inline constexpr std::string_view kUnassignedText = "'none'";
inline constexpr std::string_view kSecretMask = "****";

enum class ValueStyle {
  kRecordText,  // as toString writes a value
  kShown,       // texts quoted, values without a name with their number
};

// " (7)": the number of an enumeration value without a name.
template <class Sink, class Enumeration>
void AppendNumber(Sink& sink, Enumeration value) {
  char digits[16] = " (";
  char* end = std::to_chars(digits + 2, digits + 14, static_cast<std::int32_t>(value)).ptr;
  *end++ = ')';
  sink.Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

template <class T>
void AppendValueText(std::string& out, const T& value, ValueStyle style);

// Puts the text that a sibling library's stream operator writes of `value`, escaped.
template <class Sink, class T>
void PutEscapedSiblingText(Sink& sink, const T& value) {
  std::string text;
  AppendValueText(text, value, ValueStyle::kRecordText);
  std::string escaped;
  AppendEscaped(escaped, text);
  sink.Put(escaped);
}

// Writes the text of `value`, a value of a field (not a record or a sequence), in `style`.
template <class Sink, class T>
void WriteValueText(Sink& sink, const T& value, ValueStyle style) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    sink.Put(value ? "1" : "0");
  } else if constexpr (kKind == ValueKind::kInt) {
    char digits[12];
    sink.Put(std::string_view(digits, std::to_chars(digits, digits + 12, value).ptr - digits));
  } else if constexpr (kKind == ValueKind::kText) {
    if (style == ValueStyle::kShown) {
      std::string quoted;
      AppendQuoted(quoted, value);
      sink.Put(quoted);
    } else {
      sink.Put(value);
    }
  } else if constexpr (kKind == ValueKind::kEnumeration) {
    if (const std::optional<std::string_view> name = EnumeratorName(value)) {
      sink.Put(*name);
    } else {
      sink.Put(EnumerationNames<T>::kUnknown);
      if (style == ValueStyle::kShown) AppendNumber(sink, value);
    }
  } else if constexpr (kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers) {
    // The sibling library's own text (colorprefs': its name, or "unknown E"), which its stream
    // operator writes; shown, escaped as a text is, since it may carry a text of the value.
    if (style == ValueStyle::kShown) {
      PutEscapedSiblingText(sink, value);
      if constexpr (kKind == ValueKind::kColorprefsEnumeration) {
        if (!EnumeratorName(value)) AppendNumber(sink, value);
      }
    } else {
      sink.Stream() << value;
    }
  } else if constexpr (kKind == ValueKind::kRecord || kKind == ValueKind::kSequence) {
    static_assert(kNoKindLeft<T>, "records and sequences are walked, not written as one value");
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that WriteValueText does not know");
  }
}

// A stream buffer that appends every character written to it to a std::string.
class StringAppender : public std::streambuf {
 public:
  explicit StringAppender(std::string& out) : out_(&out) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      out_->push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    out_->append(text, static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::string* out_;
};

// The sink of WriteValueText over a std::string; its stream is made only when a sibling value
// needs it, and passes a failed allocation on as std::bad_alloc.
class StringSink {
 public:
  explicit StringSink(std::string& out) : out_(out), appender_(out) {}
  StringSink(const StringSink&) = delete;
  StringSink& operator=(const StringSink&) = delete;

  void Put(std::string_view piece) { out_ += piece; }
  std::ostream& Stream() {
    if (!stream_) {
      stream_.emplace(&appender_);
      stream_->exceptions(std::ios::badbit);
    }
    return *stream_;
  }

 private:
  std::string& out_;
  StringAppender appender_;
  std::optional<std::ostream> stream_;
};

// Appends the text of `value` to `out`.
template <class T>
void AppendValueText(std::string& out, const T& value, ValueStyle style) {
  StringSink sink(out);
  WriteValueText(sink, value, style);
}

// The text of `value`.
template <class T>
std::string ValueText(const T& value, ValueStyle style) {
  std::string text;
  AppendValueText(text, value, style);
  return text;
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_VALUE_TEXT_H

// The one-line text of the records and sequences: the record's name, then "; name=value" for
// every field in declared order, "; name='none'" for an unassigned one. Nested records follow
// inline, sequences in brackets. The compact text leaves the unassigned optional fields out and
// is otherwise the same. One walk, written once for all six records, that reads every value
// where it lies and appends it to one string, each value's text as value_text.h writes it:
// numbers with std::to_chars, enumerations from their name tables, and a stream only for the
// sibling libraries' values, whose text their own stream operators write.
#include "jobspeci/compact_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/function_ref.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"
#include "jobspeci/internal/text_pieces.h"
#include "jobspeci/internal/value_text.h"
#include "short_copy.h"
#include "text_room.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

using Pieces = FunctionRef<void(std::string_view)>;

// Appends to one string through a pointer of its own, into room reserved ahead (text_room.h), so
// that a piece of text costs a copy and no call into the string. Given `pieces`, it hands out what
// it holds each time the string is full, instead of growing it. Values are written in `kStyle`: the
// record text's, or shown, as Diff writes a record present on one side only.
template <ValueStyle kStyle>
class TextWriter {
 public:
  // `expected` is about the length of the text: without `pieces`, that much room is reserved.
  TextWriter(std::string& out, bool compact, const Pieces* pieces, std::size_t expected)
      : out_(out), compact_(compact), pieces_(pieces) {
    if (pieces_ == nullptr) {
      out_.reserve(expected);
      next_ = end_ = out_.data();
    }
  }
  ~TextWriter() { out_.resize(static_cast<std::size_t>(next_ - out_.data())); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  template <class Impl>
  void Fields(const Impl& impl) {
    Put(FieldTable<Impl>::kRecordName);
    ForEachValue(impl, [&](const FieldInfo& row, const auto& field) JOBSPECI_INLINE_VISITOR {
      Field(row, field);
      return true;
    });
  }

  // "[", the elements separated by ", ", "]".
  template <class Element>
  void Sequence(const std::vector<Element>& sequence) {
    Put("[");
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      if (i != 0) Put(", ");
      Value(sequence[i]);
    }
    Put("]");
  }

 private:
  template <class Storage>
  void Field(const FieldInfo& row, const Storage& field) {
    if constexpr (kIsOptional<Storage>) {
      if (!field) {
        if (!compact_) Put(row.unassigned);
        return;
      }
      Put(row.label);
      if (row.secret) {
        Put(kSecretMask);
      } else {
        Value(*field);
      }
    } else {
      Put(row.label);
      Value(field);
    }
  }

  template <class T>
  void Value(const T& value) {
    constexpr ValueKind kKind = kValueKind<T>;
    if constexpr (kKind == ValueKind::kRecord) {
      Fields(ImplOrSilentlyReadDefault(value));
    } else if constexpr (kKind == ValueKind::kSequence) {
      Sequence(value);
    } else {
      WriteValueText(*this, value, kStyle);
    }
  }

 public:
  // The sink of WriteValueText; inlined into each writer of a value, which saves a call a piece.
  [[gnu::always_inline]] void Put(std::string_view piece) {
    Room(piece.size());
    CopyShort(next_, piece.data(), piece.size());
    next_ += piece.size();
  }

  // A stream that appends to this text, for the sibling libraries' stream operators; it passes
  // a failed allocation on.
  std::ostream& Stream() {
    if (!sibling_) {
      sibling_.emplace(&appender_);
      sibling_->exceptions(std::ios::badbit);
    }
    return *sibling_;
  }

 private:
  // The stream buffer under the sibling libraries' stream operators: every character they write
  // goes straight into the text.
  class Appender : public std::streambuf {
   public:
    explicit Appender(TextWriter& writer) : writer_(writer) {}

   protected:
    int_type overflow(int_type c) override {
      if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char character = traits_type::to_char_type(c);
        writer_.Put(std::string_view(&character, 1));
      }
      return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
      writer_.Put(std::string_view(text, static_cast<std::size_t>(count)));
      return count;
    }

   private:
    TextWriter& writer_;
  };

  void Room(std::size_t count) {
    if (static_cast<std::size_t>(end_ - next_) < count) Grow(count);
  }

  [[gnu::noinline]] void Grow(std::size_t count) {
    std::size_t used = static_cast<std::size_t>(next_ - out_.data());
    if (pieces_ != nullptr) {
      if (used != 0) (*pieces_)(std::string_view(out_.data(), used));
      used = 0;
      if (out_.size() < std::max(count, kPieceSize)) out_.resize(std::max(count, kPieceSize));
    } else {
      MakeTextRoom(out_, used, count);
    }
    next_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  static constexpr std::size_t kPieceSize = std::size_t{64} << 10;

  std::string& out_;
  const bool compact_;
  const Pieces* pieces_;
  char* next_ = out_.data();
  char* end_ = out_.data();
  Appender appender_{*this};
  std::optional<std::ostream> sibling_;
};

// About how long the text of a record or a sequence is: every label and every text as they
// are, any other value at a typical length. The text is then written into a buffer of about
// its size: grown by doubling from nothing, a ticket's text was copied whole at each step, a
// large part of toString's time for a ticket of many page ranges (bench/NOTES.md).
constexpr std::size_t kTypicalValueLength = 12;
const std::string kNoText;

template <bool kCompact, class T>
std::size_t ValueLengthEstimate(const T& value);

// In the full text, a field of fixed width adds the mean of its unassigned and its assigned
// length whether or not it is assigned, so that its part of the estimate is a constant and
// reads nothing.
template <bool kCompact, class Impl>
std::size_t FieldsLengthEstimate(const Impl& impl) {
  return FoldValues(
      impl, FieldTable<Impl>::kRecordName.size(),
      [](const FieldInfo& row, const auto& field, std::size_t length) {
        using Storage = std::decay_t<decltype(field)>;
        using T = ValueOf<Storage>;
        constexpr bool kFixed = kValueKind<T> != ValueKind::kText &&
                                kValueKind<T> != ValueKind::kRecord &&
                                kValueKind<T> != ValueKind::kSequence;
        if constexpr (kIsOptional<Storage> && kFixed && !kCompact) {
          return length + (row.unassigned.size() + row.label.size() + kTypicalValueLength) / 2;
        } else if constexpr (kIsOptional<Storage> && kValueKind<T> == ValueKind::kText &&
                             !kCompact) {
          // Chosen by conditional moves: whether a text is assigned is as unpredictable as the
          // rest of a page range's exceptions.
          const std::string& text = field.has_value() ? *field : kNoText;
          return length +
                 (field.has_value() ? row.label.size() + text.size() : row.unassigned.size());
        } else if constexpr (kIsOptional<Storage>) {
          if (!field) return length + (kCompact ? 0 : row.unassigned.size());
          return length + row.label.size() +
                 (row.secret ? kSecretMask.size() : ValueLengthEstimate<kCompact>(*field));
        } else {
          return length + row.label.size() + ValueLengthEstimate<kCompact>(field);
        }
      });
}

template <bool kCompact, class T>
std::size_t ValueLengthEstimate(const T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kRecord) {
    return FieldsLengthEstimate<kCompact>(ImplOrSilentlyReadDefault(value));
  } else if constexpr (kKind == ValueKind::kSequence) {
    std::size_t length = 2;  // "[" and "]"
    for (const auto& element : value) length += 2 + ValueLengthEstimate<kCompact>(element);
    return length;
  } else if constexpr (kKind == ValueKind::kText) {
    return value.size();
  } else {
    return kTypicalValueLength;
  }
}

template <bool kCompact, class T>
std::size_t TextLengthEstimate(const T& value) {
  if constexpr (kIsSequence<T>) {
    return ValueLengthEstimate<kCompact>(value);
  } else {
    return FieldsLengthEstimate<kCompact>(value);
  }
}

// The text of `value`, a record's implementation object or a sequence: returned whole, or handed
// to `pieces` as it is written.
template <class T, ValueStyle kStyle = ValueStyle::kRecordText>
std::string Text(const T& value, bool compact, const Pieces* pieces = nullptr) {
  std::string text;
  {
    // Returned whole, the text is written into room an eighth longer than the estimate: it
    // seldom has to grow, and its capacity stays close to its length.
    std::size_t expected = 0;
    if (pieces == nullptr) {
      const std::size_t estimate =
          compact ? TextLengthEstimate<true>(value) : TextLengthEstimate<false>(value);
      expected = estimate + estimate / 8;
    }
    TextWriter<kStyle> writer(text, compact, pieces, expected);
    if constexpr (kIsSequence<T>) {
      writer.Sequence(value);
    } else {
      writer.Fields(value);
    }
  }
  if (pieces != nullptr) {
    if (!text.empty()) (*pieces)(text);
    text.clear();
  }
  return text;
}

}  // namespace
}  // namespace detail

// A record goes into the caller's stream as one string, so a field width pads it as a whole.
#define JOBSPECI_DEFINE_TEXT(Record, FIELDS)                                                \
  std::string Record::toString() const {                                                    \
    return detail::Text(internal::ImplOrReportAndReadDefault(                               \
                            *this, "zarn::iface::jobspeci::" #Record "::toString"),         \
                        false);                                                             \
  }                                                                                         \
  std::ostream& operator<<(std::ostream& os, const Record& record) {                        \
    return os << record.toString();                                                         \
  }                                                                                         \
  std::string ToCompactString(const Record& record) {                                       \
    return detail::Text(internal::ImplOrReportAndReadDefault(                               \
                            record, "zarn::iface::jobspeci::ToCompactString(" #Record ")"), \
                        true);                                                              \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_TEXT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_TEXT

// Into the caller's stream, each element goes through the record's stream operator, so the
// caller's formatting settings reach no value inside it.
#define JOBSPECI_DEFINE_SEQUENCE_TEXT(List, Element)                                       \
  std::ostream& operator<<(std::ostream& os, const std::vector<Element>& sequence) {       \
    os << "[";                                                                             \
    for (std::size_t i = 0; i < sequence.size(); ++i) {                                    \
      if (i != 0) os << ", ";                                                              \
      os << sequence[i];                                                                   \
    }                                                                                      \
    return os << "]";                                                                      \
  }                                                                                        \
  std::string ToCompactString(const std::vector<Element>& sequence) {                      \
    internal::ReportMovedFromRecords(sequence,                                             \
                                     "zarn::iface::jobspeci::ToCompactString(" #List ")"); \
    return detail::Text(sequence, true);                                                   \
  }
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_TEXT(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_TEXT

template <class Value>
void internal::WriteTextInPieces(const Value& value, TextForm form, detail::Pieces piece) {
  const bool compact = form != TextForm::kFull;
  const auto write = [&](const auto& walked) {
    if (form == TextForm::kShown) {
      detail::Text<std::decay_t<decltype(walked)>, ValueStyle::kShown>(walked, compact, &piece);
    } else {
      detail::Text(walked, compact, &piece);
    }
  };
  if constexpr (kIsSequence<Value>) {
    ReportMovedFromRecords(value, "zarn::iface::jobspeci::internal::WriteTextInPieces");
    write(value);
  } else {
    write(ImplOrReportAndReadDefault(value, "zarn::iface::jobspeci::internal::WriteTextInPieces"));
  }
}

#define JOBSPECI_DEFINE_TEXT_IN_PIECES(Value)                       \
  template JOBSPECI_EXPORT void internal::WriteTextInPieces<Value>( \
      const Value& value, internal::TextForm form, detail::Pieces piece);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_TEXT_IN_PIECES(Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_TEXT_IN_PIECES(std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_TEXT_IN_PIECES

}  // namespace zarn::iface::jobspeci

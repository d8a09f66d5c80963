// The one-line text of the records and sequences: the record's name, then "; name=value" for
// every field in declared order, "; name='none'" for an unassigned one. Nested records follow
// inline, sequences in brackets. The compact text leaves the unassigned optional fields out and
// is otherwise the same. One walk, written once for all six records, that reads every value
// where it lies and appends it to one string: numbers with std::to_chars, enumerations from
// their name tables, and a string stream only for the sibling libraries' values, whose text
// their own stream operators write.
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

#include "enums/enumeration_names.h"
#include "records/record_impl.h"
#include "records/sibling_values.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

// Appends to one string through a pointer of its own, growing the string in large steps, so that
// a piece of text costs a copy and no call into the string.
class TextWriter {
 public:
  TextWriter(std::string& out, bool compact) : out_(out), compact_(compact) {}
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
  template <class T>
  void Field(const FieldInfo& row, const std::optional<T>& field) {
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
  }

  template <class T>
  void Field(const FieldInfo& row, const T& field) {
    Put(row.label);
    Value(field);
  }

  template <class T>
  void Value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      Put(value ? "1" : "0");
    } else if constexpr (std::is_same_v<T, int>) {
      Room(11);
      next_ = std::to_chars(next_, next_ + 11, value).ptr;
    } else if constexpr (std::is_same_v<T, std::string>) {
      Put(value);
    } else if constexpr (kIsRecord<T>) {
      Fields(ImplOf(value));
    } else if constexpr (kIsSequence<T>) {
      Sequence(value);
    } else if constexpr (kIsSiblingValue<T>) {
      // A colorprefs enumeration or PageNumberSettings, through its own stream operator, on a
      // stream that appends to this text and passes a failed allocation on.
      if (!sibling_) {
        sibling_.emplace(&appender_);
        sibling_->exceptions(std::ios::badbit);
      }
      *sibling_ << value;
    } else {
      // This library's enumerations, as their stream operator writes them.
      static_assert(std::is_enum_v<T>);
      Put(EnumeratorText(value));
    }
  }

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

  void Put(std::string_view piece) {
    Room(piece.size());
    std::memcpy(next_, piece.data(), piece.size());
    next_ += piece.size();
  }

  void Room(std::size_t count) {
    if (static_cast<std::size_t>(end_ - next_) < count) Grow(count);
  }

  [[gnu::noinline]] void Grow(std::size_t count) {
    const std::size_t used = static_cast<std::size_t>(next_ - out_.data());
    out_.resize(std::max({2 * out_.size(), used + count, std::size_t{1024}}));
    next_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  std::string& out_;
  const bool compact_;
  char* next_ = out_.data();
  char* end_ = out_.data();
  Appender appender_{*this};
  std::optional<std::ostream> sibling_;
};

template <class T>
std::string Text(const T& value, bool compact) {
  std::string text;
  {
    TextWriter writer(text, compact);
    if constexpr (kIsSequence<T>) {
      writer.Sequence(value);
    } else {
      writer.Fields(value);
    }
  }
  return text;
}

}  // namespace
}  // namespace detail

// A record goes into the caller's stream as one string, so a field width pads it as a whole.
#define JOBSPECI_DEFINE_TEXT(Record, FIELDS)                                                    \
  std::string Record::toString() const {                                                        \
    return detail::Text(detail::ImplFor(*this, "zarn::iface::jobspeci::" #Record "::toString"), \
                        false);                                                                 \
  }                                                                                             \
  std::ostream& operator<<(std::ostream& os, const Record& record) {                            \
    return os << record.toString();                                                             \
  }                                                                                             \
  std::string ToCompactString(const Record& record) {                                           \
    return detail::Text(                                                                        \
        detail::ImplFor(record, "zarn::iface::jobspeci::ToCompactString(" #Record ")"), true);  \
  }
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_TEXT)
#undef JOBSPECI_DEFINE_TEXT

// Into the caller's stream, each element goes through the record's stream operator, so the
// caller's formatting settings reach no value inside it.
#define JOBSPECI_DEFINE_SEQUENCE_TEXT(List, Element)                                               \
  std::ostream& operator<<(std::ostream& os, const std::vector<Element>& sequence) {               \
    os << "[";                                                                                     \
    for (std::size_t i = 0; i < sequence.size(); ++i) {                                            \
      if (i != 0) os << ", ";                                                                      \
      os << sequence[i];                                                                           \
    }                                                                                              \
    return os << "]";                                                                              \
  }                                                                                                \
  std::string ToCompactString(const std::vector<Element>& sequence) {                              \
    detail::ReportMovedFromRecords(sequence, "zarn::iface::jobspeci::ToCompactString(" #List ")"); \
    return detail::Text(sequence, true);                                                           \
  }
JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_DEFINE_SEQUENCE_TEXT)
#undef JOBSPECI_DEFINE_SEQUENCE_TEXT

}  // namespace zarn::iface::jobspeci

// The one-line text of the records and sequences: the record's name, then "; name=value" for
// every field in declared order, "; name='none'" for an unassigned one. Nested records follow
// inline, sequences in brackets. One walk, written once for all six records, that reads every
// value where it lies.
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "records/record_impl.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

// What an assigned secret field shows in place of its value: the same for every value.
constexpr std::string_view kSecretMask = "****";

template <class Impl>
void WriteFields(std::ostream& os, const Impl& impl);

// "[", the elements separated by ", ", "]".
template <class Element, class WriteElement>
std::ostream& WriteSequence(std::ostream& os, const std::vector<Element>& sequence,
                            WriteElement write_element) {
  os << "[";
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (i != 0) os << ", ";
    write_element(sequence[i]);
  }
  return os << "]";
}

template <class T>
void WriteValue(std::ostream& os, const T& value) {
  if constexpr (kIsRecord<T>) {
    WriteFields(os, ImplOf(value));
  } else if constexpr (kIsSequence<T>) {
    WriteSequence(os, value, [&](const auto& element) { WriteValue(os, element); });
  } else {
    // Numbers, truth values as digits, enumerations by name, the sibling libraries' values
    // through their own operators, and texts byte for byte.
    os << value;
  }
}

template <class T>
void WriteField(std::ostream& os, const std::optional<T>& field, bool secret) {
  if (!field) {
    os << "'none'";
  } else if (secret) {
    os << kSecretMask;
  } else {
    WriteValue(os, *field);
  }
}

template <class T>
void WriteField(std::ostream& os, const T& field, bool /*secret*/) {
  WriteValue(os, field);
}

template <class Impl>
void WriteFields(std::ostream& os, const Impl& impl) {
  os << FieldTable<Impl>::kRecordName;
  ForEachField<Impl>([&](const auto& field) {
    os << "; " << field.name << '=';
    WriteField(os, impl.*field.member, field.secret);
    return true;
  });
}

// A string stream that runs out of memory would stop writing and keep quiet; this one passes the
// failure on, so a text cut short never passes for a whole one.
template <class Impl>
std::string Text(const Impl& impl) {
  std::ostringstream os;
  os.exceptions(std::ios::badbit);
  WriteFields(os, impl);
  return os.str();
}

}  // namespace
}  // namespace detail

// A record goes into the caller's stream as one string, so a field width pads it as a whole.
#define JOBSPECI_DEFINE_TEXT(Record, FIELDS)                                                     \
  std::string Record::toString() const {                                                         \
    return detail::Text(detail::ImplFor(*this, "zarn::iface::jobspeci::" #Record "::toString")); \
  }                                                                                              \
  std::ostream& operator<<(std::ostream& os, const Record& record) {                             \
    return os << record.toString();                                                              \
  }
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_TEXT)
#undef JOBSPECI_DEFINE_TEXT

// Into the caller's stream, each element goes through the record's stream operator, so the
// caller's formatting settings reach no value inside it.
std::ostream& operator<<(std::ostream& os, const std::vector<PageRangeSettings>& sequence) {
  return detail::WriteSequence(os, sequence, [&](const auto& element) { os << element; });
}

std::ostream& operator<<(std::ostream& os, const std::vector<TrayConfiguration>& sequence) {
  return detail::WriteSequence(os, sequence, [&](const auto& element) { os << element; });
}

}  // namespace zarn::iface::jobspeci

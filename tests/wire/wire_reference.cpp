#include "wire_reference.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace wire_test {
namespace {

// Sample values of each field type, awkward ones included: NUL and 0xFF bytes in texts, texts
// longer than any small-string buffer, enumeration values without a name, the 32-bit extremes.
// Those of an enumeration are held as 32-bit values and cast to the field's type where they are
// used, which spares a vector type per enumeration.
template <class T>
using SampleType = std::conditional_t<std::is_enum_v<T>, std::int32_t, T>;

template <class T>
std::vector<SampleType<T>> Samples() {
  if constexpr (std::is_same_v<T, bool>) {
    return {true, false};
  } else if constexpr (std::is_same_v<T, int>) {
    return {0, 80, -1, INT_MIN, INT_MAX};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return {"", "Plain", std::string("\0\xff; =]\x80", 7), std::string(300, 'x')};
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings numbered;
    numbered.setEnabled(true);
    numbered.setFirstNumber(-3);
    numbered.setPrefix(std::string("p\0q", 3));
    return {pagemarks::PageNumberSettings(), numbered};
  } else if constexpr (std::is_enum_v<T>) {
    return {0, 1, -1, INT_MIN, INT_MAX, 0x12345678};
  } else if constexpr (kIsSequence<T>) {
    using Element = typename T::value_type;
    // The same element twice: duplicates are kept.
    return {T{}, T{Element(), FullRecord<Element>(2), Element()}};
  } else {
    return {T(), FullRecord<T>(5)};
  }
}

// The cases of one row: its field alone holding each sample of its type. The setter comes as a
// member-function pointer, so that this code exists once per record and value type.
template <class Record, class T>
void AddFieldCases(std::vector<FieldCase<Record>>& cases, const char* field, bool required,
                   std::size_t& offset, void (Record::*set)(T)) {
  const std::size_t default_size = required ? Expected(T()).size() : 1;
  int index = 0;
  for (const SampleType<T>& value : Samples<T>()) {
    const T sample = static_cast<T>(value);
    cases.push_back({field, required, index++, offset, default_size, Expected(sample),
                     jobspeci_test::AssignmentOf(set, sample)});
  }
  offset += default_size;
}

#define WIRE_TEST_FIELD_CASES(kind, name, Stem, T)                                             \
  AddFieldCases<Self, T>(cases, #name, detail::FieldKind::kind == detail::FieldKind::Required, \
                         offset, &Self::set##Stem);

}  // namespace

#define WIRE_TEST_DEFINE_FIELD_CASES(Record, FIELDS)    \
  template <>                                           \
  std::vector<FieldCase<Record>> FieldCases<Record>() { \
    using Self = Record;                                \
    std::vector<FieldCase<Self>> cases;                 \
    std::size_t offset = 0;                             \
    FIELDS(WIRE_TEST_FIELD_CASES)                       \
    return cases;                                       \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) WIRE_TEST_DEFINE_FIELD_CASES(Record, FIELDS)
#include "jobspeci/internal/record_list.def"

}  // namespace wire_test

/*
 * Builds the filled records that the tests share, by expanding the field tables into a FullRecord
 * and a RandomRecord specialization per listed record. A builder sets its fields in table order,
 * taking the values from SampleValue or RandomFieldValue, and those call the builders again for
 * nested records and sequence elements. The full builder counts a seed up from field to field; the
 * random one hands on the caller's engine, so the order of draws decides the result.
 */
#include "support/sample_records.h"

#include <string>
#include <type_traits>
#include <vector>

namespace jobspeci_test {
namespace {

// The value depends on the seed alone, so equal seeds give equal records. With seed 3 a bool is
// true, an int is 3 * 7 - 100 = -79 and a text is "text-3".
template <class T>
T SampleValue(int seed) {
  if constexpr (std::is_same_v<T, bool>) {
    return seed % 2 == 1;
  } else if constexpr (std::is_same_v<T, int>) {
    return seed * 7 - 100;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "text-" + std::to_string(seed);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings value;
    value.setEnabled(true);
    value.setFirstNumber(seed);
    value.setPrefix("p-" + std::to_string(seed));
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(seed % 2);  // every enumeration names 0 and 1
  } else if constexpr (kIsSequence<T>) {
    using Element = typename T::value_type;
    // Consecutive seeds make the two elements differ, so swapped or repeated elements show in a
    // comparison.
    return T{FullRecord<Element>(seed), FullRecord<Element>(seed + 1)};
  } else {
    return FullRecord<T>(seed);
  }
}

std::string RandomText(std::mt19937& random) {
  // The array has no terminator, so sizeof counts its ten characters and the NUL among them is one
  // of the choices.
  static const char kAlphabet[] = {'a', 'B', ' ', ';', '=', ']', '\'', '\0', '\xff', '\x80'};
  std::string text(std::uniform_int_distribution<int>(0, 40)(random), ' ');
  for (char& c : text) c = kAlphabet[random() % sizeof kAlphabet];
  return text;
}

template <class T>
T RandomFieldValue(std::mt19937& random) {
  if constexpr (std::is_same_v<T, bool>) {
    return random() % 2 == 0;
  } else if constexpr (std::is_same_v<T, int>) {
    return static_cast<int>(random());
  } else if constexpr (std::is_same_v<T, std::string>) {
    return RandomText(random);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings value;
    value.setEnabled(random() % 2 == 0);
    value.setFirstNumber(static_cast<int>(random()));
    value.setPrefix(RandomText(random));
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    // Mostly small values, which have names; now and then any 32-bit value.
    return static_cast<T>(random() % 4 == 0 ? static_cast<std::int32_t>(random())
                                            : static_cast<std::int32_t>(random() % 8));
  } else if constexpr (kIsSequence<T>) {
    // One draw in eight gives 20 elements; otherwise a second draw gives 0 to 3.
    T sequence(random() % 8 == 0 ? 20 : random() % 4);
    for (auto& element : sequence) element = RandomRecord<typename T::value_type>(random);
    return sequence;
  } else {
    return RandomRecord<T>(random);
  }
}

// A nested record starts from its field's seed and does not advance the outer count.
#define JOBSPECI_TEST_SET_SAMPLE(kind, name, Stem, T) record.set##Stem(SampleValue<T>(seed++));
// A required field is set without the draw that leaves an optional one unassigned one time in
// three.
#define JOBSPECI_TEST_SET_RANDOM(kind, name, Stem, T)                                \
  if (detail::FieldKind::kind == detail::FieldKind::Required || random() % 3 != 0) { \
    record.set##Stem(RandomFieldValue<T>(random));                                   \
  }

}  // namespace

#define JOBSPECI_TEST_DEFINE_BUILDERS(Record, FIELDS)  \
  template <>                                          \
  Record FullRecord<Record>(int seed) {                \
    Record record;                                     \
    FIELDS(JOBSPECI_TEST_SET_SAMPLE)                   \
    return record;                                     \
  }                                                    \
  template <>                                          \
  Record RandomRecord<Record>(std::mt19937 & random) { \
    Record record;                                     \
    FIELDS(JOBSPECI_TEST_SET_RANDOM)                   \
    return record;                                     \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_BUILDERS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"

}  // namespace jobspeci_test

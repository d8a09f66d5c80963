// The field tables of the six records as tables of test cases: one case per row, holding the
// row's accessors behind lambdas and samples of the row's value type, so that a test written once
// runs over every field of every record.
//
//   for (const auto& field : FieldCases<MediaSettings>()) {
//     MediaSettings media;
//     field.set(media, Sample::kHigh);
//     EXPECT_TRUE(field.get_is(media, Sample::kHigh));
//   }
#ifndef JOBSPECI_TESTS_RECORDS_FIELD_CASES_H
#define JOBSPECI_TESTS_RECORDS_FIELD_CASES_H

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "records/record_impl.h"
#include "support/sample_records.h"

namespace jobspeci_test {

namespace detail = zarn::iface::jobspeci::detail;

// The values a test puts into a field: the value-initialized value, and two values that order
// one before the other (kLow before kHigh). kHigh differs from the value-initialized value for
// every value type; kLow does too except for bool.
enum class Sample { kInitial, kLow, kHigh };

// Samples<T>: Low(), High() and Mutate(value), which changes a value in place (for a record,
// through its setters; for a sequence, its last element) so that it no longer equals what it
// was.
template <class T, class Enable = void>
struct Samples;

template <>
struct Samples<int> {
  static int Low() { return -1; }  // orders after 42 if compared as unsigned
  static int High() { return 42; }
  static void Mutate(int& value) { ++value; }
};

template <>
struct Samples<bool> {
  static bool Low() { return false; }
  static bool High() { return true; }
  static void Mutate(bool& value) { value = !value; }
};

template <class E>
struct Samples<E, std::enable_if_t<std::is_enum_v<E>>> {
  static E Low() { return static_cast<E>(-1); }
  static E High() { return static_cast<E>(1); }
  static void Mutate(E& value) { value = static_cast<E>(value + 1); }
};

template <>
struct Samples<std::string> {
  static std::string Low() { return "B"; }
  static std::string High() { return "a"; }
  static void Mutate(std::string& value) { value += '!'; }
};

template <>
struct Samples<pagemarks::PageNumberSettings> {
  static pagemarks::PageNumberSettings Low() {
    pagemarks::PageNumberSettings value;
    value.setFirstNumber(5);
    return value;
  }
  static pagemarks::PageNumberSettings High() {
    pagemarks::PageNumberSettings value;
    value.setEnabled(true);
    value.setFirstNumber(1);
    value.setPrefix("p-");
    return value;
  }
  static void Mutate(pagemarks::PageNumberSettings& value) {
    value.setFirstNumber(value.getFirstNumber() + 1);
  }
};

// The leaf records: Low has only its last field assigned, High every field.
template <>
struct Samples<MediaSettings> {
  static MediaSettings Low() {
    MediaSettings media;
    media.setPreferredFeedEdge(static_cast<FeedEdge>(1));
    return media;
  }
  static MediaSettings High() { return FullRecord<MediaSettings>(); }
  static void Mutate(MediaSettings& media) {
    media.setMediaWeight(media.getOrDefaultMediaWeight(0) + 1);
  }
};

template <>
struct Samples<FinishingSettings> {
  static FinishingSettings Low() {
    FinishingSettings finishing;
    finishing.setSaddlePressAdjust(42);
    return finishing;
  }
  static FinishingSettings High() { return FullRecord<FinishingSettings>(); }
  static void Mutate(FinishingSettings& finishing) {
    finishing.setTrimHeight(finishing.getOrDefaultTrimHeight(0) + 1);
  }
};

template <>
struct Samples<UncategorizedSettings> {
  static UncategorizedSettings Low() {
    UncategorizedSettings misc;
    misc.setZoom(42);
    return misc;
  }
  static UncategorizedSettings High() { return FullRecord<UncategorizedSettings>(); }
  static void Mutate(UncategorizedSettings& misc) { misc.setZoom(misc.getOrDefaultZoom(0) + 1); }
};

// The sequence elements, changed one level further down.
template <>
struct Samples<PageRangeSettings> {
  static PageRangeSettings Low() {
    PageRangeSettings range;
    range.setMisc(Samples<UncategorizedSettings>::Low());
    return range;
  }
  static PageRangeSettings High() { return FullRecord<PageRangeSettings>(); }
  static void Mutate(PageRangeSettings& range) {
    UncategorizedSettings misc = range.getOrDefaultMisc(UncategorizedSettings());
    Samples<UncategorizedSettings>::Mutate(misc);
    range.setMisc(misc);
  }
};

template <>
struct Samples<TrayConfiguration> {
  static TrayConfiguration Low() { return TrayConfiguration(1, MediaSettings()); }
  static TrayConfiguration High() { return TrayConfiguration(2, FullRecord<MediaSettings>()); }
  static void Mutate(TrayConfiguration& tray) {
    MediaSettings media = tray.getMedia();
    Samples<MediaSettings>::Mutate(media);
    tray.setMedia(media);
  }
};

template <class E>
struct Samples<std::vector<E>> {
  static std::vector<E> Low() { return {Samples<E>::Low()}; }
  static std::vector<E> High() { return {Samples<E>::High(), Samples<E>::Low()}; }
  static void Mutate(std::vector<E>& sequence) {
    if (sequence.empty()) {
      sequence.push_back(Samples<E>::Low());
    } else {
      Samples<E>::Mutate(sequence.back());  // changes the element handle in place
    }
  }
};

template <class T>
T SampleOf(Sample sample) {
  switch (sample) {
    case Sample::kLow:
      return Samples<T>::Low();
    case Sample::kHigh:
      return Samples<T>::High();
    case Sample::kInitial:
      break;
  }
  return T();
}

template <class T>
testing::AssertionResult Same(const T& actual, const T& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "holds " << testing::PrintToString(actual)
                                     << "\n    expected " << testing::PrintToString(expected);
}

// One row of a record's field table.
template <class Record>
struct FieldCase {
  std::string field;   // the field name
  std::string getter;  // the full name of the get accessor
  int position;        // in declared order, from 1
  bool required;
  // hasS; always true for a required field.
  std::function<bool(const Record&)> has;
  // getS() equals the sample.
  std::function<testing::AssertionResult(const Record&, Sample)> get_is;
  // getOrDefaultS(fallback) equals `expected`; empty for a required field.
  std::function<testing::AssertionResult(const Record&, Sample fallback, Sample expected)>
      get_or_default_is;
  // setS(sample), called with a named value.
  std::function<void(Record&, Sample)> set;
  // clearS; empty for a required field.
  std::function<void(Record&)> clear;
  // Sets kHigh from a named value, changes that value afterwards and checks what the field holds.
  std::function<testing::AssertionResult(Record&)> set_keeps_own_copy;
  // Changes the value that getS returned and checks what the field holds.
  std::function<testing::AssertionResult(const Record&)> get_gives_own_copy;
  // Changes the assigned value of the field through get and set.
  std::function<void(Record&)> mutate;
};

template <class Record, class T, class Get, class Set>
FieldCase<Record> MakeFieldCase(std::string field, std::string getter, int position, bool required,
                                Get get, Set set) {
  FieldCase<Record> row;
  row.field = std::move(field);
  row.getter = std::move(getter);
  row.position = position;
  row.required = required;
  row.has = [](const Record&) { return true; };
  row.get_is = [get](const Record& record, Sample sample) {
    return Same<T>(get(record), SampleOf<T>(sample));
  };
  row.set = [set](Record& record, Sample sample) {
    const T value = SampleOf<T>(sample);
    set(record, value);
  };
  row.set_keeps_own_copy = [get, set](Record& record) {
    T value = Samples<T>::High();
    set(record, value);
    Samples<T>::Mutate(value);
    return Same<T>(get(record), Samples<T>::High());
  };
  row.get_gives_own_copy = [get](const Record& record) {
    const T before = get(record);
    T copy = get(record);
    Samples<T>::Mutate(copy);
    return Same<T>(get(record), before);
  };
  row.mutate = [get, set](Record& record) {
    T value = get(record);
    Samples<T>::Mutate(value);
    set(record, value);
  };
  return row;
}

template <class Record, class T, class Has, class Get, class GetOrDefault, class Set, class Clear>
FieldCase<Record> MakeOptionalCase(std::string field, std::string getter, int position, Has has,
                                   Get get, GetOrDefault get_or_default, Set set, Clear clear) {
  FieldCase<Record> row =
      MakeFieldCase<Record, T>(std::move(field), std::move(getter), position, false, get, set);
  row.has = has;
  row.get_or_default_is = [get_or_default](const Record& record, Sample fallback, Sample expected) {
    const T fallback_value = SampleOf<T>(fallback);
    return Same<T>(get_or_default(record, fallback_value), SampleOf<T>(expected));
  };
  row.clear = clear;
  return row;
}

// The rows of a table as cases. Setters are called with a named (const) value, as a caller that
// keeps its object would.
#define JOBSPECI_TEST_ROW(kind, name, Stem, T) JOBSPECI_TEST_ROW_##kind(name, Stem, T)
#define JOBSPECI_TEST_ROW_Optional(name, Stem, T)                                             \
  cases.push_back(MakeOptionalCase<R, T>(                                                     \
      #name, prefix + "get" #Stem, static_cast<int>(cases.size()) + 1,                        \
      [](const R& record) { return record.has##Stem(); },                                     \
      [](const R& record) { return record.get##Stem(); },                                     \
      [](const R& record, const T& fallback) { return record.getOrDefault##Stem(fallback); }, \
      [](R& record, const T& value) { record.set##Stem(value); },                             \
      [](R& record) { record.clear##Stem(); }));
#define JOBSPECI_TEST_ROW_Secret JOBSPECI_TEST_ROW_Optional
#define JOBSPECI_TEST_ROW_Required(name, Stem, T)                            \
  cases.push_back(MakeFieldCase<R, T>(                                       \
      #name, prefix + "get" #Stem, static_cast<int>(cases.size()) + 1, true, \
      [](const R& record) { return record.get##Stem(); },                    \
      [](R& record, const T& value) { record.set##Stem(value); }));

template <class Record>
const char* RecordName();

template <class Record>
const std::vector<FieldCase<Record>>& FieldCases();

#define JOBSPECI_TEST_DEFINE_FIELD_CASES(Record, FIELDS)                 \
  template <>                                                            \
  inline const char* RecordName<Record>() {                              \
    return #Record;                                                      \
  }                                                                      \
  template <>                                                            \
  inline const std::vector<FieldCase<Record>>& FieldCases<Record>() {    \
    static const std::vector<FieldCase<Record>> table = [] {             \
      using R = Record;                                                  \
      const std::string prefix = "zarn::iface::jobspeci::" #Record "::"; \
      std::vector<FieldCase<R>> cases;                                   \
      FIELDS(JOBSPECI_TEST_ROW)                                          \
      return cases;                                                      \
    }();                                                                 \
    return table;                                                        \
  }
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_DEFINE_FIELD_CASES)
#undef JOBSPECI_TEST_DEFINE_FIELD_CASES
#undef JOBSPECI_TEST_ROW_Required
#undef JOBSPECI_TEST_ROW_Secret
#undef JOBSPECI_TEST_ROW_Optional
#undef JOBSPECI_TEST_ROW

// Calls visit(static_cast<Record*>(nullptr)) for each of the six records.
template <class Visitor>
void ForEachRecordType(Visitor&& visit) {
#define JOBSPECI_TEST_VISIT(Record, FIELDS) visit(static_cast<Record*>(nullptr));
  JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_VISIT)
#undef JOBSPECI_TEST_VISIT
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_RECORDS_FIELD_CASES_H

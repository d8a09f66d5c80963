// The field tables of the six records as tables of test cases: one case per row, holding the
// row's accessors and samples of the row's value type, so that a test written once runs over
// every field of every record. The tables are built once, in field_cases.cpp.
//
//   for (const auto& field : FieldCases<MediaSettings>()) {
//     MediaSettings media;
//     field.set(media, Sample::kHigh);
//     EXPECT_TRUE(field.get_is(media, Sample::kHigh));
//   }
#ifndef JOBSPECI_TESTS_RECORDS_FIELD_CASES_H
#define JOBSPECI_TESTS_RECORDS_FIELD_CASES_H

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "support/sample_records.h"

namespace jobspeci_test {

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

// What a case does to its field, implemented once per record and value type in
// field_cases.cpp.
template <class Record>
class FieldAccess {
 public:
  virtual ~FieldAccess() = default;
  virtual bool Has(const Record& record) const = 0;
  virtual testing::AssertionResult GetIs(const Record& record, Sample sample) const = 0;
  virtual testing::AssertionResult GetOrDefaultIs(const Record& record, Sample fallback,
                                                  Sample expected) const = 0;
  virtual void Set(Record& record, Sample sample) const = 0;
  virtual void Clear(Record& record) const = 0;
  virtual testing::AssertionResult SetKeepsOwnCopy(Record& record) const = 0;
  virtual testing::AssertionResult GetGivesOwnCopy(const Record& record) const = 0;
  virtual void Mutate(Record& record) const = 0;
};

// One row of a record's field table.
template <class Record>
struct FieldCase {
  std::string field;   // the field name
  std::string getter;  // the full name of the get accessor
  int position;        // in declared order, from 1
  bool required;
  std::shared_ptr<const FieldAccess<Record>> access;  // what the members below call

  // hasS; always true for a required field.
  bool has(const Record& record) const { return access->Has(record); }
  // getS() equals the sample.
  testing::AssertionResult get_is(const Record& record, Sample sample) const {
    return access->GetIs(record, sample);
  }
  // getOrDefaultS(fallback) equals `expected`; a failure for a required field, which has none.
  testing::AssertionResult get_or_default_is(const Record& record, Sample fallback,
                                             Sample expected) const {
    return access->GetOrDefaultIs(record, fallback, expected);
  }
  // setS(sample), called with a named (const) value, as a caller that keeps its object would.
  void set(Record& record, Sample sample) const { access->Set(record, sample); }
  // clearS; a failure for a required field, which has none.
  void clear(Record& record) const { access->Clear(record); }
  // Sets kHigh from a named value, changes that value afterwards and checks what the field holds.
  testing::AssertionResult set_keeps_own_copy(Record& record) const {
    return access->SetKeepsOwnCopy(record);
  }
  // Changes the value that getS returned and checks what the field holds.
  testing::AssertionResult get_gives_own_copy(const Record& record) const {
    return access->GetGivesOwnCopy(record);
  }
  // Changes the assigned value of the field through get and set.
  void mutate(Record& record) const { access->Mutate(record); }
};

template <class Record>
const char* RecordName();

// The cases of every row of Record's table, in declared order.
template <class Record>
const std::vector<FieldCase<Record>>& FieldCases();

// Both are defined once, in field_cases.cpp.
#define JOBSPECI_TEST_DECLARE_FIELD_CASES(Record, FIELDS) \
  template <>                                             \
  const char* RecordName<Record>();                       \
  template <>                                             \
  const std::vector<FieldCase<Record>>& FieldCases<Record>();
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DECLARE_FIELD_CASES(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DECLARE_FIELD_CASES

// Calls visit(static_cast<Record*>(nullptr)) for each of the six records.
template <class Visitor>
void ForEachRecordType(Visitor&& visit) {
#define JOBSPECI_TEST_VISIT(Record, FIELDS) visit(static_cast<Record*>(nullptr));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_VISIT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_VISIT
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_RECORDS_FIELD_CASES_H

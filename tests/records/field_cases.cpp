// The case tables of field_cases.h. The accessors of each row reach the cases as member-function
// pointers, so the code behind the cases exists once per record and value type, not once per
// row, and is compiled here only.
#include "records/field_cases.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jobspeci_test {
namespace {

namespace detail = zarn::iface::jobspeci::detail;

// A required field leaves has, get_or_default and clear null, and TypedFieldAccess tests those
// three before calling through them. get and set are called untested, so each row must supply
// both.
template <class Record, class T>
struct Accessors {
  bool (Record::*has)() const;
  T (Record::*get)() const;
  T (Record::*get_or_default)(detail::InParam<T>) const;
  void (Record::*set)(T);
  void (Record::*clear)();
};

// Carries out the operations of FieldAccess through the stored pointers, turning each Sample into
// a T first. Two rows with the same record and value type share this class and differ only in the
// pointers held.
template <class Record, class T>
class TypedFieldAccess final : public FieldAccess<Record> {
 public:
  explicit TypedFieldAccess(const Accessors<Record, T>& accessors) : accessors_(accessors) {}

  bool Has(const Record& record) const override {
    // The null test comes first, so a required field counts as present and the null pointer is
    // never called.
    return accessors_.has == nullptr || (record.*accessors_.has)();
  }

  testing::AssertionResult GetIs(const Record& record, Sample sample) const override {
    return Same<T>(Get(record), SampleOf<T>(sample));
  }

  testing::AssertionResult GetOrDefaultIs(const Record& record, Sample fallback,
                                          Sample expected) const override {
    if (accessors_.get_or_default == nullptr) {
      return testing::AssertionFailure() << "a required field has no getOrDefault";
    }
    const T fallback_value = SampleOf<T>(fallback);
    return Same<T>((record.*accessors_.get_or_default)(fallback_value), SampleOf<T>(expected));
  }

  void Set(Record& record, Sample sample) const override {
    const T value = SampleOf<T>(sample);
    (record.*accessors_.set)(value);
  }

  void Clear(Record& record) const override {
    if (accessors_.clear == nullptr) {
      // A void function cannot return an AssertionResult, so the failure is recorded here, and the
      // return keeps the null pointer from being called.
      ADD_FAILURE() << "a required field has no clear";
      return;
    }
    (record.*accessors_.clear)();
  }

  testing::AssertionResult SetKeepsOwnCopy(Record& record) const override {
    // For an int the field is set to 42 and the local value then becomes 43; the field must still
    // give 42. A fresh High() is the expectation because value no longer holds it.
    T value = Samples<T>::High();
    (record.*accessors_.set)(value);
    Samples<T>::Mutate(value);
    return Same<T>(Get(record), Samples<T>::High());
  }

  testing::AssertionResult GetGivesOwnCopy(const Record& record) const override {
    const T before = Get(record);
    T copy = Get(record);
    Samples<T>::Mutate(copy);
    return Same<T>(Get(record), before);
  }

  // get returns by value, so changing the result alone need not reach the record; the set writes
  // it back. An int field holding 42 ends up at 43.
  void Mutate(Record& record) const override {
    T value = Get(record);
    Samples<T>::Mutate(value);
    (record.*accessors_.set)(value);
  }

 private:
  T Get(const Record& record) const { return (record.*accessors_.get)(); }

  Accessors<Record, T> accessors_;
};

// Appends one case and hands the new access object to its shared pointer. That pointer deletes
// through the base, which relies on the virtual destructor of FieldAccess.
template <class Record, class T>
void AddCase(std::vector<FieldCase<Record>>& cases, const char* field, std::string getter,
             bool required, const Accessors<Record, T>& accessors) {
  // Owned through the base, so that the shared pointer's own code exists once per record.
  const FieldAccess<Record>* const access = new TypedFieldAccess<Record, T>(accessors);
  // The size is read before the case is added, so positions start at 1: with two cases in the
  // table the next one gets 3.
  cases.push_back({field, std::move(getter), static_cast<int>(cases.size()) + 1, required,
                   std::shared_ptr<const FieldAccess<Record>>(access)});
}

// The rows of a table as cases; the explicit T checks each accessor's signature too.
#define JOBSPECI_TEST_ROW(kind, name, Stem, T) JOBSPECI_TEST_ROW_##kind(name, Stem, T)
// Uses R, cases and prefix from the function the row expands in, and lists the pointers in the
// member order of Accessors. In UncategorizedSettings the stem Zoom gives a getter text ending in
// UncategorizedSettings::getZoom.
#define JOBSPECI_TEST_ROW_Optional(name, Stem, T) \
  AddCase<R, T>(                                  \
      cases, #name, prefix + "get" #Stem, false,  \
      {&R::has##Stem, &R::get##Stem, &R::getOrDefault##Stem, &R::set##Stem, &R::clear##Stem});
#define JOBSPECI_TEST_ROW_Secret JOBSPECI_TEST_ROW_Optional
#define JOBSPECI_TEST_ROW_Required(name, Stem, T)         \
  AddCase<R, T>(cases, #name, prefix + "get" #Stem, true, \
                {nullptr, &R::get##Stem, nullptr, &R::set##Stem, nullptr});

}  // namespace

// The table is a local static, built on the first call and shared by later ones, so the returned
// reference stays valid until static objects are destroyed. Rows expand in table order, which
// makes each position the declared one.
#define JOBSPECI_TEST_DEFINE_FIELD_CASES(Record, FIELDS)                 \
  template <>                                                            \
  const char* RecordName<Record>() {                                     \
    return #Record;                                                      \
  }                                                                      \
  template <>                                                            \
  const std::vector<FieldCase<Record>>& FieldCases<Record>() {           \
    static const std::vector<FieldCase<Record>> table = [] {             \
      using R = Record;                                                  \
      const std::string prefix = "zarn::iface::jobspeci::" #Record "::"; \
      std::vector<FieldCase<R>> cases;                                   \
      FIELDS(JOBSPECI_TEST_ROW)                                          \
      return cases;                                                      \
    }();                                                                 \
    return table;                                                        \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_FIELD_CASES(Record, FIELDS)
#include "jobspeci/internal/record_list.def"

}  // namespace jobspeci_test

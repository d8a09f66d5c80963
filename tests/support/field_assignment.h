// A value for one field of a record, to be assigned through the field's setter: a step of the
// case tables that put one value into one field. The value's type is hidden behind a base class,
// so that the code for it exists once per record and value type, however many rows and samples
// share them; std::function would cost several times as much to compile.
//
//   const auto assignment = AssignmentOf(&MediaSettings::setMediaWeight, 80);
//   assignment->Assign(media);  // media.setMediaWeight(80)
#ifndef JOBSPECI_TESTS_SUPPORT_FIELD_ASSIGNMENT_H
#define JOBSPECI_TESTS_SUPPORT_FIELD_ASSIGNMENT_H

#include <memory>
#include <utility>

namespace jobspeci_test {

template <class Record>
class FieldAssignment {
 public:
  virtual ~FieldAssignment() = default;
  virtual void Assign(Record& record) const = 0;
};

template <class Record, class T>
class SetterAssignment final : public FieldAssignment<Record> {
 public:
  SetterAssignment(void (Record::*set)(T), T value) : set_(set), value_(std::move(value)) {}

  // Called with a named (const) value, as a caller that keeps its object would.
  void Assign(Record& record) const override { (record.*set_)(value_); }

 private:
  void (Record::*set_)(T);
  T value_;
};

template <class Record, class T>
std::shared_ptr<const FieldAssignment<Record>> AssignmentOf(void (Record::*set)(T), T value) {
  // Owned through the base, so that the shared pointer's own code exists once per record.
  const FieldAssignment<Record>* const assignment =
      new SetterAssignment<Record, T>(set, std::move(value));
  return std::shared_ptr<const FieldAssignment<Record>>(assignment);
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_FIELD_ASSIGNMENT_H

// The fields of the six records as tests/records/field_list.txt lists them: written out by hand,
// apart from the field tables the library is built from, so that a test can hold the tables
// against it. Counts that tests need (fields, presence bytes) come from here too.
#ifndef JOBSPECI_TESTS_SUPPORT_FIELD_LIST_H
#define JOBSPECI_TESTS_SUPPORT_FIELD_LIST_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace jobspeci_test {

// One line of the list.
struct ListedField {
  std::string record;  // MediaSettings
  int position = 0;    // in declared order, from 1
  bool required = false;
  std::string name;  // media_weight, as the text writes it
  std::string stem;  // MediaWeight, as the accessors are named
  // bool, int, text, enum:<Name>, colorprefs:<Name>, pagemarks:PageNumberSettings,
  // record:<Record> or sequence:<Record>
  std::string type;
};

inline void PrintTo(const ListedField& field, std::ostream* os) {
  *os << field.record << ' ' << field.position << ' ' << (field.required ? "required" : "optional")
      << ' ' << field.name << ' ' << field.stem << ' ' << field.type;
}

// Every field of the list, in file order.
const std::vector<ListedField>& ListedFields();

// The fields of one record, in declared order.
std::vector<ListedField> ListedFieldsOf(const std::string& record);

// The lines of the list that could not be read, or why the file could not be opened.
const std::vector<std::string>& FieldListProblems();

// The number of optional fields of `record`, which is its number of presence bytes; of every
// record when `record` is empty.
std::size_t ListedOptionalFields(const std::string& record = "");

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_FIELD_LIST_H

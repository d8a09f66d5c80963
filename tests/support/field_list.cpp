// Reads tests/records/field_list.txt, whose path the build passes as JOBSPECI_FIELD_LIST_FILE.
#include "support/field_list.h"

#include <fstream>
#include <sstream>

namespace jobspeci_test {
namespace {

struct LoadedList {
  std::vector<ListedField> fields;
  std::vector<std::string> problems;
};

LoadedList Load() {
  LoadedList loaded;
  std::ifstream file(JOBSPECI_FIELD_LIST_FILE);
  if (!file) {
    loaded.problems.push_back("cannot open " JOBSPECI_FIELD_LIST_FILE);
    return loaded;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream columns(line);
    ListedField field;
    std::string kind, rest;
    if (!(columns >> field.record >> field.position >> kind >> field.name >> field.stem >>
          field.type) ||
        (columns >> rest) || (kind != "optional" && kind != "required")) {
      loaded.problems.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    field.required = kind == "required";
    loaded.fields.push_back(field);
  }
  return loaded;
}

const LoadedList& Loaded() {
  static const LoadedList loaded = Load();
  return loaded;
}

}  // namespace

const std::vector<ListedField>& ListedFields() { return Loaded().fields; }

const std::vector<std::string>& FieldListProblems() { return Loaded().problems; }

std::vector<ListedField> ListedFieldsOf(const std::string& record) {
  std::vector<ListedField> fields;
  for (const ListedField& field : ListedFields()) {
    if (field.record == record) fields.push_back(field);
  }
  return fields;
}

std::size_t ListedOptionalFields(const std::string& record) {
  std::size_t count = 0;
  for (const ListedField& field : ListedFields()) {
    count += !field.required && (record.empty() || field.record == record);
  }
  return count;
}

}  // namespace jobspeci_test

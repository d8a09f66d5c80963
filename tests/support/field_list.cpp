// Reads tests/records/field_list.txt, whose path the build passes as JOBSPECI_FIELD_LIST_FILE.
#include "support/field_list.h"

#include <sstream>

#include "support/list_file.h"

namespace jobspeci_test {
namespace {

using LoadedList = ListFile<ListedField>;

// The lambda only judges the columns; ReadListFile files a line it turns down under problems, so
// one bad line does not stop the reading.
LoadedList Load() {
  return ReadListFile<ListedField>(JOBSPECI_FIELD_LIST_FILE,
                                   [](std::istringstream& columns, ListedField& field) {
                                     std::string kind;
                                     // All six columns must be there, as in "MediaSettings 4
                                     // optional media_weight MediaWeight int". A position that is
                                     // not a number fails the extraction, and any third word but
                                     // the two kinds is refused.
                                     if (!(columns >> field.record >> field.position >> kind >>
                                           field.name >> field.stem >> field.type) ||
                                         (kind != "optional" && kind != "required")) {
                                       return false;
                                     }
                                     field.required = kind == "required";
                                     return true;
                                   });
}

// The file is read once, at the first call; the references that ListedFields and FieldListProblems
// return point into this one static object.
const LoadedList& Loaded() {
  static const LoadedList loaded = Load();
  return loaded;
}

}  // namespace

const std::vector<ListedField>& ListedFields() { return Loaded().entries; }

const std::vector<std::string>& FieldListProblems() { return Loaded().problems; }

// Returns copies, and an empty vector for a record that the list does not name.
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
    // The condition adds 1 or 0. Required fields are left out because they are written without a
    // presence byte.
    count += !field.required && (record.empty() || field.record == record);
  }
  return count;
}

}  // namespace jobspeci_test

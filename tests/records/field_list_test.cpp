// The field tables of the six records, held against the list in field_list.txt, which is written
// apart from them: each record's fields in order, with their names, accessor stems, kinds and
// value types, and where and how wide each field lies on the wire. Every other test derives its
// expectations from the same tables it checks, so two swapped rows, a misspelt name or a changed
// type would pass them all while every peer read different bytes; this test is the one that
// notices.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "colorprefs/colorprefs.h"
#include "pagemarks/pagemarks.h"
#include "support/field_list.h"
#include "support/list_alignment.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --- What the library's tables say ---------------------------------------------------------------

// The list's name of the C++ type T.
template <class T>
std::string ListedTypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, int>) return "int";
  if constexpr (std::is_same_v<T, std::string>) return "text";
  if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return "pagemarks:PageNumberSettings";
  }
#define JOBSPECI_ENUMERATION(Name, ...) \
  if constexpr (std::is_same_v<T, Name>) return "enum:" #Name;
#include "jobspeci/enumerations.def"
#define FIELD_LIST_COLORPREFS(Name, ...) \
  if constexpr (std::is_same_v<T, colorprefs::Name>) return "colorprefs:" #Name;
  COLORPREFS_ENUMERATIONS(FIELD_LIST_COLORPREFS)
#undef FIELD_LIST_COLORPREFS
  if constexpr (internal::kIsRecord<T>) {
    return "record:" + std::string(internal::TypeName<T>());
  } else if constexpr (internal::kIsSequence<T>) {
    return "sequence:" + std::string(internal::TypeName<typename T::value_type>());
  }
  return "an unlisted type";
}

// A value of each C++ type whose every encoded byte tells it apart: an int and an enumeration
// value whose four bytes all differ, a text whose length is not its bytes' value, and nested
// records and sequences in their smallest form.
template <class T>
T WireSample() {
  if constexpr (std::is_same_v<T, bool>) {
    return true;
  } else if constexpr (std::is_same_v<T, int>) {
    return 0x44332211;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(0x00000203);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "xyz";
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings numbers;
    numbers.setEnabled(true);
    numbers.setFirstNumber(7);
    numbers.setPrefix("p");
    return numbers;
  } else if constexpr (kIsSequence<T>) {
    return T(1);  // one default element
  } else {
    return T();
  }
}

// One row of a library table as this test sees it.
template <class Record>
struct TableRow {
  std::string kind;  // optional or required, as the list writes it
  std::string name;
  std::string stem;
  std::string type;
  std::function<void(Record&)> assign_sample;  // sets the field to its WireSample
};

// Made from the row's setter, so that it is instantiated once per record and value type.
template <class Record, class T>
TableRow<Record> MakeRow(detail::FieldKind kind, const char* name, const char* stem,
                         void (Record::*set)(T)) {
  return {kind == detail::FieldKind::Required ? "required" : "optional", name, stem,
          ListedTypeName<T>(), [set](Record& record) { (record.*set)(WireSample<T>()); }};
}

template <class Record>
std::vector<TableRow<Record>> TableRows();

#define FIELD_LIST_TABLE_ROW(kind, name, Stem, T) \
  rows.push_back(MakeRow(detail::FieldKind::kind, #name, #Stem, &R::set##Stem));
#define FIELD_LIST_TABLE(Record, FIELDS)              \
  template <>                                         \
  std::vector<TableRow<Record>> TableRows<Record>() { \
    using R = Record;                                 \
    std::vector<TableRow<R>> rows;                    \
    FIELDS(FIELD_LIST_TABLE_ROW)                      \
    return rows;                                      \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) FIELD_LIST_TABLE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef FIELD_LIST_TABLE
#undef FIELD_LIST_TABLE_ROW

template <class Record>
std::string RecordName() {
  return ListedTypeName<Record>().substr(std::string("record:").size());
}

// The table's field names against the list's, in declared order.
template <class Record>
ListAlignment AlignedWithTheList(const std::vector<TableRow<Record>>& rows,
                                 const std::vector<ListedField>& listed) {
  std::vector<std::string> declared, listed_names;
  for (const TableRow<Record>& row : rows) declared.push_back(row.name);
  for (const ListedField& field : listed) listed_names.push_back(field.name);
  return AlignLists(RecordName<Record>(), declared, listed_names);
}

// The first field in which the table and the list of `record`, or of a record it holds at any
// depth, differ; nothing where they agree.
std::optional<std::string> FirstMismatchWithin(const std::string& record) {
  std::optional<std::string> first;
  internal::ForEachType(internal::Records{}, [&](auto* tag) {
    using R = std::remove_pointer_t<decltype(tag)>;
    if (RecordName<R>() != record) return;
    const ListAlignment alignment = AlignedWithTheList(TableRows<R>(), ListedFieldsOf(record));
    if (!alignment.mismatches.empty()) first = alignment.mismatches.front();
  });
  for (const ListedField& field : ListedFieldsOf(record)) {
    for (const std::string prefix : {"record:", "sequence:"}) {
      if (!first && field.type.rfind(prefix, 0) == 0) {
        first = FirstMismatchWithin(field.type.substr(prefix.size()));
      }
    }
  }
  return first;
}

template <class Record>
Bytes Encoded(const Record& record) {
  auto stream = std::make_shared<ByteStream>();
  MarshallerOf<Record>::type::Encode(stream, record, nullptr, nullptr);
  return stream->Bytes();
}

// --- What the list says the wire holds -----------------------------------------------------------

void AppendLittleEndian32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes ListedDefaultRecord(const std::string& record);

// The bytes of a required field of `type` that holds its initial value.
Bytes ListedInitialValue(const std::string& type) {
  Bytes bytes;
  if (type == "bool") {
    bytes.push_back(0x00);
  } else if (type.rfind("record:", 0) == 0) {
    bytes = ListedDefaultRecord(type.substr(7));
  } else if (type == "pagemarks:PageNumberSettings") {
    auto stream = std::make_shared<ByteStream>();
    pagemarks::PageNumberSettingsMarshaller::Encode(stream, {}, nullptr, nullptr);
    bytes = stream->Bytes();
  } else {
    AppendLittleEndian32(bytes, 0);  // int, enumerations, an empty text or sequence
  }
  return bytes;
}

// The bytes of the WireSample of `type`, spelt out from the byte forms the wire fixes.
Bytes ListedSample(const std::string& type) {
  Bytes bytes;
  if (type == "bool") {
    bytes.push_back(0x01);
  } else if (type == "int") {
    bytes = {0x11, 0x22, 0x33, 0x44};
  } else if (type.rfind("enum:", 0) == 0 || type.rfind("colorprefs:", 0) == 0) {
    bytes = {0x03, 0x02, 0x00, 0x00};
  } else if (type == "text") {
    bytes = {0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z'};
  } else if (type == "pagemarks:PageNumberSettings") {
    // The sibling library's own byte form, which this library only places.
    auto stream = std::make_shared<ByteStream>();
    pagemarks::PageNumberSettingsMarshaller::Encode(
        stream, WireSample<pagemarks::PageNumberSettings>(), nullptr, nullptr);
    bytes = stream->Bytes();
  } else if (type.rfind("record:", 0) == 0) {
    bytes = ListedDefaultRecord(type.substr(7));
  } else if (type.rfind("sequence:", 0) == 0) {
    AppendLittleEndian32(bytes, 1);
    const Bytes element = ListedDefaultRecord(type.substr(9));
    bytes.insert(bytes.end(), element.begin(), element.end());
  } else {
    ADD_FAILURE() << "the list names an unknown type " << type;
  }
  return bytes;
}

// A record of the list with its field at `assigned` holding its sample and every other field at
// its default: a presence byte 00 for an optional one, the initial value for a required one.
Bytes ListedRecord(const std::string& record, int assigned) {
  Bytes bytes;
  for (const ListedField& field : ListedFieldsOf(record)) {
    Bytes value;
    if (field.position == assigned) {
      if (!field.required) bytes.push_back(0x01);
      value = ListedSample(field.type);
    } else if (field.required) {
      value = ListedInitialValue(field.type);
    } else {
      bytes.push_back(0x00);
    }
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  return bytes;
}

Bytes ListedDefaultRecord(const std::string& record) { return ListedRecord(record, 0); }

// --- The list itself ----------------------------------------------------------------------------

TEST(FieldList, IsWellFormed) {
  ASSERT_TRUE(FieldListProblems().empty()) << FieldListProblems().front();
  std::map<std::string, int> last_position;
  std::map<std::string, std::set<std::string>> names, stems;
  for (const ListedField& field : ListedFields()) {
    SCOPED_TRACE(testing::PrintToString(field));
    EXPECT_EQ(field.position, ++last_position[field.record]) << "positions run 1, 2, 3, ...";
    EXPECT_TRUE(names[field.record].insert(field.name).second) << "a field name twice";
    EXPECT_TRUE(stems[field.record].insert(field.stem).second) << "a stem twice";
  }
}

TEST(FieldList, ListsExactlyTheRecordsOfTheLibrary) {
  std::set<std::string> listed;
  for (const ListedField& field : ListedFields()) listed.insert(field.record);
  std::set<std::string> declared;
  internal::ForEachType(internal::Records{}, [&](auto* tag) {
    declared.insert(std::string(internal::TypeName<std::remove_pointer_t<decltype(tag)>>()));
  });
  EXPECT_EQ(declared, listed);
}

// --- Each table against the list ----------------------------------------------------------------

template <class Record>
class FieldTable : public testing::Test {};
TYPED_TEST_SUITE(FieldTable, AllRecords, RecordTypeNames);

// Each field missing from the table or the list is named with its place; the fields of both are
// then held against each other column by column.
TYPED_TEST(FieldTable, HasTheListedFieldsInTheListedOrder) {
  const std::vector<ListedField> listed = ListedFieldsOf(RecordName<TypeParam>());
  const std::vector<TableRow<TypeParam>> rows = TableRows<TypeParam>();
  ASSERT_FALSE(listed.empty());
  const ListAlignment alignment = AlignedWithTheList(rows, listed);
  for (const std::string& mismatch : alignment.mismatches) ADD_FAILURE() << mismatch;
  for (const auto& [declared, at] : alignment.matched) {
    SCOPED_TRACE("listed as " + testing::PrintToString(listed[at]));
    EXPECT_EQ(rows[declared].stem, listed[at].stem);
    EXPECT_EQ(rows[declared].kind, listed[at].required ? "required" : "optional");
    EXPECT_EQ(rows[declared].type, listed[at].type);
  }
}

TYPED_TEST(FieldTable, PutsEachFieldOnTheWireWhereAndAsTheListSays) {
  const std::string record = RecordName<TypeParam>();
  const std::vector<TableRow<TypeParam>> rows = TableRows<TypeParam>();
  // Where the names differ, here or in a record held, every byte after the first difference
  // would; the test above names the fields, and this one says only where the wire is not the
  // list's.
  const std::optional<std::string> mismatch = FirstMismatchWithin(record);
  ASSERT_FALSE(mismatch.has_value()) << "the wire is not the list's, from " << *mismatch;
  const Bytes default_bytes = ListedDefaultRecord(record);
  EXPECT_EQ(Encoded(TypeParam()), default_bytes);
  EXPECT_EQ(static_cast<std::size_t>(MarshallerOf<TypeParam>::type::SizeOf(TypeParam())),
            default_bytes.size());

  for (const ListedField& field : ListedFieldsOf(record)) {
    SCOPED_TRACE(testing::PrintToString(field));
    TypeParam assigned;
    rows[static_cast<std::size_t>(field.position) - 1].assign_sample(assigned);
    const Bytes expected = ListedRecord(record, field.position);
    EXPECT_EQ(Encoded(assigned), expected);
    EXPECT_EQ(static_cast<std::size_t>(MarshallerOf<TypeParam>::type::SizeOf(assigned)),
              expected.size());
  }
}

}  // namespace
}  // namespace jobspeci_test

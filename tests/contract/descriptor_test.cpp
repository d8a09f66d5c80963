// The descriptor: held against the independent lists of fields and enumerators, and its
// fingerprints against their test vectors and against the headers' constants.
#include "jobspeci/descriptor.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "enums/enumeration_registry.h"
#include "jobspeci/contract.h"
#include "support/field_list.h"

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;
using ::testing::HasSubstr;

const RecordDescription* RecordNamed(const Descriptor& descriptor, const std::string& name) {
  for (const RecordDescription& record : descriptor.records) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

// The list's value type as the descriptor writes the field: kind, type, wire form and width.
struct Expected {
  std::string kind, type, form, owner;
  std::size_t width;
  std::string element;
};
Expected ExpectedOf(const ListedField& listed) {
  const std::string& type = listed.type;
  const std::string after = type.substr(type.find(':') + 1);
  if (type == "bool") return {"bool", "bool", "in_place", "linkio", 1, ""};
  if (type == "int") return {"int", "int", "in_place", "linkio", 4, ""};
  if (type == "text") return {"text", "text", "length_and_bytes", "linkio", 4, ""};
  if (type.rfind("enum:", 0) == 0) return {"enumeration", after, "in_place", "jobspeci", 4, ""};
  if (type.rfind("colorprefs:", 0) == 0) {
    return {"enumeration", after, "sibling", "colorprefs", 0, ""};
  }
  if (type.rfind("pagemarks:", 0) == 0) {
    return {"page_numbers", after, "sibling", "pagemarks", 0, ""};
  }
  if (type.rfind("record:", 0) == 0) return {"record", after, "fields", "jobspeci", 0, ""};
  // sequence:<element>: the descriptor names the sequence by its list's name.
  return {"sequence", "", "count_and_elements", "jobspeci", 4, after};
}

// Every listed field is described, at its place and with its wire form; a field missing from
// either side is named with its record and position.
TEST(Descriptor, DescribesEveryListedFieldAtItsPlace) {
  ASSERT_THAT(FieldListProblems(), ::testing::IsEmpty());
  const Descriptor descriptor = Describe();
  std::vector<std::string> records;
  for (const ListedField& listed : ListedFields()) {
    if (records.empty() || records.back() != listed.record) records.push_back(listed.record);
  }
  for (const std::string& name : records) {
    SCOPED_TRACE(name);
    const RecordDescription* record = RecordNamed(descriptor, name);
    ASSERT_NE(record, nullptr) << name << " is listed, not described";
    EXPECT_EQ(record->owner, "jobspeci");
    const std::vector<ListedField> listed = ListedFieldsOf(name);
    for (std::size_t i = 0; i < std::max(listed.size(), record->fields.size()); ++i) {
      if (i >= record->fields.size()) {
        ADD_FAILURE() << name << " field " << i << " " << listed[i].name << ": not described";
        continue;
      }
      const FieldDescription& field = record->fields[i];
      if (i >= listed.size()) {
        ADD_FAILURE() << name << " field " << i << " " << field.name << ": described, not listed";
        continue;
      }
      const Expected expected = ExpectedOf(listed[i]);
      SCOPED_TRACE(listed[i].name);
      EXPECT_EQ(field.name, listed[i].name);
      EXPECT_EQ(field.position, i);
      EXPECT_EQ(field.required, listed[i].required);
      EXPECT_EQ(field.wire.presence_byte, !listed[i].required);
      EXPECT_EQ(field.kind, expected.kind);
      if (!expected.type.empty()) {
        EXPECT_EQ(field.type, expected.type);
      }
      EXPECT_EQ(field.wire.form, expected.form);
      EXPECT_EQ(field.wire.width, expected.width);
      EXPECT_EQ(field.wire.owner, expected.owner);
      EXPECT_EQ(field.wire.element, expected.element);
      EXPECT_EQ(field.secret, field.name == "pincode");
    }
  }
  // Besides the listed records, only the outside components' values, marked as theirs.
  for (const RecordDescription& record : descriptor.records) {
    if (std::find(records.begin(), records.end(), record.name) == records.end()) {
      EXPECT_EQ(record.name, "PageNumberSettings");
      EXPECT_EQ(record.owner, "pagemarks");
    }
  }
  EXPECT_EQ(descriptor.records.size(), records.size() + 1);
}

// Every enumerator of the catalogue, by name and value in value order; colorprefs' enumerations
// after, marked as theirs.
TEST(Descriptor, DescribesEveryCataloguedEnumerator) {
  ASSERT_THAT(enums_test::CatalogueProblems(), ::testing::IsEmpty());
  const Descriptor descriptor = Describe();
  std::vector<std::string> described;
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    if (enumeration.owner != "jobspeci") {
      EXPECT_EQ(enumeration.owner, "colorprefs") << enumeration.name;
      continue;
    }
    for (const EnumeratorDescription& enumerator : enumeration.enumerators) {
      described.push_back(enumeration.name + " " + std::to_string(enumerator.value) + " " +
                          enumerator.name);
    }
  }
  std::vector<std::string> catalogued;
  for (const enums_test::CatalogueEntry& entry : enums_test::Catalogue()) {
    catalogued.push_back(entry.type + " " + std::to_string(entry.value) + " " + entry.name);
  }
  EXPECT_EQ(described, catalogued);
  const auto colorprefs = std::count_if(
      descriptor.enumerations.begin(), descriptor.enumerations.end(),
      [](const EnumerationDescription& enumeration) { return enumeration.owner == "colorprefs"; });
  EXPECT_EQ(colorprefs, 5);
}

TEST(Descriptor, SequencesNameTheirElements) {
  const Descriptor descriptor = Describe();
  ASSERT_EQ(descriptor.sequences.size(), 2u);
  EXPECT_EQ(descriptor.sequences[0].name, "PageRangesList");
  EXPECT_EQ(descriptor.sequences[0].element, "PageRangeSettings");
  EXPECT_EQ(descriptor.sequences[1].name, "TraysConfigurationList");
  EXPECT_EQ(descriptor.sequences[1].element, "TrayConfiguration");
}

// FNV-1a 64's own test vectors, so that another language's hash can be held against this one.
TEST(Fingerprints, AreFnv1a64) {
  EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325u);
  EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8u);
  const Descriptor descriptor = Describe();
  EXPECT_EQ(descriptor.fingerprints.wire,
            Fnv1a64(CanonicalText(descriptor, FingerprintScope::kWire)));
  EXPECT_EQ(descriptor.fingerprints.names,
            Fnv1a64(CanonicalText(descriptor, FingerprintScope::kNames)));
}

// The headers' constants are the library's fingerprints.
TEST(Fingerprints, TheHeadersAndTheLibraryAgree) {
  EXPECT_EQ(LibraryFingerprints(), kHeaderFingerprints);
  EXPECT_TRUE(LibrarySpeaksTheHeadersContract());
}

// The canonical text, whose format docs/descriptor.md gives: its opening lines.
TEST(Fingerprints, CanonicalTextsOpenAsDocumented) {
  const Descriptor descriptor = Describe();
  const std::string wire =
      "jobspeci-descriptor 1 wire\n"
      "record MediaSettings jobspeci\n"
      "field 0 - optional enumeration MediaType in_place 4 jobspeci -\n"
      "field 1 - optional text text length_and_bytes 4 linkio -\n";
  const std::string names =
      "jobspeci-descriptor 1 names\n"
      "record MediaSettings jobspeci\n"
      "field 0 media_type optional enumeration MediaType in_place 4 jobspeci -\n";
  EXPECT_EQ(CanonicalText(descriptor, FingerprintScope::kWire).substr(0, wire.size()), wire);
  EXPECT_EQ(CanonicalText(descriptor, FingerprintScope::kNames).substr(0, names.size()), names);
}

// What each fingerprint covers: a change of what the bytes depend on changes both; of a name or of
// what the text masks, the names fingerprint only; of what an outside component owns, neither.
TEST(Fingerprints, EachCoversWhatItSays) {
  const Descriptor original = Describe();
  struct Change {
    const char* name;
    std::function<void(Descriptor&)> apply;
    bool wire, names;
  };
  const Change changes[] = {
      {"field_renamed", [](Descriptor& d) { d.records[0].fields[1].name = "media_title"; }, false,
       true},
      {"enumerator_renamed",
       [](Descriptor& d) { d.enumerations[0].enumerators[0].name = "ACTIONPOINT_NOTHING"; }, false,
       true},
      {"secret_changed", [](Descriptor& d) { d.records[0].fields[1].secret = true; }, false, true},
      {"retyped", [](Descriptor& d) { d.records[0].fields[1].type = "MediaType"; }, true, true},
      {"made_required", [](Descriptor& d) { d.records[0].fields[1].required = true; }, true, true},
      {"wider", [](Descriptor& d) { d.records[0].fields[3].wire.width = 8; }, true, true},
      {"enumerator_appended",
       [](Descriptor& d) {
         d.enumerations[0].enumerators.push_back({"ACTIONPOINT_LATER", 99});
       },
       true, true},
      {"field_moved",
       [](Descriptor& d) {
         std::swap(d.records[0].fields[1].type, d.records[0].fields[3].type);
         std::swap(d.records[0].fields[1].kind, d.records[0].fields[3].kind);
       },
       true, true},
      {"outside_enumerator_renamed",
       [](Descriptor& d) { d.enumerations.back().enumerators[0].name = "SOMETHING_ELSE"; }, false,
       false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Descriptor changed = original;
    change.apply(changed);
    const ContractFingerprints fingerprints = FingerprintsOf(changed);
    EXPECT_EQ(fingerprints.wire != original.fingerprints.wire, change.wire);
    EXPECT_EQ(fingerprints.names != original.fingerprints.names, change.names);
  }
}

}  // namespace
}  // namespace jobspeci_test

// The catalogue of the forty-nine enumerations, held against the independent list in
// catalogue.txt: every enumerator's name and value, through text and wire, and the numbering of
// each type without gap.
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "enumeration_registry.h"
#include "jobspeci/jobspeci.h"
#include "support/list_alignment.h"

namespace enums_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

TEST(CatalogueListTest, IsReadWhole) {
  ASSERT_THAT(CatalogueProblems(), IsEmpty());
  EXPECT_THAT(Catalogue(), ::testing::Not(IsEmpty()));
}

// Guards the list itself: each type's entries run 0, 1, 2, ... in file order, carry the type's
// prefix and repeat no name.
TEST(CatalogueListTest, EachTypeIsNumberedFromZeroInOrderWithPrefixedUniqueNames) {
  std::map<std::string, std::int32_t> next;
  std::set<std::string> names;
  for (const CatalogueEntry& entry : Catalogue()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.value, next[entry.type]++);
    EXPECT_EQ(entry.name.rfind(UpperCase(entry.type) + "_", 0), 0u);
    EXPECT_TRUE(names.insert(entry.name).second);
  }
}

TEST(CatalogueRegistryTest, TheLibraryDeclaresExactlyTheListedTypes) {
  std::vector<std::string> listed;
  for (const auto& [type, count] : CatalogueCounts()) listed.push_back(type);
  std::vector<std::string> declared;
  for (const auto& [type, ops] : Registry()) declared.push_back(type);
  EXPECT_THAT(declared, ElementsAreArray(listed));
}

// The enumerators the library names, value by value from 0 through its text, against the list's:
// each one missing from either, or at another value, is named with its type and value.
TEST(CatalogueRegistryTest, EachTypeNamesTheListedEnumeratorsAtTheirValues) {
  std::map<std::string, std::vector<std::string>> listed;
  for (const CatalogueEntry& entry : Catalogue()) listed[entry.type].push_back(entry.name);
  for (const auto& [type, ops] : Registry()) {
    const std::string unknown = "unknown " + type;
    std::vector<std::string> declared;
    for (std::int32_t value = 0; ops.to_string(value) != unknown; ++value) {
      declared.push_back(ops.to_string(value));
    }
    const jobspeci_test::ListAlignment alignment =
        jobspeci_test::AlignLists(type, declared, listed[type], "value", 0);
    for (const std::string& mismatch : alignment.mismatches) ADD_FAILURE() << mismatch;
  }
}

TEST(CatalogueRegistryTest, EveryTypeHasTheSigned32BitUnderlyingType) {
  for (const auto& [type, ops] : Registry()) {
    EXPECT_TRUE(ops.underlying_is_int32) << type;
  }
}

// One case per enumerator of the list.
class EnumeratorTest : public ::testing::TestWithParam<CatalogueEntry> {};

TEST_P(EnumeratorTest, NameValueTextAndWireAgree) {
  const CatalogueEntry& entry = GetParam();
  const EnumerationOps& ops = Ops(entry.type);
  diaglib::ScopedCapture capture;

  EXPECT_EQ(ops.to_string(entry.value), entry.name);
  EXPECT_EQ(ops.insert(entry.value), entry.name);
  EXPECT_EQ(ops.from_string(entry.name), entry.value);
  EXPECT_EQ(ops.try_from_string(entry.name), entry.value);
  // Starts from another value so that a no-op extraction cannot pass.
  EXPECT_EQ(ops.extract(entry.name, entry.value == 0 ? 1 : 0), entry.value);

  EXPECT_EQ(ops.size_of(entry.value), 4);
  const Bytes bytes = ops.encode(entry.value);
  EXPECT_EQ(bytes, LittleEndian(entry.value));
  EXPECT_EQ(ops.decode(bytes), entry.value);

  EXPECT_THAT(capture.reports(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(AllEnumerators, EnumeratorTest, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<CatalogueEntry>& param_info) {
                           return param_info.param.name;
                         });

// One case per type of the list: the values just outside the enumerators have no name.
class EnumerationRangeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EnumerationRangeTest, UnnamedValuesAreUnknownAndTravelUnchanged) {
  const std::string& type = GetParam();
  const EnumerationOps& ops = Ops(type);
  const std::int32_t count = CatalogueCounts().at(type);
  const std::string unknown = "unknown " + type;
  diaglib::ScopedCapture capture;

  for (std::int32_t value : {count, count + 1, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ops.to_string(value), unknown);
    EXPECT_EQ(ops.insert(value), unknown);
    EXPECT_EQ(ops.size_of(value), 4);
    EXPECT_EQ(ops.encode(value), LittleEndian(value));
    EXPECT_EQ(ops.decode(LittleEndian(value)), value);
  }
  // The last enumerator still has a name: the count is not one too small.
  EXPECT_NE(ops.to_string(count - 1), unknown);
  EXPECT_THAT(capture.reports(), IsEmpty());
}

std::vector<std::string> ListedTypes() {
  std::vector<std::string> types;
  for (const auto& [type, count] : CatalogueCounts()) types.push_back(type);
  return types;
}

INSTANTIATE_TEST_SUITE_P(AllEnumerations, EnumerationRangeTest, ::testing::ValuesIn(ListedTypes()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                           return param_info.param;
                         });

// The values that a reader might expect otherwise, through the enumerators' own identifiers.
TEST(CatalogueFactsTest, UnexpectedValuesAreAsDeclared) {
  using namespace zarn::iface::jobspeci;
  EXPECT_EQ(LEAFINGEDGE_LEFT, 0);
  EXPECT_EQ(LEAFINGEDGE_UNKNOWN, 5);
  EXPECT_EQ(LeafingEdge{}, LEAFINGEDGE_LEFT);
  EXPECT_EQ(FATTENINGENABLE_TRUE, 0);
  EXPECT_EQ(FATTENINGENABLE_FALSE, 1);
  EXPECT_EQ(ROTATE180_TRUE, 0);
  EXPECT_EQ(ROTATE180_FALSE, 1);
  EXPECT_EQ(LAYOUTNUP_UNKNOWN, 0);
  EXPECT_EQ(LAYOUTNUP_TRUE, 1);
  EXPECT_EQ(LAYOUTNUP_FALSE, 2);
  EXPECT_EQ(EDGEPOSITION_TOP, 0);
  EXPECT_EQ(EDGEPOSITION_BOTTOM, 3);
  EXPECT_EQ(PUNCHPOSITION_RIGHT, 1);
  EXPECT_EQ(EDGEALIGNMENT_CENTER, 2);
  EXPECT_EQ(FORMAT_SIZE_320X488, 40);
}

// An unassigned field reads as the enumerator whose value is 0, an ordinary setting for these.
TEST(CatalogueFactsTest, UnassignedFieldsReadAsTheZeroEnumerator) {
  using namespace zarn::iface::jobspeci;
  const UncategorizedSettings settings;
  diaglib::ScopedCapture capture;
  EXPECT_EQ(settings.getLeafingEdge(), LEAFINGEDGE_LEFT);
  EXPECT_EQ(settings.getFatteningEnable(), FATTENINGENABLE_TRUE);
  EXPECT_EQ(settings.getRotate180(), ROTATE180_TRUE);
  EXPECT_EQ(settings.getLayoutNUp(), LAYOUTNUP_UNKNOWN);
  EXPECT_EQ(capture.reports().size(), 4u);
}

}  // namespace
}  // namespace enums_test

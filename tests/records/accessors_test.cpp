// The accessors of every field of the six records, table-driven over the field tables: the
// default state, the report of a read of an unassigned field, getOrDefault, set and clear, the
// independence of the fields from one another and from the caller's objects. At compile time,
// the handle's shape and the accessors' signatures.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "records/field_cases.h"
#include "support/field_list.h"

namespace jobspeci_test {
namespace {

// --- The handle and the accessor forms ----------------------------------------------------------

#define JOBSPECI_TEST_HANDLE_SIZE(Record, FIELDS)                                                \
  static_assert(sizeof(Record) == sizeof(void*) + sizeof(std::shared_ptr<int>),                  \
                #Record " is a clone function and a shared pointer");                            \
  static_assert(!std::is_polymorphic_v<Record>, #Record " has no virtual function");             \
  static_assert(                                                                                 \
      std::is_nothrow_move_constructible_v<Record> && std::is_nothrow_move_assignable_v<Record>, \
      #Record " moves without throwing");
// The list file expands this row macro once for each record, so a record added to the list gets
// the size and move checks without a change here. The field list of a row is not used. A data
// member or a virtual function added to a record would change its size and stop the build.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_HANDLE_SIZE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_HANDLE_SIZE

// Comparing the whole member pointer type checks the return type, the parameters and const in one
// go. A getter that began to return a reference, or a setter that took one, would no longer
// compile here. Taking the address also requires that the accessor is not overloaded.
template <class MemberPointer, class Expected>
constexpr bool kIs = std::is_same_v<MemberPointer, Expected>;

// int
static_assert(kIs<decltype(&MediaSettings::hasMediaWeight), bool (MediaSettings::*)() const>);
// The three reading accessors are const, so they work on a const record. The setter and clear are
// not.
static_assert(kIs<decltype(&MediaSettings::getMediaWeight), int (MediaSettings::*)() const>);
static_assert(
    kIs<decltype(&MediaSettings::getOrDefaultMediaWeight), int (MediaSettings::*)(int) const>);
static_assert(kIs<decltype(&MediaSettings::setMediaWeight), void (MediaSettings::*)(int)>);
static_assert(kIs<decltype(&MediaSettings::clearMediaWeight), void (MediaSettings::*)()>);
// bool
static_assert(kIs<decltype(&FinishingSettings::getOrDefaultCollate),
                  bool (FinishingSettings::*)(bool) const>);
static_assert(kIs<decltype(&FinishingSettings::setCollate), void (FinishingSettings::*)(bool)>);
// text
static_assert(kIs<decltype(&MediaSettings::getMediaName), std::string (MediaSettings::*)() const>);
// The fallback comes in by const reference, but the result is a value, so it stays valid after the
// fallback is gone. This holds for nested records and sequences too.
static_assert(kIs<decltype(&MediaSettings::getOrDefaultMediaName),
                  std::string (MediaSettings::*)(const std::string&) const>);
// The setter takes its text by value, which lets a caller move a string in instead of copying it.
static_assert(kIs<decltype(&MediaSettings::setMediaName), void (MediaSettings::*)(std::string)>);
// enumerations, the library's own and the sibling library's
static_assert(kIs<decltype(&MediaSettings::getOrDefaultMediaType),
                  MediaType (MediaSettings::*)(MediaType) const>);
static_assert(
    kIs<decltype(&FinishingSettings::getTrimming), TrimType (FinishingSettings::*)() const>);
static_assert(
    kIs<decltype(&FinishingSettings::setTrimming), void (FinishingSettings::*)(TrimType)>);
// The enumeration keeps its own type from the sibling library in the parameter and the result, and
// is not passed as an int.
static_assert(
    kIs<decltype(&UncategorizedSettings::getOrDefaultCmykRenderingIntent),
        colorprefs::RenderingIntent (UncategorizedSettings::*)(colorprefs::RenderingIntent) const>);
// nested record
static_assert(kIs<decltype(&TicketSettings::getMedia), MediaSettings (TicketSettings::*)() const>);
static_assert(kIs<decltype(&TicketSettings::getOrDefaultMedia),
                  MediaSettings (TicketSettings::*)(const MediaSettings&) const>);
static_assert(kIs<decltype(&TicketSettings::setMedia), void (TicketSettings::*)(MediaSettings)>);
static_assert(
    kIs<decltype(&PageRangeSettings::getOrDefaultMisc),
        UncategorizedSettings (PageRangeSettings::*)(const UncategorizedSettings&) const>);
// sequence
static_assert(kIs<decltype(&TicketSettings::getPageProgram),
                  std::vector<PageRangeSettings> (TicketSettings::*)() const>);
static_assert(kIs<decltype(&TicketSettings::getOrDefaultTrayToMediaMapping),
                  std::vector<TrayConfiguration> (TicketSettings::*)(
                      const std::vector<TrayConfiguration>&) const>);
static_assert(kIs<decltype(&TicketSettings::setPageProgram),
                  void (TicketSettings::*)(std::vector<PageRangeSettings>)>);
static_assert(kIs<decltype(&TicketSettings::clearPageProgram), void (TicketSettings::*)()>);
// PageNumberSettings
static_assert(kIs<decltype(&UncategorizedSettings::getOrDefaultPageNumbers),
                  pagemarks::PageNumberSettings (UncategorizedSettings::*)(
                      const pagemarks::PageNumberSettings&) const>);
static_assert(kIs<decltype(&UncategorizedSettings::setPageNumbers),
                  void (UncategorizedSettings::*)(pagemarks::PageNumberSettings)>);
// the secret
static_assert(kIs<decltype(&UncategorizedSettings::getOrDefaultPincode),
                  int (UncategorizedSettings::*)(int) const>);
// required fields: a getter and a setter only
static_assert(
    kIs<decltype(&PageRangeSettings::getPageRangeType), SubsetFlag (PageRangeSettings::*)() const>);
static_assert(
    kIs<decltype(&PageRangeSettings::setPageRangeType), void (PageRangeSettings::*)(SubsetFlag)>);
static_assert(kIs<decltype(&TrayConfiguration::getTrayId), int (TrayConfiguration::*)() const>);
static_assert(kIs<decltype(&TrayConfiguration::setTrayId), void (TrayConfiguration::*)(int)>);
static_assert(
    kIs<decltype(&TrayConfiguration::getMedia), MediaSettings (TrayConfiguration::*)() const>);
static_assert(
    kIs<decltype(&TrayConfiguration::setMedia), void (TrayConfiguration::*)(MediaSettings)>);

// The general template says false. The specialization below is chosen when the address of
// hasTrayId can be taken, and it says true. The second parameter must default to void, because
// void_t yields void and the specialization would not match otherwise. The next two pairs work the
// same way.
template <class T, class = void>
constexpr bool kHasHasTrayId = false;
template <class T>
constexpr bool kHasHasTrayId<T, std::void_t<decltype(&T::hasTrayId)>> = true;
template <class T, class = void>
constexpr bool kHasClearMedia = false;
template <class T>
constexpr bool kHasClearMedia<T, std::void_t<decltype(&T::clearMedia)>> = true;
template <class T, class = void>
constexpr bool kHasGetOrDefaultPageRangeType = false;
template <class T>
constexpr bool
    kHasGetOrDefaultPageRangeType<T, std::void_t<decltype(&T::getOrDefaultPageRangeType)>> = true;
// A required field has a value at all times, so asking whether it is assigned, clearing it or
// giving a fallback would make no sense. Adding such an accessor by mistake stops the build.
static_assert(!kHasHasTrayId<TrayConfiguration> && !kHasClearMedia<TrayConfiguration>);
static_assert(kHasClearMedia<TicketSettings>);  // the detection works
static_assert(!kHasGetOrDefaultPageRangeType<PageRangeSettings>);

// The all-fields constructors take the fields in declared order, by value.
static_assert(std::is_constructible_v<TrayConfiguration, int, MediaSettings>);
// The reverse order must not compile. If conversions between a number and a media record allowed
// it, swapped arguments would go unnoticed.
static_assert(!std::is_constructible_v<TrayConfiguration, MediaSettings, int>);

// --- Every field of every record ----------------------------------------------------------------

constexpr char kReportText[] = "Optional not assigned";

// A report of a get of an unassigned field through `getter`.
testing::AssertionResult IsUnassignedRead(const diaglib::Report& report,
                                          const std::string& getter) {
  // The line number is required to be positive but is not fixed, so the library's source may
  // change without breaking this check. The function has to match the getter's full name with its
  // namespaces.
  if (report.severity == 1 && report.code == 11504 && report.text == kReportText &&
      report.file == "jobspecistructimpl" && report.line > 0 && report.function == getter &&
      report.component == "JOBSPECI") {
    return testing::AssertionSuccess();
  }
  // The result carries the whole report as its message, because a plain false from a condition of
  // seven parts would not tell which part was wrong.
  return testing::AssertionFailure()
         << "report {" << report.severity << ", " << report.code << ", \"" << report.text
         << "\", \"" << report.file << "\", " << report.line << ", \"" << report.function
         << "\", \"" << report.component << "\"} is not the unassigned read of " << getter;
}

template <class Record>
class RecordAccessors : public testing::Test {};
// The tests below are written once and run for each record type; RecordTypeNames supplies the
// readable suffixes of the suite names.
TYPED_TEST_SUITE(RecordAccessors, AllRecords, RecordTypeNames);

TYPED_TEST(RecordAccessors, DefaultRecordHasNoAssignedField) {
  // The capture is opened before the record is made, so a report from the constructor would be
  // caught as well.
  diaglib::ScopedCapture capture;
  const TypeParam record;
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    // A required field cannot be unassigned, so its value is checked instead: it has to be the
    // initial one. An optional field is asked through has, since reading it would leave a report.
    if (field.required) {
      EXPECT_TRUE(field.get_is(record, Sample::kInitial));
    } else {
      EXPECT_FALSE(field.has(record));
    }
  }
  EXPECT_TRUE(capture.reports().empty()) << "has and required getters never report";
}

TYPED_TEST(RecordAccessors, GetOfUnassignedFieldReportsOnEachCallAndGivesValueInitialized) {
  for (const auto& field : FieldCases<TypeParam>()) {
    if (field.required) continue;
    SCOPED_TRACE(field.field);
    // Record and capture are new for each field, so the report counts start at zero and do not
    // depend on the fields before.
    const TypeParam record;
    diaglib::ScopedCapture capture;
    EXPECT_TRUE(field.get_is(record, Sample::kInitial));
    std::vector<diaglib::Report> reports = capture.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(IsUnassignedRead(reports[0], field.getter));

    EXPECT_TRUE(field.get_is(record, Sample::kInitial));
    reports = capture.reports();
    // The capture goes on collecting, so the second read brings the count from 1 to 2. A getter
    // that reported once and then kept quiet would leave it at 1.
    ASSERT_EQ(reports.size(), 2u) << "one report per call";
    EXPECT_TRUE(IsUnassignedRead(reports[1], field.getter));
    EXPECT_FALSE(field.has(record)) << "a read leaves the field unassigned";
  }
}

TYPED_TEST(RecordAccessors, GetOrDefaultOfUnassignedFieldGivesFallbackWithoutReport) {
  diaglib::ScopedCapture capture;
  const TypeParam record;
  for (const auto& field : FieldCases<TypeParam>()) {
    if (field.required) continue;
    SCOPED_TRACE(field.field);
    // The arguments after the record are the fallback and the expected result. Two different
    // fallbacks are tried so that a getter returning some fixed value, or the fallback of the call
    // before, cannot pass.
    EXPECT_TRUE(field.get_or_default_is(record, Sample::kHigh, Sample::kHigh));
    EXPECT_TRUE(field.get_or_default_is(record, Sample::kLow, Sample::kLow));
    EXPECT_FALSE(field.has(record));
  }
  EXPECT_TRUE(capture.reports().empty());
}

TYPED_TEST(RecordAccessors, SetAssignsAndGetReadsWithoutReport) {
  diaglib::ScopedCapture capture;
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    TypeParam record;
    field.set(record, Sample::kHigh);
    EXPECT_TRUE(field.has(record));
    EXPECT_TRUE(field.get_is(record, Sample::kHigh));
    if (!field.required) {
      // The fallback is kLow and the expected value kHigh. Because they differ, returning the
      // fallback for an assigned field would fail.
      EXPECT_TRUE(field.get_or_default_is(record, Sample::kLow, Sample::kHigh));
    }

    field.set(record, Sample::kLow);  // replaces
    EXPECT_TRUE(field.get_is(record, Sample::kLow));

    // 0, false, empty text, a default record, an empty sequence: assigned all the same.
    field.set(record, Sample::kInitial);
    // Being assigned is kept apart from the value. If a zero or an empty text were taken for
    // unassigned, has would be false here and the call below would give kHigh, the fallback,
    // instead of kInitial.
    EXPECT_TRUE(field.has(record));
    EXPECT_TRUE(field.get_is(record, Sample::kInitial));
    if (!field.required) {
      EXPECT_TRUE(field.get_or_default_is(record, Sample::kHigh, Sample::kInitial));
    }
  }
  EXPECT_TRUE(capture.reports().empty());
}

TYPED_TEST(RecordAccessors, ClearUnassignsAndForgetsTheValue) {
  for (const auto& field : FieldCases<TypeParam>()) {
    if (field.required) continue;
    SCOPED_TRACE(field.field);
    TypeParam record;
    diaglib::ScopedCapture capture;
    // The high sample differs from the initial value, so a clear that dropped the mark but left
    // the value behind would show when the field is read further down.
    field.set(record, Sample::kHigh);
    field.clear(record);
    EXPECT_FALSE(field.has(record));
    EXPECT_TRUE(record == TypeParam()) << "cleared, the record is a default one again";
    field.clear(record);  // clearing an unassigned field changes nothing
    EXPECT_FALSE(field.has(record));
    EXPECT_TRUE(capture.reports().empty()) << "set, clear and has never report";

    EXPECT_TRUE(field.get_is(record, Sample::kInitial)) << "not the value held before";
    const std::vector<diaglib::Report> reports = capture.reports();
    // The capture was still empty just before this read, so the one report belongs to it: a
    // cleared field reports like one that was never assigned.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(IsUnassignedRead(reports[0], field.getter));

    field.set(record, Sample::kLow);  // assignable again
    EXPECT_TRUE(field.get_is(record, Sample::kLow));
  }
}

TYPED_TEST(RecordAccessors, SettingOneFieldLeavesEveryOtherFieldAsItWas) {
  // Every pair of fields is tried, with a new record for each assigned field. This finds two
  // fields that share storage or a mark of assignment, which a test of one field at a time would
  // miss.
  const auto& fields = FieldCases<TypeParam>();
  for (const auto& assigned : fields) {
    SCOPED_TRACE("assigned: " + assigned.field);
    TypeParam record;
    assigned.set(record, Sample::kHigh);
    for (const auto& other : fields) {
      // The position tells the fields of a record apart, and the assigned field itself is left out
      // of the comparison.
      if (other.position == assigned.position) continue;
      SCOPED_TRACE("other: " + other.field);
      if (other.required) {
        EXPECT_TRUE(other.get_is(record, Sample::kInitial));
      } else {
        EXPECT_FALSE(other.has(record));
      }
    }
  }
}

TYPED_TEST(RecordAccessors, SetAndGetHandOverIndependentCopies) {
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    TypeParam record;
    // A record is a handle around a shared pointer, so a nested record could stay tied to the
    // caller's object if it were shared and then changed in place. The two checks cover both ways:
    // changing what was handed to the setter, and changing what the getter gave back, must leave
    // the record as it was.
    EXPECT_TRUE(field.set_keeps_own_copy(record)) << "the caller changed its value after set";
    EXPECT_TRUE(field.get_gives_own_copy(record)) << "the caller changed the value get gave";
  }
}

// --- Across the tables --------------------------------------------------------------------------

TEST(FieldTables, HoldTheOptionalAndRequiredFieldsOfEveryRecord) {
  // The tables that drive the tests above are checked against a separate list. A field missing
  // from a table would otherwise go untested without notice.
  std::map<std::string, int> optional_fields;
  std::vector<std::string> required_fields;
  // The callback receives a pointer that carries nothing but the record type, which is recovered
  // from it below.
  ForEachRecordType([&](auto* tag) {
    using Record = std::remove_pointer_t<decltype(tag)>;
    for (const auto& field : FieldCases<Record>()) {
      if (field.required) {
        required_fields.push_back(std::string(RecordName<Record>()) + "::" + field.field);
      } else {
        ++optional_fields[RecordName<Record>()];
      }
    }
  });
  // What the independent list of the fields says.
  std::map<std::string, int> expected_optional;
  std::vector<std::string> expected_required;
  for (const ListedField& listed : ListedFields()) {
    if (listed.required) {
      expected_required.push_back(listed.record + "::" + listed.name);
    } else {
      ++expected_optional[listed.record];
    }
  }
  // Optional fields are compared by their number in each record, and a record without them has no
  // entry in either map. Required fields are compared by name and in order, so both sources must
  // list them in the same sequence.
  EXPECT_EQ(optional_fields, expected_optional);
  EXPECT_EQ(required_fields, expected_required);
}

TEST(UnassignedRead, ReportsFromOneLineForAllAccessors) {
  // The first report sets the line that the later ones are compared with, so no number from the
  // library's source is written down here.
  std::optional<int> line;
  int reads = 0;
  ForEachRecordType([&](auto* tag) {
    using Record = std::remove_pointer_t<decltype(tag)>;
    const Record record;
    for (const auto& field : FieldCases<Record>()) {
      if (field.required) continue;
      // With a capture for each read, exactly one report belongs to it. The value it gives is not
      // looked at, as other tests check that.
      diaglib::ScopedCapture capture;
      field.get_is(record, Sample::kInitial);
      const std::vector<diaglib::Report> reports = capture.reports();
      // A failed assertion here leaves the callback for the current record, not the whole test;
      // the remaining records are still visited.
      ASSERT_EQ(reports.size(), 1u) << field.getter;
      ++reads;
      if (!line) line = reports[0].line;
      EXPECT_EQ(reports[0].line, *line) << field.getter;
    }
  });
  // This makes sure that the loop did its work. With empty tables there would be no line to
  // compare, and the checks inside would pass without having run.
  EXPECT_EQ(static_cast<std::size_t>(reads), ListedOptionalFields());
  ASSERT_TRUE(line.has_value());
  EXPECT_GT(*line, 0);
}

TEST(UnassignedRead, NamesTheAccessorByItsStem) {
  // The field is CMYK_saturation_intent_ICC_compliant; the report names the accessor.
  diaglib::ScopedCapture capture;
  const UncategorizedSettings misc;
  // Each of the four statements makes one read, and the reports are expected in the same order, so
  // the index of a report below is the position of its read here.
  EXPECT_FALSE(misc.getCMYKSaturationIntentICCCompliant());
  EXPECT_EQ(misc.getFontPtSize(), 0);  // field font_pt_Size
  const TicketSettings ticket;
  EXPECT_TRUE(ticket.getPageProgram().empty());
  const PageRangeSettings range;
  EXPECT_EQ(range.getFinishing(), FinishingSettings());

  const std::vector<diaglib::Report> reports = capture.reports();
  // The count is asserted before the reports are indexed. It also shows that comparing the
  // returned records makes no reports of its own.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_TRUE(IsUnassignedRead(
      reports[0],
      "zarn::iface::jobspeci::UncategorizedSettings::getCMYKSaturationIntentICCCompliant"));
  EXPECT_TRUE(
      IsUnassignedRead(reports[1], "zarn::iface::jobspeci::UncategorizedSettings::getFontPtSize"));
  EXPECT_TRUE(
      IsUnassignedRead(reports[2], "zarn::iface::jobspeci::TicketSettings::getPageProgram"));
  EXPECT_TRUE(
      IsUnassignedRead(reports[3], "zarn::iface::jobspeci::PageRangeSettings::getFinishing"));
}

// --- Particular fields --------------------------------------------------------------------------

TEST(RequiredFields, StartAtZeroOrADefaultMediaAndNeverReport) {
  diaglib::ScopedCapture capture;
  const PageRangeSettings range;
  EXPECT_EQ(range.getPageRangeType(), SUBSETFLAG_NONE);
  const TrayConfiguration tray;
  EXPECT_EQ(tray.getTrayId(), 0);
  const MediaSettings media = tray.getMedia();
  EXPECT_EQ(media, MediaSettings());
  // Equality with a default record is not enough if the comparison overlooked a mark of
  // assignment, so has is asked for each field too.
  for (const auto& field : FieldCases<MediaSettings>()) {
    EXPECT_FALSE(field.has(media)) << field.field;
  }
  EXPECT_TRUE(capture.reports().empty());
}

TEST(RequiredFields, TrayStoresNumbersWithoutRangeCheck) {
  // Negative numbers and zero are stored as given, through the constructor and through the setter;
  // judging them is left to the caller.
  TrayConfiguration tray(-7, MediaSettings());
  EXPECT_EQ(tray.getTrayId(), -7);
  tray.setTrayId(0);
  EXPECT_EQ(tray.getTrayId(), 0);
}

TEST(TextFields, HoldAnyBytes) {
  // The length is given because the constructor would otherwise stop at the NUL and keep just the
  // a. The five bytes are a, NUL, b, 0xFF and 0x80, the last two of which are not valid UTF-8.
  const std::string bytes("a\0b\xff\x80", 5);
  MediaSettings media;
  media.setMediaName(bytes);
  EXPECT_EQ(media.getMediaName(), bytes);
  EXPECT_EQ(media.getMediaName().size(), 5u);
}

TEST(SequenceFields, KeepOrderAndDuplicates) {
  const TrayConfiguration first(2, Samples<MediaSettings>::Low());
  const TrayConfiguration second(1, Samples<MediaSettings>::High());
  TicketSettings ticket;
  // The tray numbers are 2, 1, 2. Sorting them would give 1, 2, 2, and removing duplicates would
  // leave two elements, so either change would fail the comparison.
  ticket.setTrayToMediaMapping({first, second, first});
  EXPECT_EQ(ticket.getTrayToMediaMapping(), (std::vector<TrayConfiguration>{first, second, first}));
}

}  // namespace
}  // namespace jobspeci_test

// Misuse that the contract leaves open, each with a defined result instead of a crash: a
// moved-from record read, compared, rendered, sized, encoded, changed, or stored into another
// record by a setter or a constructor; and an empty stream pointer given to a marshaller. A
// moved-from record is reported once through the diagnostics log, naming the record and the
// operation, and then acts as a default record; an empty stream pointer is refused with
// std::invalid_argument. Run under AddressSanitizer too, where any read through the empty handle
// would show.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// Resolves through MarshallerOf, which serves the records and sequences here. Enumerations take
// another route: EncodeTo and DecodeFrom below use EnumerationMarshaller for them.
template <class Value>
using Marshaller = typename MarshallerOf<Value>::type;

// Encodes on a fresh stream with an empty handler, so two results can be compared byte for byte.
// It makes exactly one Encode call and no SizeOf call, and the tests that count reports around it
// depend on that.
template <class Value>
Bytes Encoded(const Value& value) {
  auto stream = std::make_shared<ByteStream>();
  Marshaller<Value>::Encode(stream, value, nullptr, MakeInterfaceBrokers());
  return stream->Bytes();
}

// Asks the generator that also names the typed tests, so test names and expected report texts
// agree. The result has to match the record name the library writes after "Moved-from", because
// IsMovedFromReport compares the two.
template <class Record>
std::string NameOf() {
  return RecordTypeNames::GetName<Record>(0);
}

// A record that has been moved from, and the record that took its object.
template <class Record>
struct MovedFrom {
  // The order of these two members matters: members are initialised in declaration order, and the
  // initialiser of taker moves out of empty. With taker first, it would read a record that is not
  // yet constructed.
  Record empty = FullRecord<Record>();
  Record taker = std::move(empty);
};

// The report of a moved-from `record` used by `function` (a full name).
testing::AssertionResult IsMovedFromReport(const diaglib::Report& report, const std::string& record,
                                           const std::string& function) {
  // The text must start with the record name followed by a space, so a name that is merely the
  // beginning of a longer one does not match. The line number only has to be positive, which lets
  // the reporting source be edited without touching this test.
  const bool holds = report.severity == 1 && report.code == 11504 &&
                     report.file == "jobspecistructimpl" && report.line > 0 &&
                     report.function == function && report.component == "JOBSPECI" &&
                     report.text.find("Moved-from " + record + " ") == 0 &&
                     report.text.find(function) != std::string::npos;
  if (holds) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "report {\"" << report.text << "\", " << report.file << ":" << report.line << ", "
         << report.function << "} is not the moved-from " << record << " in " << function;
}

// Exactly `count` reports of a moved-from `record` used by `function`, and nothing else.
testing::AssertionResult ReportedMovedFrom(const diaglib::ScopedCapture& capture,
                                           const std::string& record, const std::string& function,
                                           std::size_t count = 1) {
  const std::vector<diaglib::Report> reports = capture.reports();
  // The count is checked first, so one extra report of whatever kind fails even if the expected
  // ones are present. The conditional below reads reports[0] only when there is one.
  if (reports.size() != count) {
    return testing::AssertionFailure() << reports.size() << " reports, expected " << count
                                       << (reports.empty() ? "" : "; first: " + reports[0].text);
  }
  for (const diaglib::Report& report : reports) {
    // Stops at the first report that does not match and returns its own result, so the failure
    // message shows that report and not just a count.
    if (auto result = IsMovedFromReport(report, record, function); !result) return result;
  }
  return testing::AssertionSuccess();
}

// For example, FullName("TicketSettings", "setMisc") gives
// "zarn::iface::jobspeci::TicketSettings::setMisc". The owner may also be a marshaller, and for a
// constructor the record name is passed twice.
std::string FullName(const std::string& owner, const std::string& function) {
  return "zarn::iface::jobspeci::" + owner + "::" + function;
}

// --- Every accessor of a moved-from record -------------------------------------------------------

// Checks the five accessors of one optional field on moved-from records: each reports once, naming
// itself, and answers as on a default record; set and clear give the record a default object of
// its own, after which it is an ordinary record again.
template <class Record, class T>
void CheckOptionalAccessors(const std::string& stem, bool (Record::*has)() const,
                            T (Record::*get)() const,
                            T (Record::*get_or_default)(detail::InParam<T>) const,
                            void (Record::*set)(T), void (Record::*clear)()) {
  SCOPED_TRACE(stem);
  const std::string record = NameOf<Record>();
  {
    // Each block makes its own moved-from pair, because set and clear would leave an ordinary
    // record to the next block. The pair is built before the capture opens, so nothing raised
    // during the preparation can enter the count.
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    EXPECT_FALSE((moved.empty.*has)());
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "has" + stem)));
  }
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    EXPECT_TRUE((moved.empty.*get)() == T());
    // A default record's get of an unassigned field reports that too.
    const std::vector<diaglib::Report> reports = capture.reports();
    // Two reports in this order: first the moved-from record, then the unassigned field that the
    // default record stands for. The ASSERT guards the indexing below; when it fails, it leaves
    // this function and skips the remaining blocks for this field.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(IsMovedFromReport(reports[0], record, FullName(record, "get" + stem)));
    EXPECT_EQ(reports[1].text, "Optional not assigned");
  }
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    const T fallback{};
    EXPECT_TRUE((moved.empty.*get_or_default)(fallback) == fallback);
    // Only one report is expected here, unlike for get: the fallback answers for the unassigned
    // field, so "Optional not assigned" must not appear.
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "getOrDefault" + stem)));
  }
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    (moved.empty.*set)(T());
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "set" + stem)));
    // Drops the report of the setter, so that the final check covers only what follows. The
    // expected record goes through the same setter, since a field set to T() is present and
    // therefore has to differ from a cleared one, as the has check shows.
    capture.clear();
    EXPECT_TRUE((moved.empty.*has)());
    Record expected;
    (expected.*set)(T());
    EXPECT_TRUE(moved.empty == expected);
    EXPECT_TRUE(capture.reports().empty()) << "the record is an ordinary one again";
  }
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    (moved.empty.*clear)();
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "clear" + stem)));
    capture.clear();
    // Comparing a still moved-from record would report from equals, so the empty capture
    // afterwards proves that clear gave the record an object, and not only that it compares like a
    // default one.
    EXPECT_TRUE(moved.empty == Record());
    EXPECT_TRUE(capture.reports().empty());
  }
}

// Required fields are checked through get and set alone. The expected value of get is read from a
// fresh default record. After set(T()) the record must equal Record(), which holds only while the
// default of the required field is T() itself.
template <class Record, class T>
void CheckRequiredAccessors(const std::string& stem, T (Record::*get)() const,
                            void (Record::*set)(T)) {
  SCOPED_TRACE(stem);
  const std::string record = NameOf<Record>();
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    EXPECT_TRUE((moved.empty.*get)() == (Record().*get)());
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "get" + stem)));
  }
  {
    MovedFrom<Record> moved;
    diaglib::ScopedCapture capture;
    (moved.empty.*set)(T());
    EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(record, "set" + stem)));
    EXPECT_TRUE(moved.empty == Record());
  }
}

// Deliberately has no general definition: each record gets a specialization from the list included
// below. A type in AllRecords without a row in that list breaks the build instead of passing
// unchecked.
template <class Record>
void CheckEveryAccessor();

// Picks the check by pasting the field's kind onto the macro name. A kind of Optional with the
// stem Media, for instance, becomes a CheckOptionalAccessors call with "Media", &R::hasMedia,
// &R::getMedia and so on. A new kind needs a macro of its own here.
#define MISUSE_CHECK_ACCESSORS(kind, name, Stem, T) MISUSE_CHECK_ACCESSORS_##kind(Stem, T)
#define MISUSE_CHECK_ACCESSORS_Optional(Stem, T)                                            \
  CheckOptionalAccessors<R, T>(#Stem, &R::has##Stem, &R::get##Stem, &R::getOrDefault##Stem, \
                               &R::set##Stem, &R::clear##Stem);
// The replacement is just the other macro's name; the arguments that follow it are picked up when
// the preprocessor scans the result again. Secret fields thus go through the same five accessor
// checks as optional ones.
#define MISUSE_CHECK_ACCESSORS_Secret MISUSE_CHECK_ACCESSORS_Optional
#define MISUSE_CHECK_ACCESSORS_Required(Stem, T) \
  CheckRequiredAccessors<R, T>(#Stem, &R::get##Stem, &R::set##Stem);
// FIELDS is itself a macro that applies the one it is given to the fields of the record. The alias
// R is needed because the per-field macros do not receive the record type. Each expansion brings
// its own semicolon, so none is written after FIELDS.
#define MISUSE_DEFINE_CHECK_EVERY_ACCESSOR(Record, FIELDS) \
  template <>                                              \
  void CheckEveryAccessor<Record>() {                      \
    using R = Record;                                      \
    FIELDS(MISUSE_CHECK_ACCESSORS)                         \
  }
// Must be defined before the include, which expands its rows through it. The include in turn has
// to stay above the typed tests, because an explicit specialization must be declared before the
// first use that would instantiate it.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) MISUSE_DEFINE_CHECK_EVERY_ACCESSOR(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef MISUSE_DEFINE_CHECK_EVERY_ACCESSOR
#undef MISUSE_CHECK_ACCESSORS_Required
#undef MISUSE_CHECK_ACCESSORS_Secret
#undef MISUSE_CHECK_ACCESSORS_Optional
#undef MISUSE_CHECK_ACCESSORS

// --- The whole-record operations -------------------------------------------------------------

template <class Record>
class MovedFromRecord : public testing::Test {};
TYPED_TEST_SUITE(MovedFromRecord, AllRecords, RecordTypeNames);

TYPED_TEST(MovedFromRecord, EveryAccessorReportsOnceAndActsAsOnADefaultRecord) {
  CheckEveryAccessor<TypeParam>();
}

TYPED_TEST(MovedFromRecord, ComparesAsADefaultRecordWithOneReportPerEmptyOperand) {
  const std::string record = NameOf<TypeParam>();
  const std::string equals = FullName(record, "equals");
  const std::string less_than = FullName(record, "lessThan");
  MovedFrom<TypeParam> moved;
  const TypeParam default_record;
  const TypeParam& full = moved.taker;
  diaglib::ScopedCapture capture;

  EXPECT_TRUE(moved.empty.equals(default_record));
  // Reading does not repair the record: moved.empty stays moved-from and reports again in each
  // comparison below, on either side of the call.
  EXPECT_TRUE(ReportedMovedFrom(capture, record, equals));
  capture.clear();
  EXPECT_FALSE(full.equals(moved.empty));
  EXPECT_TRUE(ReportedMovedFrom(capture, record, equals));
  capture.clear();
  // The outcome is compared with that of a real default record and not with a fixed true or false,
  // because the order of a full and a default record depends on the fields of each type.
  EXPECT_EQ(moved.empty.lessThan(full), default_record.lessThan(full));
  EXPECT_TRUE(ReportedMovedFrom(capture, record, less_than));
  capture.clear();
  EXPECT_EQ(full.lessThan(moved.empty), full.lessThan(default_record));
  EXPECT_TRUE(ReportedMovedFrom(capture, record, less_than));
  capture.clear();

  // The operators go through equals and lessThan; each empty operand is one report.
  EXPECT_TRUE(moved.empty == moved.empty);
  // The same object stands on both sides and is still reported twice, once per operand. A shortcut
  // in equals that returned early for identical addresses would fail here.
  EXPECT_TRUE(ReportedMovedFrom(capture, record, equals, 2));
  capture.clear();
  EXPECT_FALSE(moved.empty < default_record);
  EXPECT_FALSE(moved.empty > default_record);
  EXPECT_TRUE(moved.empty <= default_record);
  EXPECT_TRUE(moved.empty >= default_record);
  EXPECT_TRUE(moved.empty != full);
  const std::vector<diaglib::Report> reports = capture.reports();
  ASSERT_EQ(reports.size(), 5u);
  // Reports arrive in statement order: indexes 0 to 3 belong to <, >, <= and >=, index 4 to !=.
  // One report each shows that <= and >= are answered by a single lessThan call, without an
  // additional equals.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(IsMovedFromReport(reports[i], record, less_than));
  EXPECT_TRUE(IsMovedFromReport(reports[4], record, equals));
}

TYPED_TEST(MovedFromRecord, RendersAsADefaultRecordWithOneReport) {
  const std::string record = NameOf<TypeParam>();
  const std::string to_string = FullName(record, "toString");
  const std::string expected = TypeParam().toString();
  MovedFrom<TypeParam> moved;
  diaglib::ScopedCapture capture;

  EXPECT_EQ(moved.empty.toString(), expected);
  EXPECT_TRUE(ReportedMovedFrom(capture, record, to_string));
  capture.clear();
  EXPECT_EQ(ToString(moved.empty), expected);
  // ToString and the stream operator below both end in the member toString, so the reports name
  // that function whichever way the text is asked for.
  EXPECT_TRUE(ReportedMovedFrom(capture, record, to_string));
  capture.clear();
  std::ostringstream os;
  os << moved.empty;
  EXPECT_EQ(os.str(), expected);
  EXPECT_TRUE(ReportedMovedFrom(capture, record, to_string));
}

TYPED_TEST(MovedFromRecord, SizesAndEncodesAsADefaultRecordWithOneReport) {
  const std::string record = NameOf<TypeParam>();
  const std::string marshaller = record + "Marshaller";
  const Bytes expected = Encoded(TypeParam());
  MovedFrom<TypeParam> moved;
  diaglib::ScopedCapture capture;

  EXPECT_EQ(static_cast<std::size_t>(Marshaller<TypeParam>::SizeOf(moved.empty)), expected.size());
  EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(marshaller, "SizeOf")));
  capture.clear();
  EXPECT_EQ(Encoded(moved.empty), expected);
  // Exactly one report, naming Encode: encoding must not pass the moved-from record through the
  // public SizeOf as well, which would add a second report.
  EXPECT_TRUE(ReportedMovedFrom(capture, record, FullName(marshaller, "Encode")));
}

TYPED_TEST(MovedFromRecord, IsAnOrdinaryRecordOnceAssigned) {
  MovedFrom<TypeParam> moved;
  moved.empty = moved.taker;
  // Opened only after the assignment, so what is checked is the record's later behaviour: it
  // compares, encodes and renders without a report, just as the record it was copied from.
  diaglib::ScopedCapture capture;
  EXPECT_TRUE(moved.empty == moved.taker);
  EXPECT_EQ(Encoded(moved.empty), Encoded(moved.taker));
  EXPECT_EQ(moved.empty.toString(), moved.taker.toString());
  EXPECT_TRUE(capture.reports().empty());
}

// --- A moved-from record stored into another ---------------------------------------------------

// After the one report at the setter or constructor, the outer record holds a default record and
// every operation on it is ordinary.
template <class Outer>
void ExpectOrdinary(const Outer& outer, const Outer& expected) {
  // Callers still hold the capture with the setter's or constructor's report. This one starts
  // empty, so the last check concerns only the operations in between, including the copy made by
  // Outer(outer).
  diaglib::ScopedCapture capture;
  EXPECT_TRUE(outer == expected);
  EXPECT_FALSE(outer < expected);
  EXPECT_EQ(outer.toString(), expected.toString());
  EXPECT_EQ(Encoded(outer), Encoded(expected));
  EXPECT_EQ(Outer(outer), expected);
  EXPECT_TRUE(capture.reports().empty());
}

TEST(MovedFromRecordStored, BySettersIsADefaultRecord) {
  {
    SCOPED_TRACE("PageRangeSettings::setMedia");
    MovedFrom<MediaSettings> moved;
    PageRangeSettings range;
    diaglib::ScopedCapture capture;
    range.setMedia(std::move(moved.empty));
    // The report names two different records: the moved-from one that was handed in, and the outer
    // one whose setter noticed it.
    EXPECT_TRUE(
        ReportedMovedFrom(capture, "MediaSettings", FullName("PageRangeSettings", "setMedia")));
    PageRangeSettings expected;
    expected.setMedia(MediaSettings());
    ExpectOrdinary(range, expected);
  }
  {
    SCOPED_TRACE("TicketSettings::setMisc");
    MovedFrom<UncategorizedSettings> moved;
    TicketSettings ticket;
    diaglib::ScopedCapture capture;
    ticket.setMisc(moved.empty);  // a copy of a moved-from record is empty too
    EXPECT_TRUE(
        ReportedMovedFrom(capture, "UncategorizedSettings", FullName("TicketSettings", "setMisc")));
    TicketSettings expected;
    expected.setMisc(UncategorizedSettings());
    ExpectOrdinary(ticket, expected);
  }
  {
    SCOPED_TRACE("TrayConfiguration::setMedia");
    MovedFrom<MediaSettings> moved;
    // Starts with a full media record, so a setter that reported but kept the old value would be
    // caught by the comparison. The tray number 4 must survive.
    TrayConfiguration tray(4, FullRecord<MediaSettings>());
    diaglib::ScopedCapture capture;
    tray.setMedia(std::move(moved.empty));
    EXPECT_TRUE(
        ReportedMovedFrom(capture, "MediaSettings", FullName("TrayConfiguration", "setMedia")));
    ExpectOrdinary(tray, TrayConfiguration(4, MediaSettings()));
  }
  {
    SCOPED_TRACE("TicketSettings::setPageProgram");
    MovedFrom<PageRangeSettings> first, second;
    const PageRangeSettings kept = FullRecord<PageRangeSettings>(3);
    TicketSettings ticket;
    diaglib::ScopedCapture capture;
    ticket.setPageProgram({first.empty, kept, second.empty});
    // Two of the three elements are moved-from, hence two reports. The expected ticket also pins
    // the positions: default records first and last, with the full record untouched between them.
    EXPECT_TRUE(ReportedMovedFrom(capture, "PageRangeSettings",
                                  FullName("TicketSettings", "setPageProgram"), 2));
    TicketSettings expected;
    expected.setPageProgram({PageRangeSettings(), kept, PageRangeSettings()});
    ExpectOrdinary(ticket, expected);
  }
}

TEST(MovedFromRecordStored, ByConstructorsIsADefaultRecord) {
  {
    SCOPED_TRACE("TrayConfiguration(int, MediaSettings)");
    MovedFrom<MediaSettings> moved;
    diaglib::ScopedCapture capture;
    const TrayConfiguration tray(2, std::move(moved.empty));
    EXPECT_TRUE(ReportedMovedFrom(capture, "MediaSettings",
                                  FullName("TrayConfiguration", "TrayConfiguration")));
    ExpectOrdinary(tray, TrayConfiguration(2, MediaSettings()));
  }
  {
    SCOPED_TRACE("PageRangeSettings(...)");
    MovedFrom<FinishingSettings> moved;
    diaglib::ScopedCapture capture;
    const PageRangeSettings range(SUBSETFLAG_BODY, 1, 9, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::move(moved.empty), std::nullopt);
    // The moved-from finishing settings are the eighth argument. They must end up as a present
    // default record, which is why the expected range passes FinishingSettings() there and not
    // std::nullopt.
    EXPECT_TRUE(ReportedMovedFrom(capture, "FinishingSettings",
                                  FullName("PageRangeSettings", "PageRangeSettings")));
    ExpectOrdinary(
        range, PageRangeSettings(SUBSETFLAG_BODY, 1, 9, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, FinishingSettings(), std::nullopt));
  }
  {
    SCOPED_TRACE("TicketSettings(...)");
    MovedFrom<TrayConfiguration> moved;
    // Built before the capture opens and passed as a named optional. One of its two elements is
    // moved-from, so the constructor is expected to report once and to keep the other element as
    // it is.
    std::optional<std::vector<TrayConfiguration>> mapping =
        std::vector<TrayConfiguration>{moved.empty, moved.taker};
    diaglib::ScopedCapture capture;
    // The arguments are positional: the fourth is the job name and the last the tray mapping, as
    // the two setters on the expected ticket show.
    const TicketSettings ticket(std::nullopt, std::nullopt, std::nullopt, "job", std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, mapping);
    EXPECT_TRUE(ReportedMovedFrom(capture, "TrayConfiguration",
                                  FullName("TicketSettings", "TicketSettings")));
    TicketSettings expected;
    expected.setJobName("job");
    expected.setTrayToMediaMapping({TrayConfiguration(), moved.taker});
    ExpectOrdinary(ticket, expected);
  }
}

// --- Sequences handed in with moved-from elements -------------------------------------------

template <class Sequence>
class MovedFromElements : public testing::Test {};
using Sequences = testing::Types<std::vector<PageRangeSettings>, std::vector<TrayConfiguration>>;
TYPED_TEST_SUITE(MovedFromElements, Sequences, RecordTypeNames);

TYPED_TEST(MovedFromElements, AreReportedOneByOneAndActAsDefaultElements) {
  using Element = typename TypeParam::value_type;
  const std::string element = NameOf<Element>();
  // The list marshallers are not named after their element type, so the name is chosen by hand.
  // Another sequence type added to Sequences needs its own case, or it would be given the tray
  // list's name.
  const std::string marshaller = std::is_same_v<Element, PageRangeSettings>
                                     ? "PageRangesListMarshaller"
                                     : "TraysConfigurationListMarshaller";
  MovedFrom<Element> first, second;
  const TypeParam sequence{first.empty, first.taker, second.empty};
  const TypeParam expected{Element(), first.taker, Element()};
  diaglib::ScopedCapture capture;

  EXPECT_EQ(Marshaller<TypeParam>::SizeOf(sequence), Marshaller<TypeParam>::SizeOf(expected));
  EXPECT_TRUE(ReportedMovedFrom(capture, element, FullName(marshaller, "SizeOf"), 2));
  capture.clear();
  EXPECT_EQ(Encoded(sequence), Encoded(expected));
  EXPECT_TRUE(ReportedMovedFrom(capture, element, FullName(marshaller, "Encode"), 2));
  capture.clear();
  EXPECT_EQ(ToString(sequence), ToString(expected));
  // SizeOf and Encode are reported under the list marshaller, but rendering goes through each
  // element's own toString, so here the element is the owner. The expected sequence adds no
  // reports, as its elements are ordinary.
  EXPECT_TRUE(ReportedMovedFrom(capture, element, FullName(element, "toString"), 2));
}

// --- An empty stream pointer ------------------------------------------------------------------

template <class Value>
class EmptyStream : public testing::Test {};
using MarshalledValues =
    internal::Apply<testing::Types, internal::Concatenation<internal::RecordsAndSequences,
                                                            internal::TypeList<ColorMode>>::type>;
TYPED_TEST_SUITE(EmptyStream, MarshalledValues, RecordTypeNames);

template <class Value>
void EncodeTo(std::shared_ptr<ByteStream> stream, const Value& value) {
  // The branch has to be if constexpr: the enumeration marshaller takes no brokers argument, and
  // the branch not taken is never instantiated, so Marshaller is not looked up for an enumeration.
  if constexpr (std::is_enum_v<Value>) {
    EnumerationMarshaller<Value>::Encode(std::move(stream), value, nullptr);
  } else {
    Marshaller<Value>::Encode(std::move(stream), value, nullptr, MakeInterfaceBrokers());
  }
}

// Value appears only in the return type and cannot be deduced, so callers have to name it.
template <class Value>
Value DecodeFrom(std::shared_ptr<ByteStream> stream) {
  if constexpr (std::is_enum_v<Value>) {
    return EnumerationMarshaller<Value>::Decode(std::move(stream), nullptr);
  } else {
    return Marshaller<Value>::Decode(std::move(stream), nullptr, MakeInterfaceBrokers());
  }
}

TYPED_TEST(EmptyStream, IsRefusedWithInvalidArgument) {
  const TypeParam value{};
  EXPECT_THROW(EncodeTo<TypeParam>(nullptr, value), std::invalid_argument);
  EXPECT_THROW(DecodeFrom<TypeParam>(nullptr), std::invalid_argument);
  // EXPECT_THROW checks the type only, so the call is repeated to read the message. If nothing
  // were thrown, this block would check nothing, but the expectation above would already have
  // failed.
  try {
    EncodeTo<TypeParam>(nullptr, value);
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), HasSubstr("Encode: the stream pointer is empty"));
  }
  // The same calls with a stream and empty handler and brokers work as always.
  auto stream = std::make_shared<ByteStream>();
  // The handler is empty in the refused calls too, so a successful round trip here shows that the
  // missing stream alone caused the exception.
  EncodeTo(stream, value);
  EXPECT_TRUE(DecodeFrom<TypeParam>(std::make_shared<ByteStream>(stream->Bytes())) == value);
}

}  // namespace
}  // namespace jobspeci_test

// The one-line text of the records and sequences, and ToString.
#include <climits>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "colorprefs/colorprefs.h"
#include "diaglib/diaglib.h"
#include "jobspeci/jobspeci.h"
#include "pagemarks/pagemarks.h"
#include "support/field_assignment.h"
#include "support/sample_records.h"

namespace text_test {
namespace {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;
using jobspeci_test::FullRecord;
using jobspeci_test::RandomRecord;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using PagePrograms = std::vector<PageRangeSettings>;
using TrayMappings = std::vector<TrayConfiguration>;

// What the library shows for an assigned pincode, taken from its own text: the characters of
// the mask are the library's choice; PincodeTextTest pins what matters about them.
std::string PincodeMask() {
  // The mask is cut out between its own key and that of plexity, the field written right after
  // pincode. A field declared between the two would become part of the mask, so the end key has to
  // follow the field table. In "; pincode=****; plexity=" the cut starts at the first star and is
  // 4 long.
  UncategorizedSettings misc;
  misc.setPincode(1234);
  const std::string text = misc.toString();
  const std::string key = "; pincode=";
  const std::size_t first = text.find(key) + key.size();
  return text.substr(first, text.find("; plexity=", first) - first);
}

// The text a record must have, written from its field table through the public accessors.
template <class Record>
std::string ReferenceText(const Record& record);

// Gives the text expected for one field value and calls back into ReferenceText for records and
// sequence elements, so a whole ticket unfolds by recursion. Enumerations and sibling values reach
// the last branch, where their own operators decide; the literal expectations further down are
// what pins that text.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_same_v<T, int>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, PagePrograms> || std::is_same_v<T, TrayMappings>) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The separator goes before each element but the first, which leaves an empty sequence as
      // "[]".
      if (i != 0) text += ", ";
      text += ReferenceText(value[i]);
    }
    return text + "]";
  } else if constexpr (jobspeci_test::kIsRecord<T>) {
    return ReferenceText(value);
  } else {
    // Enumerations of this library and of colorprefs, and PageNumberSettings: their own
    // stream operators.
    std::ostringstream os;
    os << value;
    return os.str();
  }
}

// The getter is called only when the field is assigned; otherwise the quoted word stands in for
// the value.
#define TEXT_TEST_FIELD_Optional(name, Stem) \
  text += "; " #name "=";                    \
  text += record.has##Stem() ? ValueText(record.get##Stem()) : std::string("'none'");
// Expects the mask in place of the value, but still 'none' for an unassigned pincode, so whether
// one was assigned stays visible.
#define TEXT_TEST_FIELD_Secret(name, Stem) \
  text += "; " #name "=";                  \
  text += record.has##Stem() ? PincodeMask() : std::string("'none'");
// A required field is read without a has check and shows its default when nothing was set, such as
// tray_id=0.
#define TEXT_TEST_FIELD_Required(name, Stem) \
  text += "; " #name "=";                    \
  text += ValueText(record.get##Stem());
// Pastes the table's kind onto the macro name, so a kind added to the tables needs a macro of its
// own here before this compiles.
#define TEXT_TEST_FIELD(kind, name, Stem, T) TEXT_TEST_FIELD_##kind(name, Stem)
// The specializations are declared for the whole list before the first is defined. A record's body
// reaches ReferenceText of the records nested in it, and a specialization has to be declared
// before a use that would instantiate the template.
#define TEXT_TEST_DECLARE_REFERENCE(Record, FIELDS) \
  template <>                                       \
  std::string ReferenceText<Record>(const Record& record);
// The record's name, turned into a string, opens the text, and the fields are appended in table
// order.
#define TEXT_TEST_DEFINE_REFERENCE(Record, FIELDS)          \
  template <>                                               \
  std::string ReferenceText<Record>(const Record& record) { \
    std::string text = #Record;                             \
    FIELDS(TEXT_TEST_FIELD)                                 \
    return text;                                            \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) TEXT_TEST_DECLARE_REFERENCE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#define JOBSPECI_RECORD_ROW(Record, FIELDS) TEXT_TEST_DEFINE_REFERENCE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef TEXT_TEST_DEFINE_REFERENCE
#undef TEXT_TEST_DECLARE_REFERENCE

// Sample values of each field type. Those of an enumeration are held as 32-bit values and cast
// to the field's type where they are used, which spares a vector type per enumeration.
template <class T>
using SampleType = std::conditional_t<std::is_enum_v<T>, std::int32_t, T>;

// The values sit at the edges of each type. Texts include an empty one, one made of the format's
// own separators and the very word that marks an unassigned field. The longest sequence has a full
// element between two default ones, so a value carried over to the next element would show.
template <class T>
std::vector<SampleType<T>> Samples() {
  if constexpr (std::is_same_v<T, bool>) {
    return {false, true};
  } else if constexpr (std::is_same_v<T, int>) {
    return {0, 80, -5, INT_MIN, INT_MAX};
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The explicit length of 4 keeps the NUL and the two bytes after it; built from the literal
    // alone, the text would end after "x".
    return {"", "Plain", "a; b=c]", "'none'", std::string("x\0y\xff", 4)};
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings numbered;
    numbered.setEnabled(true);
    numbered.setFirstNumber(3);
    numbered.setPrefix("p-");
    return {pagemarks::PageNumberSettings(), numbered};
  } else if constexpr (std::is_enum_v<T>) {
    return {0, 1};
  } else if constexpr (std::is_same_v<T, PagePrograms> || std::is_same_v<T, TrayMappings>) {
    using Element = typename T::value_type;
    return {T{}, T{Element()}, T{Element(), FullRecord<Element>(2), Element()}};
  } else {
    return {T(), FullRecord<T>(3)};
  }
}

// A record in which one field holds one value and every other field is unassigned (or, if
// required, at its default).
template <class Record>
struct FieldCase {
  std::string field;
  // For samples this is just a label for the trace, such as "sample 2"; for unnamed values it is
  // the exact text that the record must show.
  std::string description;
  // Held by shared pointer, so copying a case copies no field value.
  std::shared_ptr<const jobspeci_test::FieldAssignment<Record>> assignment;

  void assign(Record& record) const { assignment->Assign(record); }
};

// The setters come as member-function pointers, so that this code exists once per record and
// value type.
template <class Record, class T>
void AddSamples(std::vector<FieldCase<Record>>& cases, const char* field, void (Record::*set)(T)) {
  int index = 0;
  // For bool the vector hands out proxy objects; the const reference then binds to a temporary
  // bool that lives as long as the iteration.
  for (const SampleType<T>& sample : Samples<T>()) {
    // The cast takes an enumeration sample from its 32-bit form back to the field's type; for
    // other types it changes nothing.
    cases.push_back({field, "sample " + std::to_string(index++),
                     jobspeci_test::AssignmentOf(set, static_cast<T>(sample))});
  }
}

// For a field of an enumeration type: a value without a name, and the text it must show.
template <class Record, class T>
void AddUnnamed(std::vector<FieldCase<Record>>& cases, const char* field, std::string type,
                void (Record::*set)(T)) {
  // Fields of other types add no case, so the macro can be expanded over the whole table without
  // picking out the enumerations first.
  if constexpr (std::is_enum_v<T>) {
    const std::size_t scope = type.rfind("::");
    // The table may spell a type with its scope, while the text shows the bare name. In
    // "colorprefs::ImageMoireReduction" the last "::" is at 10, so the name starts at 12.
    if (scope != std::string::npos) type = type.substr(scope + 2);  // colorprefs::Name
    // Enumerators are numbered from 0, so -7 has no name. The description carries the expected
    // text to the test that compares it.
    cases.push_back(
        {field, "unknown " + type, jobspeci_test::AssignmentOf(set, static_cast<T>(-7))});
  }
}

template <class Record>
std::vector<FieldCase<Record>> FieldCases();
template <class Record>
std::vector<FieldCase<Record>> UnnamedCases();

#define TEXT_TEST_SAMPLES(kind, name, Stem, T) AddSamples<Self, T>(cases, #name, &Self::set##Stem);
#define TEXT_TEST_UNNAMED(kind, name, Stem, T) \
  AddUnnamed<Self, T>(cases, #name, #T, &Self::set##Stem);
// The field tables hand their macro no record name, so the alias Self tells the sample macros
// whose setters to take.
#define TEXT_TEST_DEFINE_CASES(Record, FIELDS)            \
  template <>                                             \
  std::vector<FieldCase<Record>> FieldCases<Record>() {   \
    using Self = Record;                                  \
    std::vector<FieldCase<Self>> cases;                   \
    FIELDS(TEXT_TEST_SAMPLES)                             \
    return cases;                                         \
  }                                                       \
  template <>                                             \
  std::vector<FieldCase<Record>> UnnamedCases<Record>() { \
    using Self = Record;                                  \
    std::vector<FieldCase<Self>> cases;                   \
    FIELDS(TEXT_TEST_UNNAMED)                             \
    return cases;                                         \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) TEXT_TEST_DEFINE_CASES(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef TEXT_TEST_DEFINE_CASES

// Whether `text` holds "; <field>=<value>" followed by the next field or by the end.
::testing::AssertionResult ShowsField(const std::string& text, const std::string& field,
                                      const std::string& value) {
  // A match counts only where the value really ends: "; zoom=7" is not accepted in "; zoom=70". An
  // entry closed by ", " or "]", as the last field of a sequence element is, does not count
  // either.
  const std::string entry = "; " + field + "=" + value;
  // A rejected match does not end the search, since the same field name can come again in another
  // record further along the text.
  for (std::size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1)) {
    const std::size_t end = at + entry.size();
    if (end == text.size() || text.compare(end, 2, "; ") == 0) {
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "no \"" << entry << "\" in " << text;
}

TEST(RecordTextTest, WorkedExamples) {
  // These texts are spelled out and do not come from the field table. A renamed or reordered field
  // would change ReferenceText along with the library, but not these literals.
  MediaSettings plain;
  plain.setMediaName("Plain");
  plain.setMediaWeight(80);
  plain.setOriented(true);
  plain.setPreferredFeedEdge(FEEDEDGE_LONG);
  TrayConfiguration tray;
  tray.setTrayId(2);
  tray.setMedia(plain);
  EXPECT_EQ(tray.toString(),
            "TrayConfiguration; tray_id=2; media=MediaSettings; media_type='none'; "
            "media_name=Plain; media_color='none'; media_weight=80; media_punch_count='none'; "
            "media_cycle_length='none'; media_description='none'; oriented=1; tab_type='none'; "
            "insert='none'; media_size_height='none'; media_size_width='none'; "
            "media_orientation='none'; media_format='none'; media_position='none'; "
            "preferred_feed_edge=FEEDEDGE_LONG");

  // Both trays keep their default media, whose last field is followed directly by ", " and the
  // next record's name; nothing closes the nested record.
  TrayConfiguration first;
  first.setTrayId(1);
  TrayConfiguration second;
  second.setTrayId(2);
  EXPECT_EQ(ToString(TrayMappings{first, second}),
            "[TrayConfiguration; tray_id=1; media=MediaSettings; media_type='none'; "
            "media_name='none'; media_color='none'; media_weight='none'; "
            "media_punch_count='none'; media_cycle_length='none'; media_description='none'; "
            "oriented='none'; tab_type='none'; insert='none'; media_size_height='none'; "
            "media_size_width='none'; media_orientation='none'; media_format='none'; "
            "media_position='none'; preferred_feed_edge='none', TrayConfiguration; tray_id=2; "
            "media=MediaSettings; media_type='none'; media_name='none'; media_color='none'; "
            "media_weight='none'; media_punch_count='none'; media_cycle_length='none'; "
            "media_description='none'; oriented='none'; tab_type='none'; insert='none'; "
            "media_size_height='none'; media_size_width='none'; media_orientation='none'; "
            "media_format='none'; media_position='none'; preferred_feed_edge='none']");

  EXPECT_EQ(PageRangeSettings().toString(),
            "PageRangeSettings; page_range_type=SUBSETFLAG_NONE; page_range_start='none'; "
            "page_range_end='none'; page_count='none'; bundle_index='none'; "
            "insert_position='none'; media='none'; finishing='none'; misc='none'");

  // The two sequence fields of this ticket show the difference between assigned but empty, [], and
  // unassigned, 'none'.
  TicketSettings ticket;
  ticket.setPageProgram({});
  EXPECT_EQ(ticket.toString(),
            "TicketSettings; hostname='none'; username='none'; filename='none'; job_name='none'; "
            "run_length='none'; queue_name='none'; submitter_doc_id='none'; docbox_name='none'; "
            "destination='none'; ticket_origin='none'; account_id='none'; agent_name='none'; "
            "agent_version='none'; media='none'; finishing='none'; misc='none'; page_program=[]; "
            "tray_to_media_mapping='none'");
}

TEST(RecordTextTest, DefaultRecordLengths) {
  // Each unassigned field adds its name and nine characters, "; " and "='none'". The 16 names of
  // MediaSettings come to 212 characters, so the total is 13 + 212 + 16 * 9 = 369. Adding a field,
  // or giving one a name of another length, moves these numbers.
  EXPECT_EQ(MediaSettings().toString().size(), 369u);
  const std::string misc = UncategorizedSettings().toString();
  EXPECT_EQ(misc.size(), 2825u);
  EXPECT_THAT(misc, StartsWith("UncategorizedSettings; black_enhancement='none'; "
                               "black_overprint='none'"));
  EXPECT_THAT(misc, EndsWith("; zoom='none'"));
}

TEST(RecordTextTest, AssignedFalseIsZero) {
  MediaSettings media;
  // False has to stay apart from unassigned, so a test of the value instead of the has accessor
  // would fail here.
  media.setOriented(false);
  EXPECT_THAT(media.toString(), HasSubstr("; oriented=0; tab_type='none'"));
  UncategorizedSettings misc;
  misc.setBlackEnhancement(false);
  EXPECT_THAT(misc.toString(), StartsWith("UncategorizedSettings; black_enhancement=0; "));
}

TEST(RecordTextTest, TextsAreWrittenAsTheyAre) {
  MediaSettings media;
  media.setMediaName("");
  EXPECT_THAT(media.toString(), HasSubstr("; media_name=; media_color='none'"));
  // Nothing is quoted or escaped, so a separator inside a value looks just like one between
  // fields.
  media.setMediaName("a; b=c]");
  EXPECT_THAT(media.toString(), HasSubstr("; media_name=a; b=c]; media_color='none'"));
  media.setMediaName("'none'");
  // A name spelled like the mark of an unassigned field gives the text of a default record. Equal
  // texts therefore do not prove equal records.
  EXPECT_EQ(media.toString(), MediaSettings().toString());

  TicketSettings ticket;
  ticket.setAgentVersion("");
  EXPECT_THAT(ticket.toString(), HasSubstr("; agent_version=; media='none'"));
}

TEST(RecordTextTest, FieldNamesAreThoseOfTheTable) {
  UncategorizedSettings misc;
  // The names in the text cannot be derived from the setters: setFontPtSize goes with
  // font_pt_Size, capital S included.
  misc.setCMYKSaturationIntentICCCompliant(true);
  misc.setFontPtSize(10);
  misc.setRotate180(ROTATE180_FALSE);
  const std::string text = misc.toString();
  EXPECT_THAT(text, HasSubstr("; CMYK_saturation_intent_ICC_compliant=1; "));
  EXPECT_THAT(text, HasSubstr("; font_pt_Size=10; "));
  EXPECT_THAT(text, HasSubstr("; rotate_180=ROTATE180_FALSE; "));
  EXPECT_THAT(UncategorizedSettings().toString(), HasSubstr("; rotate_180='none'; "));
}

TEST(RecordTextTest, NestedRecordsFollowInline) {
  EXPECT_THAT(TrayConfiguration().toString(),
              StartsWith("TrayConfiguration; tray_id=0; media=MediaSettings; media_type="));

  PageRangeSettings range;
  range.setMisc(UncategorizedSettings());
  EXPECT_THAT(range.toString(), HasSubstr("; misc=UncategorizedSettings; black_enhancement="));
  // misc is the last field of a range, so the text of the nested record also ends the outer one.
  EXPECT_THAT(range.toString(), EndsWith("; misc=" + UncategorizedSettings().toString()));

  TicketSettings ticket;
  ticket.setMisc(UncategorizedSettings());
  // Media is set after misc and still comes before it in the text, with the unassigned finishing
  // between them.
  ticket.setMedia(MediaSettings());
  EXPECT_THAT(ticket.toString(), HasSubstr("; misc=UncategorizedSettings; black_enhancement="));
  EXPECT_THAT(ticket.toString(),
              HasSubstr("; media=" + MediaSettings().toString() + "; finishing='none'; misc="));
}

TEST(RecordTextTest, SequencesInBrackets) {
  TicketSettings ticket;
  ticket.setTrayToMediaMapping({});
  EXPECT_THAT(ticket.toString(), EndsWith("; page_program='none'; tray_to_media_mapping=[]"));

  EXPECT_EQ(ToString(PagePrograms{}), "[]");
  EXPECT_EQ(ToString(TrayMappings{}), "[]");

  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  EXPECT_EQ(ToString(PagePrograms{body}), "[" + body.toString() + "]");

  PageRangeSettings insert;
  insert.setPageRangeType(SUBSETFLAG_INSERT);
  insert.setPageCount(2);
  // The first and last elements are equal, and both must be written out.
  const PagePrograms three{body, insert, body};
  const std::string expected =
      "[" + body.toString() + ", " + insert.toString() + ", " + body.toString() + "]";
  EXPECT_EQ(ToString(three), expected);
  // The empty mapping assigned at the start is still there, which is why one more field follows
  // the program's closing bracket.
  ticket.setPageProgram(three);
  EXPECT_THAT(ticket.toString(),
              EndsWith("; page_program=" + expected + "; tray_to_media_mapping=[]"));
}

TEST(RecordTextTest, PincodeIsMasked) {
  const std::string mask = PincodeMask();
  EXPECT_NE(mask, "'none'");
  UncategorizedSettings reference;
  reference.setPincode(1234);
  // Zero, one digit, a repeated digit, a negative value and both limits of int are covered.
  // Comparing whole texts also shows that the mask's length does not follow the number of digits.
  for (int pincode : {0, 7, 5555, -98765, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(pincode);
    UncategorizedSettings misc;
    misc.setPincode(pincode);
    // The same text whatever the value, and none of the value's digits in the mask.
    EXPECT_EQ(misc.toString(), reference.toString());
    EXPECT_TRUE(ShowsField(misc.toString(), "pincode", mask));
    for (char digit : std::to_string(pincode)) {
      // The sign is no digit, so the check passes over it.
      if (digit != '-') {
        EXPECT_EQ(mask.find(digit), std::string::npos) << digit;
      }
    }
  }
  // The loop checks its own values' digits, so those of the reference value are checked
  // separately.
  for (char digit : std::string("1234")) EXPECT_EQ(mask.find(digit), std::string::npos);

  TicketSettings ticket;
  UncategorizedSettings misc;
  // The mask has to hold when the record is rendered as part of a ticket, not just on its own.
  misc.setPincode(8642);
  ticket.setMisc(misc);
  EXPECT_TRUE(ShowsField(ticket.toString(), "pincode", mask));

  UncategorizedSettings unassigned;
  EXPECT_TRUE(ShowsField(unassigned.toString(), "pincode", "'none'"));
  // Clearing brings back 'none'; the mask must not outlast the value it stood for.
  unassigned.setPincode(42);
  unassigned.clearPincode();
  EXPECT_TRUE(ShowsField(unassigned.toString(), "pincode", "'none'"));
}

TEST(RecordTextTest, SiblingValuesThroughTheirOwnOperators) {
  pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  numbers.setPrefix("p-");
  std::ostringstream numbers_text;
  // The expected text comes from the operator itself, so this test pins that the record uses it,
  // not what it writes.
  numbers_text << numbers;

  UncategorizedSettings misc;
  misc.setPageNumbers(numbers);
  misc.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_PERCEPTUAL);
  // The value 9 has no name here, and the text then gives the type without its colorprefs scope.
  misc.setImageMoireReduction(static_cast<colorprefs::ImageMoireReduction>(9));
  const std::string text = misc.toString();
  EXPECT_TRUE(ShowsField(text, "page_numbers", numbers_text.str()));
  EXPECT_TRUE(ShowsField(text, "cmyk_rendering_intent", "RENDERINGINTENT_PERCEPTUAL"));
  EXPECT_TRUE(ShowsField(text, "image_moire_reduction", "unknown ImageMoireReduction"));
}

// The text is written into a buffer of about its expected length, a sibling value counted at a
// typical length; one far longer makes the buffer grow, and the text comes out whole.
TEST(RecordTextTest, ValuesFarLongerThanExpectedComeOutWhole) {
  pagemarks::PageNumberSettings numbers;
  numbers.setPrefix(std::string(100000, 'p'));
  std::ostringstream numbers_text;
  numbers_text << numbers;
  UncategorizedSettings misc;
  misc.setPageNumbers(numbers);
  // Zoom is the last field of the record, so finding it at the end of the text shows that writing
  // went on after the long value. In the compact text it follows page_numbers directly.
  misc.setZoom(7);
  PageRangeSettings range;
  range.setMisc(misc);

  const std::string text = range.toString();
  EXPECT_TRUE(ShowsField(text, "page_numbers", numbers_text.str()));
  EXPECT_THAT(text, EndsWith("; zoom=7"));
  const std::string compact = ToCompactString(range);
  EXPECT_THAT(compact, HasSubstr("; page_numbers=" + numbers_text.str() + "; zoom=7"));
}

TEST(RecordTextTest, UnnamedEnumerationValues) {
  MediaSettings media;
  // The unnamed values lie below zero, far above the names and, for the range type further down,
  // at 4, so a lookup that checks just one bound would not pass.
  media.setMediaFormat(static_cast<Format>(-1));
  media.setMediaType(static_cast<MediaType>(100000));
  EXPECT_TRUE(ShowsField(media.toString(), "media_format", "unknown Format"));
  EXPECT_TRUE(ShowsField(media.toString(), "media_type", "unknown MediaType"));
  PageRangeSettings range;
  range.setPageRangeType(static_cast<SubsetFlag>(4));
  EXPECT_THAT(range.toString(),
              StartsWith("PageRangeSettings; page_range_type=unknown SubsetFlag; "));
}

TEST(RecordTextTest, NumbersAsPlainDecimals) {
  MediaSettings media;
  media.setMediaWeight(-5);
  // INT_MIN has no positive counterpart in int, so a conversion that negates first would overflow
  // on it.
  media.setMediaPosition(INT_MIN);
  // A round million shows that neither digit grouping nor an exponent gets into the number.
  media.setMediaSizeWidth(1000000);
  const std::string text = media.toString();
  EXPECT_TRUE(ShowsField(text, "media_weight", "-5"));
  EXPECT_TRUE(ShowsField(text, "media_position", "-2147483648"));
  EXPECT_TRUE(ShowsField(text, "media_size_width", "1000000"));
}

TEST(RecordTextTest, SequenceStreamOperatorWritesEachElementThroughTheRecordOperator) {
  TrayConfiguration tray;
  // The values are ones that stream flags would change: with hex and uppercase 10 would read A,
  // and with boolalpha the assigned bool would read true.
  tray.setTrayId(10);
  MediaSettings media;
  media.setOriented(true);
  tray.setMedia(media);
  const TrayMappings trays{tray, TrayConfiguration()};
  // The opening bracket is left out here, so each expectation can put its own in front, padded or
  // not.
  const std::string elements = tray.toString() + ", " + TrayConfiguration().toString() + "]";

  // The caller's formatting reaches no value inside an element.
  std::ostringstream flagged;
  flagged << std::hex << std::boolalpha << std::showpos << std::uppercase << trays;
  EXPECT_EQ(flagged.str(), "[" + elements);

  // A field width belongs to the first insertion, the opening bracket.
  std::ostringstream padded;
  // The width of 4 turns "[" into "***[". That insertion resets the width to 0, so the elements
  // after it come out without padding.
  padded << std::setw(4) << std::setfill('*') << trays;
  EXPECT_EQ(padded.str(), "***[" + elements);

  std::ostringstream chained;
  EXPECT_EQ(&(chained << PagePrograms{}), &chained);
  EXPECT_EQ(&(chained << trays), &chained);
  EXPECT_EQ(chained.str(), "[][" + elements);
}

TEST(RecordTextTest, ToStringOfBrokersIsTheAddress) {
  const std::shared_ptr<InterfaceBrokers> brokers = MakeInterfaceBrokers();
  std::ostringstream address;
  // How a pointer prints depends on the standard library, so the expected text is streamed from
  // the same address instead of being spelled out.
  address << static_cast<const void*>(brokers.get());
  EXPECT_EQ(ToString(brokers), address.str());
  // The first object is still held while the second is made, so the two cannot share an address.
  EXPECT_NE(ToString(brokers), ToString(MakeInterfaceBrokers()));

  const std::shared_ptr<InterfaceBrokers> empty;
  std::ostringstream null_address;
  // The text of a null pointer varies between standard libraries too, so it is also taken from a
  // stream.
  null_address << static_cast<const void*>(nullptr);
  EXPECT_EQ(ToString(empty), null_address.str());
}

TEST(RecordTextTest, ToStringOfPrimitives) {
  EXPECT_EQ(ToString(true), "1");
  EXPECT_EQ(ToString(false), "0");
  // The value does not fit in 32 bits, so a detour through int would change its digits.
  EXPECT_EQ(ToString(-1234567890123LL), "-1234567890123");
  EXPECT_EQ(ToString(LLONG_MAX), "9223372036854775807");
}

template <class Record>
class RecordTextTypedTest : public ::testing::Test {};
TYPED_TEST_SUITE(RecordTextTypedTest, jobspeci_test::AllRecords, jobspeci_test::RecordTypeNames);

TYPED_TEST(RecordTextTypedTest, DefaultRecordListsEveryFieldInDeclaredOrder) {
  using Record = TypeParam;
  // With nothing assigned, the text is the bare list of names, so a missing, extra or misplaced
  // field shows on its own.
  EXPECT_EQ(Record().toString(), ReferenceText(Record()));
}

TYPED_TEST(RecordTextTypedTest, EachFieldAloneShowsItsValue) {
  using Record = TypeParam;
  for (const FieldCase<Record>& c : FieldCases<Record>()) {
    SCOPED_TRACE(c.field + ", " + c.description);
    // A fresh record for each case keeps an earlier value from staying assigned, so a value shown
    // under the wrong name stands out against the unassigned rest.
    Record record;
    c.assign(record);
    EXPECT_EQ(record.toString(), ReferenceText(record));
  }
}

TYPED_TEST(RecordTextTypedTest, EnumerationValuesWithoutNameShowTheirType) {
  using Record = TypeParam;
  for (const FieldCase<Record>& c : UnnamedCases<Record>()) {
    Record record;
    c.assign(record);
    // The expected "unknown" text is built from the table's type name, whereas ReferenceText would
    // get it from the enumeration's own operator. A record without enumeration fields has no cases
    // and passes.
    EXPECT_TRUE(ShowsField(record.toString(), c.field, c.description));
  }
}

TYPED_TEST(RecordTextTypedTest, FullAndRandomRecords) {
  using Record = TypeParam;
  EXPECT_EQ(FullRecord<Record>().toString(), ReferenceText(FullRecord<Record>()));
  // The fixed seed repeats the same sequence of draws on each run, and the index in the message
  // tells which record differed. The drawn texts can hold NUL bytes, which the std::string
  // comparison does not stop at.
  std::mt19937 random(5);
  for (int i = 0; i < 50; ++i) {
    const Record record = RandomRecord<Record>(random);
    EXPECT_EQ(record.toString(), ReferenceText(record)) << i;
  }
}

TYPED_TEST(RecordTextTypedTest, ToStringAndStreamOperatorGiveTheSameText) {
  using Record = TypeParam;
  const Record record = FullRecord<Record>();
  const std::string text = record.toString();
  EXPECT_EQ(ToString(record), text);
  std::ostringstream os;
  // Comparing addresses shows that the operator returns the very stream it was given, which
  // chained insertions rely on.
  EXPECT_EQ(&(os << record), &os);
  EXPECT_EQ(os.str(), text);
}

TYPED_TEST(RecordTextTypedTest, StreamOperatorInsertsTheTextAsOneString) {
  using Record = TypeParam;
  const Record record = FullRecord<Record>();
  const std::string text = record.toString();

  std::ostringstream padded;
  // A width of three more than the text's length leaves three fill characters in front of the
  // whole. Written in pieces, the width would be spent on the first piece and the padding would
  // differ. The bar comes out unpadded because the width is used up by then.
  padded << std::setw(static_cast<int>(text.size()) + 3) << std::setfill('#') << record << '|';
  EXPECT_EQ(padded.str(), "###" + text + "|");

  std::ostringstream left;
  // No fill is set here, so the two places left over on the right are filled with the default
  // space.
  left << std::left << std::setw(static_cast<int>(text.size()) + 2) << record << '|';
  EXPECT_EQ(left.str(), text + "  |");

  std::ostringstream flagged;
  flagged << std::hex << std::boolalpha << std::showpos << std::uppercase << record;
  EXPECT_EQ(flagged.str(), text);

  std::ostringstream failed;
  // A stream that has already failed takes no output, just as with the insertion of a plain
  // string.
  failed.setstate(std::ios::failbit);
  failed << record;
  EXPECT_THAT(failed.str(), IsEmpty());
}

TYPED_TEST(RecordTextTypedTest, RenderingReportsNothing) {
  using Record = TypeParam;
  // Built before the capture opens, so for this record only the rendering is watched.
  const Record full = FullRecord<Record>();
  diaglib::ScopedCapture capture;
  std::ostringstream os;
  os << Record() << full << ToString(Record()) << Record().toString() << full.toString();
  // The inner braces make one default tray, not an empty sequence, so an element with unassigned
  // fields is rendered here too.
  os << PagePrograms{PageRangeSettings(), FullRecord<PageRangeSettings>()} << TrayMappings{{}};
  EXPECT_THAT(capture.reports(), IsEmpty());
}

}  // namespace
}  // namespace text_test

// The JSON form of the records: the shape of the JSON, the forms of texts, enumerations and the
// sibling libraries' values, the masked pincode, lossless round trips of random records, and
// every strict-reading error with the path it names.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "diaglib/diaglib.h"
#include "jobspeci/json.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

// Options under which the pincode is written as its number. The round-trip tests need them,
// because the default writes a mask that the reader refuses.
JsonOptions Revealed() {
  JsonOptions options;
  options.reveal_pincode = true;
  return options;
}

// --- The form ---------------------------------------------------------------------------------

TEST(JsonForm, FieldsByNameInDeclaredOrderAbsentOnesLeftOut) {
  // The setters run in another order than the expected JSON shows: destination is set first but is
  // written after job_name and run_length. The order therefore comes from the record, not from the
  // calls.
  TicketSettings ticket;
  ticket.setDestination(DESTINATION_IP);
  ticket.setJobName("Annual report");
  ticket.setRunLength(-250);
  MediaSettings media;
  // An assigned false still counts as present, so it has to appear in the JSON; what leaves a
  // field out is that it was not assigned, not that its value is false or zero.
  media.setOriented(false);
  ticket.setMedia(media);
  PageRangeSettings range;
  // The range's type is left unset on purpose. It is a required field, so the JSON still holds it
  // with its default, SUBSETFLAG_NONE.
  range.setPageRangeStart(1);
  ticket.setPageProgram({range});
  // An empty sequence that was assigned is written as [], which keeps it apart from one that was
  // not assigned and is left out.
  ticket.setTrayToMediaMapping({});
  EXPECT_EQ(ToJson(ticket),
            R"({"job_name":"Annual report","run_length":-250,"destination":"DESTINATION_IP",)"
            R"("media":{"oriented":false},"page_program":[{"page_range_type":"SUBSETFLAG_NONE",)"
            R"("page_range_start":1}],"tray_to_media_mapping":[]})");
  EXPECT_EQ(ToJson(TicketSettings()), "{}");
  EXPECT_EQ(ToJson(TrayConfiguration()), R"({"tray_id":0,"media":{}})") << "required fields stay";
  EXPECT_EQ(ToJson(std::vector<TrayConfiguration>{TrayConfiguration(2, MediaSettings())}),
            R"([{"tray_id":2,"media":{}}])");
}

// The indented form puts a newline after the opening brace and a space after the colon, and ends
// at the closing brace without a newline.
TEST(JsonForm, IndentsOnRequest) {
  MediaSettings media;
  media.setMediaWeight(80);
  JsonOptions options;
  options.indent = 2;
  EXPECT_EQ(ToJson(media, options), "{\n  \"media_weight\": 80\n}");
}

// One text in both forms: text holds the raw bytes set as media_name, json the exact JSON of a
// record with that field alone. The name becomes the suffix of the test's name, so it has to be
// unique and made of letters and digits.
struct TextCase {
  std::string name;
  std::string text;
  std::string json;
};

class JsonText : public testing::TestWithParam<TextCase> {};
// The text with a NUL needs the s suffix, since a plain literal would end at the NUL when made
// into a std::string. DEL is written as it is, while the bytes below 0x20 are escaped. One bad
// byte puts the whole text in base64: "ab\xc3" becomes YWLD, the valid "ab" included. For the
// single byte 0xFF the bits are 111111 and 11 filled up with 0000, 63 and 48, which gives "/w==".
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonText,
    testing::Values(TextCase{"Ascii", "Plain; =]'", R"({"media_name":"Plain; =]'"})"},
                    TextCase{"Empty", "", R"({"media_name":""})"},
                    TextCase{"Utf8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8",
                             "{\"media_name\":\"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8\"}"},
                    TextCase{"NulIsValidUtf8", "a\0b"s, R"({"media_name":"a\u0000b"})"},
                    TextCase{"Escapes", "\"\\/\b\f\n\r\t\x01\x1f\x7f",
                             R"({"media_name":"\"\\/\b\f\n\r\t\u0001\u001f)"
                             "\x7f"
                             R"("})"},
                    TextCase{"StrayByte", "\xff", R"({"media_name":{"base64":"/w=="}})"},
                    TextCase{"CutSequence", "ab\xc3", R"({"media_name":{"base64":"YWLD"}})"},
                    TextCase{"Overlong", "\xc0\xaf", R"({"media_name":{"base64":"wK8="}})"},
                    TextCase{"Surrogate", "\xed\xa0\x80", R"({"media_name":{"base64":"7aCA"}})"},
                    TextCase{"PastTheLastCode", "\xf4\x90\x80\x80",
                             R"({"media_name":{"base64":"9JCAgA=="}})"}),
    [](const testing::TestParamInfo<TextCase>& param_info) { return param_info.param.name; });

// Checks both directions against the same literal, so that a fault made alike by the writer and
// the reader cannot cancel out, as it could in a plain round trip.
TEST_P(JsonText, IsAStringWhenUtf8AndItsBytesInBase64Otherwise) {
  MediaSettings media;
  media.setMediaName(GetParam().text);
  EXPECT_EQ(ToJson(media), GetParam().json);
  EXPECT_EQ(FromJson<MediaSettings>(GetParam().json).getMediaName(), GetParam().text);
}

// Values without an enumerator are made by casts. They have to survive as bare numbers, negative
// ones included, because a name cannot stand for them and dropping them would lose data.
TEST(JsonForm, EnumerationsByNameAndByNumberWhenUnnamed) {
  UncategorizedSettings misc;
  misc.setColorMode(COLORMODE_MONOCHROME);
  misc.setPlexity(static_cast<Plexity>(7));
  misc.setRotation(static_cast<Rotation>(-1));
  misc.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_SATURATION);
  misc.setRgbRenderingIntent(static_cast<colorprefs::RenderingIntent>(40));
  const std::string json = ToJson(misc);
  EXPECT_EQ(json, R"({"cmyk_rendering_intent":"RENDERINGINTENT_SATURATION","color_mode":)"
                  R"("COLORMODE_MONOCHROME","plexity":7,"rgb_rendering_intent":40,"rotation":-1})");
  // Reading gives back the unnamed values 7, 40 and -1 too, so the reader takes numbers that match
  // no enumerator.
  EXPECT_EQ(FromJson<UncategorizedSettings>(json), misc);
  // Numbers are read for named values too.
  EXPECT_EQ(FromJson<UncategorizedSettings>(R"({"color_mode":1})").getColorMode(),
            COLORMODE_MONOCHROME);
}

// The prefix follows the same rule as the records' own texts. Its bytes 0x70 0xFF are not UTF-8,
// so it is written in base64: the bits 011100 001111 111100 are 28, 15 and 60, which gives "cP8=".
TEST(JsonForm, PageNumberSettingsAsAnObject) {
  UncategorizedSettings misc;
  pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  numbers.setPrefix("p\xff");
  misc.setPageNumbers(numbers);
  const std::string json = ToJson(misc);
  EXPECT_EQ(json,
            R"({"page_numbers":{"enabled":true,"first_number":3,"prefix":{"base64":"cP8="}}})");
  EXPECT_EQ(FromJson<UncategorizedSettings>(json), misc);
}

// The mask is a string where the reader wants an integer, so JSON written with the default options
// does not read back once a pincode is set. The reader has a message of its own for this instead
// of the general one about types.
TEST(JsonForm, PincodeIsMaskedUnlessRevealed) {
  UncategorizedSettings misc;
  misc.setPincode(4711);
  EXPECT_EQ(ToJson(misc), R"({"pincode":"****"})");
  EXPECT_EQ(ToJson(misc, Revealed()), R"({"pincode":4711})");
  EXPECT_EQ(FromJson<UncategorizedSettings>(ToJson(misc, Revealed())), misc);
  try {
    FromJson<UncategorizedSettings>(ToJson(misc));
    // Reached only if FromJson returned. Without this line the test would pass when nothing is
    // thrown, since the checks stand in the handler.
    ADD_FAILURE() << "a masked pincode was read";
  } catch (const JsonError& error) {
    // The record is itself the top level here, so the path is the bare field name; inside a ticket
    // it would be misc.pincode.
    EXPECT_EQ(error.path(), "pincode");
    EXPECT_THAT(error.problem(), HasSubstr("masked"));
  }
}

// Using the record after the move is the point of the test: writing it must give a valid, empty
// object and one report.
TEST(JsonForm, MovedFromRecordIsReportedAndWrittenAsADefaultOne) {
  MediaSettings moved = FullRecord<MediaSettings>();
  const MediaSettings taker = std::move(moved);
  // The capture is opened after the move, so the one report counted below comes from ToJson and
  // not from moving the record.
  diaglib::ScopedCapture capture;
  EXPECT_EQ(ToJson(moved), "{}");
  EXPECT_EQ(capture.reports().size(), 1u);
}

// --- Round trips ------------------------------------------------------------------------------

template <class Value>
class JsonRoundTrip : public testing::Test {};
// Instantiates the typed tests below for the types in AllRecordsAndSequences, so a type added to
// that list gets all of these tests without a change here.
TYPED_TEST_SUITE(JsonRoundTrip, AllRecordsAndSequences, RecordTypeNames);

// Random records hold texts with NUL, 0x80 and 0xFF bytes and enumeration values with and
// without names: every one comes back equal, and its JSON comes back the same text.
TYPED_TEST(JsonRoundTrip, EveryValueComesBackEqualAndEveryJsonTheSame) {
  // A fixed seed makes the generator give the same numbers in each run, so a value that fails
  // comes up again when the test is repeated.
  std::mt19937 random(20261223);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 100; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    // The pincode has to be revealed: a random record that holds one would otherwise be written
    // with the mask, and FromJson would throw.
    const std::string json = ToJson(value, Revealed());
    const TypeParam back = FromJson<TypeParam>(json);
    // The comparison is made inside ASSERT_TRUE so that a failure shows the JSON, which is enough
    // to repeat the case, and not a dump of two records.
    ASSERT_TRUE(back == value) << json;
    // Writing the value again is a second check: it would show a difference in the text, such as a
    // field turning from absent to assigned, even if the records' equality passed over it.
    ASSERT_EQ(ToJson(back, Revealed()), json);
  }
  // One more random value, drawn from where the loop left the generator, to show that the newlines
  // and spaces of the indented form are read as well.
  const TypeParam full = RandomValue<TypeParam>(random);
  JsonOptions indented = Revealed();
  indented.indent = 4;
  EXPECT_TRUE(FromJson<TypeParam>(ToJson(full, indented)) == full);
  // Neither writing nor reading may report anything to diaglib for ordinary values.
  EXPECT_TRUE(capture.reports().empty());
}

// The writer writes what nlohmann/json's dump writes of the same JSON, byte for byte, compact
// and at every indentation: texts escaped alike, every newline and space where dump puts it.
TYPED_TEST(JsonRoundTrip, IsWrittenAsNlohmannJsonDumpsIt) {
  // Forty values, two pincode settings and four indentations make 320 texts for each type. The
  // indentation -1 is the compact form, while 0 still puts newlines in but no spaces before the
  // fields.
  std::mt19937 random(20260117);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 40; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    for (const bool reveal : {false, true}) {
      for (const int indent : {-1, 0, 1, 4}) {
        JsonOptions options;
        options.reveal_pincode = reveal;
        options.indent = indent;
        const std::string json = ToJson(value, options);
        // ordered_json is needed because it keeps the keys in the order of the text; plain
        // nlohmann::json sorts them, and the dump would differ for that reason alone. Parsing also
        // proves that the masked form is valid JSON, though FromJson does not take it.
        ASSERT_EQ(json, nlohmann::ordered_json::parse(json).dump(indent));
      }
    }
  }
  EXPECT_TRUE(capture.reports().empty());
}

// The writer counts the text's length before it writes it, and makes a text of exactly that: no
// room is left unused, and none was added by growing it.
TYPED_TEST(JsonRoundTrip, IsWrittenIntoRoomOfItsLength) {
  // The capacity the standard library gives a string made at this length in one step. It can be
  // above the length, as for a short text held inside the string object, so comparing the capacity
  // with size() directly would fail for reasons that have nothing to do with the writer.
  const auto room_of_length = [](std::size_t length) {
    return std::string(length, ' ').capacity();
  };
  std::mt19937 random(20270101);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 40; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    for (const bool reveal : {false, true}) {
      for (const int indent : {-1, 0, 3}) {
        JsonOptions options;
        options.reveal_pincode = reveal;
        options.indent = indent;
        const std::string json = ToJson(value, options);
        // Holds if the text was given its length at once. Growing it bit by bit would usually
        // leave a larger capacity, and a count that is too high or too low would show here in the
        // same way.
        ASSERT_EQ(json.capacity(), room_of_length(json.size())) << json;
      }
    }
  }
  EXPECT_TRUE(capture.reports().empty());
}

// --- Strict reading ---------------------------------------------------------------------------

struct ErrorCase {
  // A JSON text that FromJson<TicketSettings> has to refuse. An empty path means that the error
  // belongs to the text as a whole or to its top-level value.
  std::string name;
  std::string json;
  std::string path;     // of the offending field
  std::string problem;  // a part of what is said about it
};

// GoogleTest finds this overload through the namespace of ErrorCase and uses it to show the
// parameter. It prints the name alone, since the JSON of one case is longer than 64 MiB.
void PrintTo(const ErrorCase& error_case, std::ostream* os) { *os << error_case.name; }

// The path of the innermost of `depth` arrays nested in page_program.
std::string NestedPath(int depth) {
  // The path starts at the outermost array, so NestedPath(2), "page_program[0][0]", names an array
  // two levels inside page_program.
  std::string path = "page_program";
  for (int i = 0; i < depth; ++i) path += "[0]";
  return path;
}

class JsonReadError : public testing::TestWithParam<ErrorCase> {};

// The problem is matched in part here, so that a change of wording outside the quoted part does
// not break these cases; JsonHostileInput compares whole messages.
TEST_P(JsonReadError, NamesThePathOfTheOffendingField) {
  try {
    FromJson<TicketSettings>(GetParam().json);
    ADD_FAILURE() << "read without an error";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), GetParam().path);
    EXPECT_THAT(error.problem(), HasSubstr(GetParam().problem));
    // what() is put together from the other two: "path: problem", or the problem alone when the
    // path is empty, so that no message starts with a stray colon.
    EXPECT_EQ(std::string(error.what()),
              error.path().empty() ? error.problem() : error.path() + ": " + error.problem());
  }
}

// Arrays one inside the other, the innermost empty: Nested(3) is "[[[]]]". As the value of a field
// it lies inside the ticket's object, which takes up one level itself.
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// In TooDeep the ticket's object is level 1 and page_program level 2, so 31 steps of "[0]" lead to
// level 33, the first one refused. In Base64WithStrayBits the x stands for 110001, whose last four
// bits belong to no byte and must be zero; the canonical text for that byte is "/w==". In
// NumberPastADoubleInAnElement the first element lacks its required page_range_type, yet the
// number is what gets reported: one that a double cannot hold comes before faults of the content.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadError,
    testing::Values(
        ErrorCase{"UnknownField", R"({"job_nam":"x"})", "job_nam", "no field of that name"},
        ErrorCase{"UnknownNestedField", R"({"media":{"weight":80}})", "media.weight",
                  "no field of that name in MediaSettings"},
        ErrorCase{"TextExpected", R"({"job_name":5})", "job_name", "expected a text"},
        ErrorCase{"IntegerExpected",
                  R"({"page_program":[{"page_range_type":"SUBSETFLAG_BODY"},)"
                  R"({"page_range_type":"SUBSETFLAG_BODY","media":{"media_weight":"80"}}]})",
                  "page_program[1].media.media_weight", "expected an integer"},
        ErrorCase{"FractionIsNoInteger", R"({"run_length":1.5})", "run_length",
                  "expected an integer"},
        ErrorCase{"PastInt32", R"({"run_length":2147483648})", "run_length",
                  "does not fit in 32 bits"},
        ErrorCase{"BelowInt32", R"({"run_length":-2147483649})", "run_length",
                  "does not fit in 32 bits"},
        ErrorCase{"PastInt64", R"({"run_length":99999999999999999999})", "run_length",
                  "the integer 99999999999999999999 does not fit in 32 bits"},
        ErrorCase{"BoolExpected", R"({"media":{"oriented":1}})", "media.oriented",
                  "expected true or false"},
        ErrorCase{"NoSuchEnumerator", R"({"destination":"DESTINATION_MARS"})", "destination",
                  "no enumerator named \"DESTINATION_MARS\""},
        ErrorCase{"EnumeratorOfAnotherType", R"({"destination":"PLEXITY_DUPLEX"})", "destination",
                  "no enumerator named"},
        ErrorCase{"NoSuchSiblingEnumerator", R"({"misc":{"cmyk_rendering_intent":"VIVID"}})",
                  "misc.cmyk_rendering_intent", "no enumerator named \"VIVID\""},
        ErrorCase{"MissingRequiredField", R"({"page_program":[{"page_range_start":1}]})",
                  "page_program[0].page_range_type", "missing, and required"},
        ErrorCase{"MissingRequiredRecord", R"({"tray_to_media_mapping":[{"tray_id":1}]})",
                  "tray_to_media_mapping[0].media", "missing, and required"},
        ErrorCase{"MissingPageNumberMember",
                  R"({"misc":{"page_numbers":{"enabled":true,"first_number":1}}})",
                  "misc.page_numbers.prefix", "missing, and required"},
        ErrorCase{"UnknownPageNumberMember",
                  R"({"misc":{"page_numbers":{"enabled":true,"first_number":1,"prefix":"",)"
                  R"("suffix":""}}})",
                  "misc.page_numbers.suffix", "no field of that name in PageNumberSettings"},
        ErrorCase{"MaskedPincode", R"({"misc":{"pincode":"****"}})", "misc.pincode", "masked"},
        ErrorCase{"ObjectExpected", R"({"media":[]})", "media", "expected an object"},
        ErrorCase{"ArrayExpected", R"({"page_program":{}})", "page_program", "expected an array"},
        ErrorCase{"NullIsNoRequiredValue", R"({"page_program":[{"page_range_type":null}]})",
                  "page_program[0].page_range_type", "not null"},
        ErrorCase{"NullIsNoElement", R"({"page_program":[null]})", "page_program[0]",
                  "expected an object, not null"},
        ErrorCase{"NullIsNoPageNumberMember",
                  R"({"misc":{"page_numbers":{"enabled":null,"first_number":1,"prefix":""}}})",
                  "misc.page_numbers.enabled", "not null"},
        ErrorCase{"NullGivenTwice", R"({"job_name":null,"job_name":"x"})", "job_name",
                  "given twice"},
        ErrorCase{"NotBase64", R"({"job_name":{"base64":"*"}})", "job_name.base64",
                  "not canonical base64"},
        ErrorCase{"Base64WithStrayBits", R"({"job_name":{"base64":"/x=="}})", "job_name.base64",
                  "not canonical base64"},
        ErrorCase{"TextObjectWithMore", R"({"job_name":{"base64":"","more":1}})", "job_name",
                  "expected a text"},
        ErrorCase{"TextObjectEmpty", R"({"job_name":{}})", "job_name", "expected a text"},
        ErrorCase{"Base64NotAString", R"({"job_name":{"base64":[1]}})", "job_name.base64",
                  "expected a base64 string, not an array"},
        ErrorCase{"PageNumbersNotAnObject", R"({"misc":{"page_numbers":[]}})", "misc.page_numbers",
                  "expected an object, not an array"},
        ErrorCase{"ElementNotAnObject", R"({"page_program":[{"page_range_type":0},7]})",
                  "page_program[1]", "expected an object, not a number"},
        ErrorCase{"FieldGivenTwice", R"({"media":{"media_weight":1,"media_weight":2}})",
                  "media.media_weight", "given twice"},
        ErrorCase{"TopLevelNotAnObject", R"([])", "", "expected an object"},
        ErrorCase{"Malformed", R"({"job_name":"x",})", "", "not JSON"},
        ErrorCase{"Empty", "", "", "not JSON"},
        ErrorCase{"NumberPastADouble", R"({"run_length":1e999})", "run_length",
                  "the number 1e999 is out of range"},
        ErrorCase{"NumberPastADoubleInAnElement", R"({"page_program":[{},-1e999]})",
                  "page_program[1]", "the number -1e999 is out of range"},
        ErrorCase{"TrailingText", R"({} {})", "", "not JSON"},
        // The container past the limit is the one named: the 33rd, inside 32.
        ErrorCase{"TooDeep", "{\"page_program\":" + Nested(40) + "}", NestedPath(kJsonMaxDepth - 1),
                  "nested deeper than 32 levels"},
        ErrorCase{"TooLong", std::string(kJsonMaxBytes + 1, ' '), "", "longer than 64 MiB"}),
    [](const testing::TestParamInfo<ErrorCase>& param_info) { return param_info.param.name; });

// null reads as an optional field left unassigned, at every depth and of every kind.
TEST(JsonStrictReading, NullIsAnOptionalFieldLeftUnassigned) {
  // The expected ticket still has misc, as a record with nothing assigned: an object whose fields
  // are all null is present itself, whereas "media":null leaves the whole record out.
  EXPECT_EQ(FromJson<TicketSettings>(
                R"({"job_name":null,"media":null,"page_program":null,"run_length":null,)"
                R"("misc":{"page_numbers":null,"cmyk_rendering_intent":null,"pincode":null}})"),
            FromJson<TicketSettings>(R"({"misc":{}})"));
  EXPECT_FALSE(FromJson<MediaSettings>(R"({"media_weight":null})").hasMediaWeight());
}

// --- Hostile input: the whole input is JSON, messages show what they quote ---------------------

// An object of `count` keys that name no field of MediaSettings, as the media of a ticket; with
// its first key given again at the end when `repeat_first`.
std::string ManyKeys(int count, bool repeat_first) {
  // ManyKeys(2, true) is {"media":{"k0":0,"k1":0,"k0":0}}. The loop ends each key with a comma, so
  // one more key has to follow without it or the text would not be JSON.
  std::string json = R"({"media":{)";
  for (int i = 0; i < count; ++i) json += "\"k" + std::to_string(i) + "\":0,";
  json += repeat_first ? R"("k0":0}})" : R"("last":0}})";
  return json;
}

// Like ErrorCase, but problem is compared in full, because these cases are about exactly what a
// message quotes, escapes and cuts short.
struct HostileCase {
  std::string name;
  std::string json;
  std::string path;
  std::string problem;  // the whole of it
};

// Prints the name alone, as the texts hold NUL and control bytes and some of them are over 100000
// bytes long.
void PrintTo(const HostileCase& hostile_case, std::ostream* os) { *os << hostile_case.name; }

class JsonHostileInput : public testing::TestWithParam<HostileCase> {};

// The cases also fix which error wins. A fault of the JSON, such as bad syntax, a NUL byte or a
// key given twice, is reported even when an unknown field or a wrong type stands before it in the
// text. Among faults of the content the first one met is reported.
TEST_P(JsonHostileInput, IsRefusedWithWhereAndWhat) {
  try {
    FromJson<TicketSettings>(GetParam().json);
    ADD_FAILURE() << "read without an error";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), GetParam().path);
    EXPECT_EQ(error.problem(), GetParam().problem);
    // Read as a C string, as a terminal or a log shows it, the message is whole.
    const std::size_t whole = error.path().empty()
                                  ? error.problem().size()
                                  : error.path().size() + 2 + error.problem().size();
    // strlen stops at the first NUL, so the lengths agree only if what() holds none. The 2 is for
    // the ": " between path and problem.
    EXPECT_EQ(std::strlen(error.what()), whole);
  }
}

// Offsets count bytes from zero: {"job_name":"x"} takes up 0 to 15, so the NUL after it is at 16.
// The s suffix keeps such bytes in the string. Some literals are split after \x9b because the
// escape would otherwise take in the digit 2 that follows. In ThirtyThreeLevels, substr(12) drops
// "page_program" and leaves the 31 steps of "[0]" to put after job_name. Quoted texts are cut
// after 40 bytes and followed by their full length, as in 100000 digits and "e999" making 100004
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonHostileInput,
    testing::Values(
        // A NUL byte anywhere is no JSON, and neither is anything but white space after it.
        HostileCase{"NulAfterTheValue", "{\"job_name\":\"x\"}\0{\"job_name\":\"y\"} not JSON \xff"s,
                    "", "not JSON: a NUL byte at offset 16"},
        HostileCase{"NulInAString", "{\"job_name\":\"a\0b\"}"s, "",
                    "not JSON: a NUL byte at offset 14"},
        HostileCase{"NulBetweenTokens", "{\"job_name\":\0\"x\"}"s, "",
                    "not JSON: a NUL byte at offset 12"},
        HostileCase{"NulAfterANumber", "{\"run_length\":1\0}"s, "",
                    "not JSON: a NUL byte at offset 15"},
        HostileCase{"NulFirst", "\0{}"s, "", "not JSON: a NUL byte at offset 0"},
        HostileCase{"NulAfterAContentError", "{\"job_nam\":1}  \0"s, "",
                    "not JSON: a NUL byte at offset 15"},
        HostileCase{"TextAfterTheValue", "{} x", "", "not JSON: text after the value, at offset 3"},
        HostileCase{"SecondValue", "{}\n\t{}", "", "not JSON: text after the value, at offset 4"},
        HostileCase{"TextAfterANumber", "5x", "", "not JSON: text after the value, at offset 1"},
        HostileCase{"ANumberAlone", "5 ", "", "expected an object, not a number"},
        // Keys and texts with NUL, control or non-ASCII bytes are shown escaped, every byte
        // outside printable ASCII as \xHH.
        HostileCase{"NulInAKey", R"({"media":{"media_weight\u0000x":1}})",
                    "media.media_weight\\x00x",
                    "no field of that name in MediaSettings; did you mean media_weight?"},
        HostileCase{"ControlBytesInAKey", R"({"job\u0001\u007f\n\\":1})", R"(job\x01\x7f\n\\)",
                    "no field of that name in TicketSettings"},
        HostileCase{"C1ControlInAKey",
                    "{\"job\xc2\x9b"
                    "2J\":1}",
                    R"(job\xc2\x9b2J)", "no field of that name in TicketSettings"},
        HostileCase{"NulInAnEnumeratorName", R"({"destination":"DESTINATION_IP\u0000\""})",
                    "destination",
                    R"(no enumerator named "DESTINATION_IP\x00\""; did you mean DESTINATION_IP?)"},
        HostileCase{"C1ControlInAnEnumeratorName",
                    "{\"destination\":\"\xc2\x9b"
                    "2J\"}",
                    "destination", R"(no enumerator named "\xc2\x9b2J")"},
        // What the parser read last, which its own messages quote, is escaped too: DEL, a C1
        // control, bytes that are no UTF-8, a byte-order mark.
        HostileCase{"DeleteInALiteral", "{\"job_name\":tr\x7f}", "",
                    "not JSON: parse error at line 1, column 15: syntax error while parsing value "
                    "- invalid literal; last read: \"\\\"job_name\\\":tr\\x7f\""},
        HostileCase{"C1ControlInALiteral", "{\"job_name\":n\xc2\x9b}", "",
                    "not JSON: parse error at line 1, column 14: syntax error while parsing value "
                    "- invalid literal; last read: \"\\\"job_name\\\":n\\xc2\""},
        HostileCase{"NoUtf8InAString", "{\"job_name\":\"a\xff\"}", "",
                    "not JSON: parse error at line 1, column 15: syntax error while parsing value "
                    "- invalid string: ill-formed UTF-8 byte; last read: \"\\\"a\\xff\""},
        HostileCase{"ByteOrderMarkInAValue", "{\"job_name\":\xef\xbb\xbf\"x\"}", "",
                    "not JSON: parse error at line 1, column 13: syntax error while parsing value "
                    "- invalid literal; last read: \"\\\"job_name\\\":\\xef\""},
        // A long number is quoted in part, with its length.
        HostileCase{
            "LongInteger", "{\"media\":{\"media_weight\":" + std::string(300, '7') + "}}",
            "media.media_weight",
            "the integer " + std::string(40, '7') + "... (300 bytes) does not fit in 32 bits"},
        HostileCase{"LongNumberPastADouble",
                    "{\"media\":{\"media_weight\":" + std::string(100000, '7') + "e999}}",
                    "media.media_weight",
                    "the number " + std::string(40, '7') + "... (100004 bytes) is out of range"},
        HostileCase{"LongKey", "{\"" + std::string(100000, 'k') + "\":1}",
                    std::string(40, 'k') + "... (100000 bytes)",
                    "no field of that name in TicketSettings"},
        HostileCase{"LongEnumeratorName", "{\"destination\":\"" + std::string(100000, 'D') + "\"}",
                    "destination",
                    "no enumerator named \"" + std::string(40, 'D') + "\"... (100000 bytes)"},
        // 32 levels are read, 33 are not.
        HostileCase{"ThirtyTwoLevels", "{\"job_name\":" + Nested(kJsonMaxDepth - 1) + "}",
                    "job_name", "expected a text (a string, or {\"base64\": ...}), not an array"},
        HostileCase{"ThirtyThreeLevels", "{\"job_name\":" + Nested(kJsonMaxDepth) + "}",
                    "job_name" + NestedPath(kJsonMaxDepth - 1).substr(12),
                    "nested deeper than 32 levels"},
        // An integer is one however many digits it has (that a double can hold).
        HostileCase{"ThirtyDigitInteger", R"({"run_length":123456789012345678901234567890})",
                    "run_length",
                    "the integer 123456789012345678901234567890 does not fit in 32 bits"},
        HostileCase{"NegativeThirtyDigitInteger",
                    R"({"run_length":-123456789012345678901234567890})", "run_length",
                    "the integer -123456789012345678901234567890 does not fit in 32 bits"},
        HostileCase{"ThirtyDigitEnumerator", R"({"destination":123456789012345678901234567890})",
                    "destination",
                    "the integer 123456789012345678901234567890 does not fit in 32 bits"},
        HostileCase{"ThirtyDigitText", R"({"job_name":123456789012345678901234567890})", "job_name",
                    "expected a text (a string, or {\"base64\": ...}), not a number"},
        HostileCase{"TextAfterANumberAtTheEnd", "00", "",
                    "not JSON: text after the value, at offset 1"},
        // A key given twice, at every depth and in every kind of object.
        HostileCase{"GivenTwiceAtTheTop", R"({"job_name":"a","job_name":"b"})", "job_name",
                    "given twice"},
        HostileCase{"GivenTwiceInAnElement",
                    R"({"page_program":[{"page_range_type":0},)"
                    R"({"page_range_type":0,"media":{},"page_range_type":1}]})",
                    "page_program[1].page_range_type", "given twice"},
        HostileCase{"GivenTwiceInPageNumbers",
                    R"({"misc":{"page_numbers":{"enabled":true,"enabled":true}}})",
                    "misc.page_numbers.enabled", "given twice"},
        HostileCase{"GivenTwiceInAText", R"({"job_name":{"base64":"","base64":""}})",
                    "job_name.base64", "given twice"},
        HostileCase{"UnknownFieldGivenTwice", R"({"media":{"weight":1,"weight":2}})",
                    "media.weight", "given twice"},
        // A fault of the JSON comes before any of its content, as when the whole text was
        // parsed before it was read; of the content's faults, the first in the text.
        HostileCase{"GivenTwiceInsideAnUnknownField", R"({"jobname":{"a":[{"b":1,"b":2}]}})",
                    "jobname.a[0].b", "given twice"},
        HostileCase{"GivenTwiceAfterAnUnknownField",
                    R"({"media":{"weight":1,"media_weight":1,"media_weight":2}})",
                    "media.media_weight", "given twice"},
        HostileCase{"MalformedAfterAContentError", R"({"job_nam":"x","run_length":})", "",
                    "not JSON: parse error at line 1, column 29: syntax error while parsing value "
                    "- unexpected '}'; expected '[', '{', or a literal"},
        HostileCase{"FirstContentErrorWins", R"({"run_length":"x","job_nam":1})", "run_length",
                    "expected an integer, not a string"},
        HostileCase{"MissingRequiredBeforeALaterError",
                    R"({"tray_to_media_mapping":[{"tray_id":1},{"tray_id":"2"}]})",
                    "tray_to_media_mapping[0].media", "missing, and required"},
        // Many keys: each looked up once, a repeated one found among them all.
        // A misspelt name is told the nearest names; one near to none is told none.
        HostileCase{"MisspeltField", R"({"media":{"media_wieght":80}})", "media.media_wieght",
                    "no field of that name in MediaSettings; did you mean media_weight?"},
        HostileCase{"FieldNearToNone", R"({"media":{"zzzz":80}})", "media.zzzz",
                    "no field of that name in MediaSettings"},
        HostileCase{"MisspeltPageNumberMember",
                    R"({"misc":{"page_numbers":{"enabled":true,"first_number":1,"prefx":""}}})",
                    "misc.page_numbers.prefx",
                    "no field of that name in PageNumberSettings; did you mean prefix?"},
        HostileCase{"MisspeltEnumerator", R"({"media":{"media_type":"MEDIATYPE_PLIAN"}})",
                    "media.media_type",
                    R"(no enumerator named "MEDIATYPE_PLIAN"; did you mean MEDIATYPE_PLAIN?)"},
        HostileCase{"EnumeratorWithoutItsPrefix", R"({"misc":{"plexity":"DUPLEX"}})",
                    "misc.plexity",
                    R"(no enumerator named "DUPLEX"; did you mean PLEXITY_DUPLEX?)"},
        HostileCase{"EnumeratorInLowerCaseWithoutItsPrefix", R"({"misc":{"plexity":"duplex"}})",
                    "misc.plexity",
                    R"(no enumerator named "duplex"; did you mean PLEXITY_DUPLEX?)"},
        HostileCase{"EnumeratorOfAnotherTypeWithoutItsPrefix", R"({"destination":"DUPLEX"})",
                    "destination", R"(no enumerator named "DUPLEX")"},
        HostileCase{"EnumeratorNearToNone", R"({"misc":{"plexity":"zzzz"}})", "misc.plexity",
                    R"(no enumerator named "zzzz")"},
        HostileCase{"ManyUnknownKeys", ManyKeys(20000, false), "media.k0",
                    "no field of that name in MediaSettings"},
        HostileCase{"ManyKeysOneGivenTwice", ManyKeys(20000, true), "media.k0", "given twice"}),
    [](const testing::TestParamInfo<HostileCase>& param_info) { return param_info.param.name; });

// The example of a key with a NUL byte: a real field name, and then the rest of the key, which
// once cut the message there.
TEST(JsonHostileInput, AKeyWithANulIsShownEscapedInAWholeMessage) {
  try {
    FromJson<MediaSettings>(R"({"media_weight\u0000x":1})");
    ADD_FAILURE() << "read without an error";
  } catch (const JsonError& error) {
    // EXPECT_STREQ compares up to the first NUL, as a log would print the message, so a message
    // cut inside the key would not match.
    EXPECT_STREQ(error.what(),
                 "media_weight\\x00x: no field of that name in MediaSettings; did you mean "
                 "media_weight?");
  }
}

// However long the keys and values it quotes and however deep it nests them, no message passes
// 400 bytes, and every byte of it is printable ASCII.
TEST(JsonHostileInput, NoMessagePassesFourHundredBytes) {
  // The backslash is doubled so that the JSON holds the escape and not the byte, which would be
  // malformed inside a string. Decoded, the key is 1000 bytes, and each one shown takes four
  // characters, as \x01, so escaping makes it longer still.
  std::string control_key;
  for (int i = 0; i < 1000; ++i) control_key += "\\u0001";
  const std::string long_key = "\"" + std::string(1000, 'k') + "\"";
  // `levels` objects, each the value of `key` in the one around it, around `inner`.
  const auto nested = [](const std::string& key, int levels, const std::string& inner) {
    // The key is passed with its quotes: nested("\"a\"", 2, "1") gives {"a":{"a":1}}.
    std::string json;
    for (int i = 0; i < levels; ++i) json += "{" + key + ":";
    return json + inner + std::string(static_cast<std::size_t>(levels), '}');
  };
  // The first two inputs go one level past the limit. The third and fourth fill it exactly, so
  // that the error lies at the end of the longest path that can be read: 31 objects and the one
  // with the repeated key, or media, 30 objects and the array, 32 levels each. The last two have a
  // long enumerator name and a long literal that is no JSON, with no deep path.
  const std::string inputs[] = {
      nested(long_key, kJsonMaxDepth + 1, "1"),
      nested("\"" + control_key + "\"", kJsonMaxDepth + 1, "1"),
      nested(long_key, kJsonMaxDepth - 1, "{\"a\":1,\"a\":2}"),
      nested("\"media\"", 1,
             nested(long_key, kJsonMaxDepth - 2, "[" + std::string(300, '9') + "]")),
      "{\"destination\":\"" + control_key + "\"}",
      "{\"job_name\":" + std::string(100000, 't') + "}",
  };
  for (const std::string& json : inputs) {
    try {
      FromJson<TicketSettings>(json);
      ADD_FAILURE() << "read without an error";
    } catch (const JsonError& error) {
      // A view of the exception's own text, so it may be used only inside this handler.
      const std::string_view what = error.what();
      EXPECT_LE(what.size(), 400u) << what;
      // Both bounds are needed whether char is signed or not: a byte of 0x80 or more is negative
      // in the one case and fails the first test, and is above 0x7E in the other and fails the
      // second. DEL, 0x7F, is refused by the second as well.
      EXPECT_TRUE(std::all_of(what.begin(), what.end(), [](char c) {
        return c >= 0x20 && c < 0x7F;
      })) << what;
    }
  }
}

TEST(JsonWholeInput, WhiteSpaceAroundTheValueAndAByteOrderMarkBeforeItAreRead) {
  // Uses the four characters that JSON counts as white space, on both sides of the value.
  EXPECT_EQ(FromJson<MediaSettings>(" \t\r\n{\"media_weight\":1}\n\t\r "s).getMediaWeight(), 1);
  // The mark is accepted at the very start of the input; between tokens it is an error, as
  // ByteOrderMarkInAValue shows.
  EXPECT_EQ(FromJson<MediaSettings>("\xef\xbb\xbf{\"media_weight\":1}"s).getMediaWeight(), 1);
  // A sequence may be the top-level value, and an empty one is read without an error.
  EXPECT_EQ(FromJson<std::vector<TrayConfiguration>>("[] ").size(), 0u);
}

TEST(JsonStrictReading, RefusesInputPastTheLimitBeforeParsing) {
  try {
    // Nothing but spaces, which would be "not JSON" if it were parsed. The message about the
    // length therefore proves that the length is checked first.
    FromJson<TicketSettings>(std::string(kJsonMaxBytes + 1, ' '));
    ADD_FAILURE();
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), "");
    EXPECT_EQ(error.problem(), "longer than 64 MiB");
  }
}

// ToJson writes a record however long its texts; FromJson reads it back once its limit is raised,
// and the limit is held before anything is parsed.
TEST(JsonStrictReading, ATextPastTheDefaultLimitComesBackWithTheLimitRaised) {
  TicketSettings ticket;
  // 70 << 20 is 73400320 bytes, above the default limit of 64 MiB, 67108864.
  ticket.setJobName(std::string(std::size_t{70} << 20, 'j'));
  const std::string json = ToJson(ticket);
  // Guards the test itself: were the default limit raised past this text, the refusal below would
  // no longer be what is tested.
  ASSERT_GT(json.size(), kJsonMaxBytes);
  EXPECT_THROW(FromJson<TicketSettings>(json), JsonError);
  JsonReadOptions raised;
  // The limit is inclusive: a text of exactly max_bytes is read, and with the limit one byte lower
  // the same text is refused.
  raised.max_bytes = json.size();
  EXPECT_EQ(FromJson<TicketSettings>(json, raised), ticket);
  raised.max_bytes = json.size() - 1;
  try {
    FromJson<TicketSettings>(json, raised);
    ADD_FAILURE();
  } catch (const JsonError& error) {
    // This limit is told in bytes, while the default one is told as 64 MiB. Here it is 73400334:
    // the name, 15 bytes of JSON around it, less one.
    EXPECT_EQ(error.problem(), "longer than " + std::to_string(json.size() - 1) + " bytes");
  }
  JsonReadOptions small;
  // The limit can be lowered as well. The text below has 1048576 letters and 15 bytes around them,
  // so it is over by those 15 although the name alone would fit.
  small.max_bytes = std::size_t{1} << 20;
  EXPECT_THROW(
      FromJson<TicketSettings>(R"({"job_name":")" + std::string(1 << 20, 'j') + "\"}", small),
      JsonError);
}

TEST(JsonStrictReading, SequencesNameTheirElements) {
  try {
    // The first element is complete, so the error has to come from the second. That one lacks its
    // required media too, but the wrong type of tray_id is met first, before the end of the object
    // shows what is missing.
    FromJson<std::vector<TrayConfiguration>>(R"([{"tray_id":1,"media":{}},{"tray_id":"2"}])");
    ADD_FAILURE();
  } catch (const JsonError& error) {
    // With no field around the sequence the path starts with the index itself, without a name or a
    // dot before it.
    EXPECT_EQ(error.path(), "[1].tray_id");
  }
}

}  // namespace
}  // namespace jobspeci_test

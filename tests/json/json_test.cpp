// The JSON form of the records: the shape of the JSON, the forms of texts, enumerations and the
// sibling libraries' values, the masked pincode, lossless round trips of random records, and
// every strict-reading error with the path it names.
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "jobspeci/json.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

JsonOptions Revealed() {
  JsonOptions options;
  options.reveal_pincode = true;
  return options;
}

// --- The form ---------------------------------------------------------------------------------

TEST(JsonForm, FieldsByNameInDeclaredOrderAbsentOnesLeftOut) {
  TicketSettings ticket;
  ticket.setDestination(DESTINATION_IP);
  ticket.setJobName("Annual report");
  ticket.setRunLength(-250);
  MediaSettings media;
  media.setOriented(false);
  ticket.setMedia(media);
  PageRangeSettings range;
  range.setPageRangeStart(1);
  ticket.setPageProgram({range});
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

TEST(JsonForm, IndentsOnRequest) {
  MediaSettings media;
  media.setMediaWeight(80);
  JsonOptions options;
  options.indent = 2;
  EXPECT_EQ(ToJson(media, options), "{\n  \"media_weight\": 80\n}");
}

struct TextCase {
  std::string name;
  std::string text;
  std::string json;
};

class JsonText : public testing::TestWithParam<TextCase> {};
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonText,
    testing::Values(TextCase{"Ascii", "Plain; =]'", R"({"media_name":"Plain; =]'"})"},
                    TextCase{"Empty", "", R"({"media_name":""})"},
                    TextCase{"Utf8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8",
                             "{\"media_name\":\"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8\"}"},
                    TextCase{"NulIsValidUtf8", "a\0b"s, R"({"media_name":"a\u0000b"})"},
                    TextCase{"StrayByte", "\xff", R"({"media_name":{"base64":"/w=="}})"},
                    TextCase{"CutSequence", "ab\xc3", R"({"media_name":{"base64":"YWLD"}})"},
                    TextCase{"Overlong", "\xc0\xaf", R"({"media_name":{"base64":"wK8="}})"},
                    TextCase{"Surrogate", "\xed\xa0\x80", R"({"media_name":{"base64":"7aCA"}})"},
                    TextCase{"PastTheLastCode", "\xf4\x90\x80\x80",
                             R"({"media_name":{"base64":"9JCAgA=="}})"}),
    [](const testing::TestParamInfo<TextCase>& param_info) { return param_info.param.name; });

TEST_P(JsonText, IsAStringWhenUtf8AndItsBytesInBase64Otherwise) {
  MediaSettings media;
  media.setMediaName(GetParam().text);
  EXPECT_EQ(ToJson(media), GetParam().json);
  EXPECT_EQ(FromJson<MediaSettings>(GetParam().json).getMediaName(), GetParam().text);
}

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
  EXPECT_EQ(FromJson<UncategorizedSettings>(json), misc);
  // Numbers are read for named values too.
  EXPECT_EQ(FromJson<UncategorizedSettings>(R"({"color_mode":1})").getColorMode(),
            COLORMODE_MONOCHROME);
}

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

TEST(JsonForm, PincodeIsMaskedUnlessRevealed) {
  UncategorizedSettings misc;
  misc.setPincode(4711);
  EXPECT_EQ(ToJson(misc), R"({"pincode":"****"})");
  EXPECT_EQ(ToJson(misc, Revealed()), R"({"pincode":4711})");
  EXPECT_EQ(FromJson<UncategorizedSettings>(ToJson(misc, Revealed())), misc);
  try {
    FromJson<UncategorizedSettings>(ToJson(misc));
    ADD_FAILURE() << "a masked pincode was read";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), "pincode");
    EXPECT_THAT(error.problem(), HasSubstr("masked"));
  }
}

TEST(JsonForm, MovedFromRecordIsReportedAndWrittenAsADefaultOne) {
  MediaSettings moved = FullRecord<MediaSettings>();
  const MediaSettings taker = std::move(moved);
  diaglib::ScopedCapture capture;
  EXPECT_EQ(ToJson(moved), "{}");
  EXPECT_EQ(capture.reports().size(), 1u);
}

// --- Round trips ------------------------------------------------------------------------------

template <class Value>
class JsonRoundTrip : public testing::Test {};
TYPED_TEST_SUITE(JsonRoundTrip, AllRecordsAndSequences, RecordTypeNames);

// Random records hold texts with NUL, 0x80 and 0xFF bytes and enumeration values with and
// without names: every one comes back equal, and its JSON comes back the same text.
TYPED_TEST(JsonRoundTrip, EveryValueComesBackEqualAndEveryJsonTheSame) {
  std::mt19937 random(20261223);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 100; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    const std::string json = ToJson(value, Revealed());
    const TypeParam back = FromJson<TypeParam>(json);
    ASSERT_TRUE(back == value) << json;
    ASSERT_EQ(ToJson(back, Revealed()), json);
  }
  const TypeParam full = RandomValue<TypeParam>(random);
  JsonOptions indented = Revealed();
  indented.indent = 4;
  EXPECT_TRUE(FromJson<TypeParam>(ToJson(full, indented)) == full);
  EXPECT_TRUE(capture.reports().empty());
}

// --- Strict reading ---------------------------------------------------------------------------

struct ErrorCase {
  std::string name;
  std::string json;
  std::string path;     // of the offending field
  std::string problem;  // a part of what is said about it
};

void PrintTo(const ErrorCase& error_case, std::ostream* os) { *os << error_case.name; }

// The path of the innermost of `depth` arrays nested in page_program.
std::string NestedPath(int depth) {
  std::string path = "page_program";
  for (int i = 0; i < depth; ++i) path += "[0]";
  return path;
}

class JsonReadError : public testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReadError, NamesThePathOfTheOffendingField) {
  try {
    FromJson<TicketSettings>(GetParam().json);
    ADD_FAILURE() << "read without an error";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), GetParam().path);
    EXPECT_THAT(error.problem(), HasSubstr(GetParam().problem));
    EXPECT_EQ(std::string(error.what()),
              error.path().empty() ? error.problem() : error.path() + ": " + error.problem());
  }
}

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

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
                  "expected an integer"},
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
        ErrorCase{"NullIsNoValue", R"({"job_name":null})", "job_name", "not null"},
        ErrorCase{"NotBase64", R"({"job_name":{"base64":"*"}})", "job_name.base64",
                  "not canonical base64"},
        ErrorCase{"Base64WithStrayBits", R"({"job_name":{"base64":"/x=="}})", "job_name.base64",
                  "not canonical base64"},
        ErrorCase{"TextObjectWithMore", R"({"job_name":{"base64":"","more":1}})", "job_name",
                  "expected a text"},
        ErrorCase{"FieldGivenTwice", R"({"media":{"media_weight":1,"media_weight":2}})",
                  "media.media_weight", "given twice"},
        ErrorCase{"TopLevelNotAnObject", R"([])", "", "expected an object"},
        ErrorCase{"Malformed", R"({"job_name":"x",})", "", "not JSON"},
        ErrorCase{"Empty", "", "", "not JSON"},
        ErrorCase{"NumberPastADouble", R"({"run_length":1e999})", "", "number overflow"},
        ErrorCase{"TrailingText", R"({} {})", "", "not JSON"},
        ErrorCase{"TooDeep", "{\"page_program\":" + Nested(40) + "}", NestedPath(kJsonMaxDepth),
                  "nested deeper than 32 levels"},
        ErrorCase{"TooLong", std::string(kJsonMaxBytes + 1, ' '), "", "longer than 64 MiB"}),
    [](const testing::TestParamInfo<ErrorCase>& param_info) { return param_info.param.name; });

TEST(JsonStrictReading, RefusesInputPastTheLimitBeforeParsing) {
  try {
    FromJson<TicketSettings>(std::string(kJsonMaxBytes + 1, ' '));
    ADD_FAILURE();
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), "");
    EXPECT_EQ(error.problem(), "longer than 64 MiB");
  }
}

TEST(JsonStrictReading, SequencesNameTheirElements) {
  try {
    FromJson<std::vector<TrayConfiguration>>(R"([{"tray_id":1,"media":{}},{"tray_id":"2"}])");
    ADD_FAILURE();
  } catch (const JsonError& error) {
    EXPECT_EQ(error.path(), "[1].tray_id");
  }
}

}  // namespace
}  // namespace jobspeci_test

// The text of the enumerations: FromString and its report, the string-stream extraction, the
// stream insertion under the stream's own settings, and ToString of the primitive types.
#include <climits>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "enumeration_registry.h"
#include "jobspeci/enumerations.h"
#include "jobspeci/to_string.h"

namespace enums_test {
namespace {

using namespace zarn::iface::jobspeci;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Checks that `capture` holds exactly one report, the one of a text that names no enumerator.
void ExpectOneNotANameReport(const diaglib::ScopedCapture& capture, const std::string& text) {
  // A failed ASSERT leaves only this helper, not the calling test. It is needed here because
  // front() on an empty vector is undefined.
  const std::vector<diaglib::Report> reports = capture.reports();
  ASSERT_THAT(reports, SizeIs(1));
  const diaglib::Report& report = reports.front();
  EXPECT_EQ(report.severity, 1);
  EXPECT_EQ(report.code, 11504);
  EXPECT_EQ(report.text, text);
  EXPECT_EQ(report.file, "jobspeci_tostring");
  // Any positive line passes, so the check does not depend on where in its source the report is
  // made.
  EXPECT_GT(report.line, 0);
  EXPECT_EQ(report.function, "zarn::iface::jobspeci::FromString");
  EXPECT_EQ(report.component, "JOBSPECI");
}

// The label becomes part of the test name, so it must be unique and consist of letters, digits or
// underscores. The type is a key of the registry, and an unlisted one makes Ops throw. The text
// may contain NUL bytes, which is why the expected report is spelt out separately instead of being
// derived from it.
struct NotANameCase {
  std::string label;
  std::string type;
  std::string text;
  std::string reported;  // the text of the report
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It prints the label only, which keeps NUL bytes out of the test output.
void PrintTo(const NotANameCase& test_case, std::ostream* os) { *os << test_case.label; }

// Both parameterized tests below share this fixture, so a case added to the list runs through the
// reporting and the checked conversion alike.
class FromStringNotANameTest : public ::testing::TestWithParam<NotANameCase> {};

TEST_P(FromStringNotANameTest, ReportsOnceAndGivesTheZeroEnumerator) {
  const NotANameCase& c = GetParam();
  diaglib::ScopedCapture capture;
  // Starts at -1 so that the expected 0 can only come from the call.
  std::int32_t result = -1;
  EXPECT_NO_THROW(result = Ops(c.type).from_string(c.text));
  EXPECT_EQ(result, 0);
  ExpectOneNotANameReport(capture, c.reported);
}

// The checked parse: the same texts give nothing, and no report.
TEST_P(FromStringNotANameTest, TryFromStringGivesNothingWithoutReport) {
  const NotANameCase& c = GetParam();
  diaglib::ScopedCapture capture;
  // An empty result, not 0: this is how a caller tells a failed parse from the enumerator whose
  // value is 0.
  EXPECT_EQ(Ops(c.type).try_from_string(c.text), std::nullopt);
  EXPECT_THAT(capture.reports(), IsEmpty());
}

using namespace std::string_literals;

// The texts miss a name by case, blanks, length, prefix or type, and none may be trimmed or folded
// into a match. The s suffix on the NUL cases is essential: a plain literal would end at its first
// NUL, so that NameThenNul would become the valid name and convert without a report.
INSTANTIATE_TEST_SUITE_P(
    Texts, FromStringNotANameTest,
    ::testing::Values(
        NotANameCase{"LowerCase", "ColorMode", "colormode_monochrome",
                     "Value is not a ColorMode: colormode_monochrome"},
        NotANameCase{"BlankBefore", "ColorMode", " COLORMODE_COLOR",
                     "Value is not a ColorMode:  COLORMODE_COLOR"},
        NotANameCase{"BlankAfter", "ColorMode", "COLORMODE_COLOR ",
                     "Value is not a ColorMode: COLORMODE_COLOR "},
        NotANameCase{"Empty", "ColorMode", "", "Value is not a ColorMode: "},
        NotANameCase{"ShorterThanAName", "ColorMode", "COLORMODE_MONO",
                     "Value is not a ColorMode: COLORMODE_MONO"},
        NotANameCase{"LongerThanAName", "ColorMode", "COLORMODE_MONOCHROMEX",
                     "Value is not a ColorMode: COLORMODE_MONOCHROMEX"},
        NotANameCase{"WithoutPrefix", "LeafingEdge", "LEFT", "Value is not a LeafingEdge: LEFT"},
        NotANameCase{"TheUnknownText", "ColorMode", "unknown ColorMode",
                     "Value is not a ColorMode: unknown ColorMode"},
        NotANameCase{"NameOfAnotherEnumeration", "ColorMode", "PLEXITY_DUPLEX",
                     "Value is not a ColorMode: PLEXITY_DUPLEX"},
        NotANameCase{"SameEndingOtherPrefix", "Booklet", "PLEXITY_SIMPLEX",
                     "Value is not a Booklet: PLEXITY_SIMPLEX"},
        NotANameCase{"Number", "ColorMode", "1", "Value is not a ColorMode: 1"},
        NotANameCase{"NumberZero", "Format", "0", "Value is not a Format: 0"},
        NotANameCase{"ArticleBeforeVowel", "ActionPoint", "x", "Value is not a ActionPoint: x"},
        NotANameCase{"FormatDirectivesStayText", "Format", "%d 50%%",
                     "Value is not a Format: %d 50%%"},
        // A NUL byte takes part in the comparison but ends the reported text.
        NotANameCase{"NameThenNul", "ColorMode", "COLORMODE_MONOCHROME\0"s,
                     "Value is not a ColorMode: COLORMODE_MONOCHROME"},
        NotANameCase{"NulInside", "Plexity", "PLEXITY_DUPLEX\0X"s,
                     "Value is not a Plexity: PLEXITY_DUPLEX"},
        NotANameCase{"NulFirst", "ColorMode", "\0COLORMODE_MONOCHROME"s,
                     "Value is not a ColorMode: "}),
    [](const ::testing::TestParamInfo<NotANameCase>& param_info) {
      // Yields test names such as
      // Texts/FromStringNotANameTest.ReportsOnceAndGivesTheZeroEnumerator/LowerCase.
      return param_info.param.label;
    });

TEST(FromStringTest, EveryEnumerationReportsWithItsOwnName) {
  for (const auto& [type, ops] : Registry()) {
    SCOPED_TRACE(type);
    // Both items must already be std::string for the braced list to have a deducible type, hence
    // the suffix on "bogus". The second item is what ToString writes for a value without a name;
    // it must not convert back.
    for (const std::string& text : {"bogus"s, "unknown " + type}) {
      // A new capture for each text, because the helper insists on exactly one report.
      diaglib::ScopedCapture capture;
      EXPECT_EQ(ops.from_string(text), 0);
      ExpectOneNotANameReport(capture, "Value is not a " + type + ": " + text);
    }
  }
}

TEST(FromStringTest, TheLastEnumeratorConvertsWithoutReport) {
  diaglib::ScopedCapture capture;
  // The last and the first enumerator mark the ends of the name list. The value is also compared
  // with the number 5, so the test does not rest on the identifier alone.
  EXPECT_EQ(FromString<LeafingEdge>("LEAFINGEDGE_UNKNOWN"), LEAFINGEDGE_UNKNOWN);
  EXPECT_EQ(FromString<LeafingEdge>("LEAFINGEDGE_UNKNOWN"), 5);
  EXPECT_EQ(FromString<LeafingEdge>("LEAFINGEDGE_LEFT"), LEAFINGEDGE_LEFT);
  // A name that is a prefix of another name matches only itself.
  EXPECT_EQ(FromString<Format>("FORMAT_SIZE_A4"), FORMAT_SIZE_A4);
  EXPECT_EQ(FromString<Format>("FORMAT_SIZE_A4TAB"), FORMAT_SIZE_A4TAB);
  EXPECT_THAT(capture.reports(), IsEmpty());
}

TEST(FromStringTest, NothingSurvivesFromAFailedCall) {
  diaglib::ScopedCapture capture;
  // A success sits between two failures. The three calls must leave two reports, each with its own
  // text only, and the valid name must not be affected by the failure before it.
  EXPECT_EQ(FromString<Plexity>("duplex"), PLEXITY_UNKNOWN);
  EXPECT_EQ(FromString<Plexity>("PLEXITY_DUPLEX"), PLEXITY_DUPLEX);
  EXPECT_EQ(FromString<Plexity>("simplex"), PLEXITY_UNKNOWN);
  const std::vector<diaglib::Report> reports = capture.reports();
  ASSERT_THAT(reports, SizeIs(2));
  EXPECT_EQ(reports[0].text, "Value is not a Plexity: duplex");
  EXPECT_EQ(reports[1].text, "Value is not a Plexity: simplex");
}

// --- Extraction from a string stream -------------------------------------------------------

TEST(ExtractionTest, TheExactNameYieldsItsEnumeratorOnEveryExtraction) {
  std::istringstream is("PLEXITY_DUPLEX");
  diaglib::ScopedCapture capture;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Reset in each round to an enumerator other than the expected one, so an extraction that does
    // nothing fails the test.
    Plexity value = PLEXITY_NONPLEX;
    std::istream& returned = is >> value;
    EXPECT_EQ(&returned, &is);
    EXPECT_EQ(value, PLEXITY_DUPLEX);
    EXPECT_EQ(is.rdstate(), std::ios_base::goodbit);
    // The position stays at 0 because the extraction takes the stream's text without consuming it;
    // that is why the same name can be read four times.
    EXPECT_EQ(is.tellg(), 0);
  }
  EXPECT_THAT(capture.reports(), IsEmpty());
}

TEST(ExtractionTest, UsesTheWholeTextAndLeavesTheReadPositionAfterEarlierReads) {
  std::istringstream is("PLEXITY_DUPLEX");
  // Moves the read position to 1. Had the extraction started there, it would see "LEXITY_DUPLEX",
  // which is no name. Afterwards the next character is still 'L'.
  ASSERT_EQ(is.get(), 'P');
  Plexity value = PLEXITY_UNKNOWN;
  is >> value;
  EXPECT_EQ(value, PLEXITY_DUPLEX);
  EXPECT_EQ(is.tellg(), 1);
  EXPECT_EQ(is.get(), 'L');
}

TEST(ExtractionTest, ChangesNoStateFlag) {
  diaglib::ScopedCapture capture;
  // A standard extraction from a stream with eofbit or failbit set reads nothing and sets failbit.
  // This one must deliver the value in each of these states and leave the flags as they were.
  for (std::ios_base::iostate state :
       {std::ios_base::goodbit, std::ios_base::eofbit, std::ios_base::failbit,
        std::ios_base::eofbit | std::ios_base::failbit}) {
    SCOPED_TRACE(state);
    std::istringstream is("PLEXITY_DUPLEX");
    is.setstate(state);
    Plexity value = PLEXITY_UNKNOWN;
    is >> value;
    EXPECT_EQ(value, PLEXITY_DUPLEX);
    EXPECT_EQ(is.rdstate(), state);
  }
  // A stream read to its end by an ordinary extraction.
  std::istringstream is("PLEXITY_SIMPLEX");
  // Reading the only word runs into the end of the text, so the stream is at its end before the
  // enumeration is extracted. The flags are taken from the stream at that point and must be the
  // same afterwards.
  std::string word;
  is >> word;
  const std::ios_base::iostate after_word = is.rdstate();
  Plexity value = PLEXITY_UNKNOWN;
  is >> value;
  EXPECT_EQ(value, PLEXITY_SIMPLEX);
  EXPECT_EQ(is.rdstate(), after_word);
  EXPECT_THAT(capture.reports(), IsEmpty());
}

TEST(ExtractionTest, FollowsATextSetAfterConstruction) {
  std::istringstream is("PLEXITY_DUPLEX");
  // Replaces the buffer, so the extraction must ask for the current text and not one remembered
  // from construction.
  is.str("PLEXITY_SIMPLEX");
  Plexity value = PLEXITY_UNKNOWN;
  is >> value;
  EXPECT_EQ(value, PLEXITY_SIMPLEX);
}

class ExtractionNotANameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtractionNotANameTest, ReportsOnceGivesTheZeroEnumeratorAndStaysGood) {
  const std::string& text = GetParam();
  std::istringstream is(text);
  diaglib::ScopedCapture capture;
  // Not the zero enumerator, so the expected PLEXITY_UNKNOWN shows that the failed extraction did
  // write to the value.
  Plexity value = PLEXITY_NONPLEX;
  EXPECT_NO_THROW(is >> value);
  EXPECT_EQ(value, PLEXITY_UNKNOWN);
  // Unlike a standard extraction, a failure does not set failbit. Testing the stream tells the
  // caller nothing; only the value and the report do.
  EXPECT_EQ(is.rdstate(), std::ios_base::goodbit);
  EXPECT_EQ(is.tellg(), 0);
  ExpectOneNotANameReport(capture, "Value is not a Plexity: " + text);
}

// The whole text has to be one name, so two names, a trailing newline or a leading blank are all
// rejected. Without a name generator GoogleTest numbers these cases from 0.
INSTANTIATE_TEST_SUITE_P(Texts, ExtractionNotANameTest,
                         ::testing::Values("PLEXITY_DUPLEX PLEXITY_SIMPLEX", "PLEXITY_DUPLEX\n",
                                           " PLEXITY_DUPLEX", "plexity_duplex", ""));

// --- Insertion into a stream -----------------------------------------------------------------

struct PaddingCase {
  std::string label;
  std::int32_t value;  // a ColorMode
  int width;
  // When false the stream keeps its default, which puts the padding before the text.
  bool left;
  char fill;
  std::string expected;
};

void PrintTo(const PaddingCase& test_case, std::ostream* os) { *os << test_case.label; }

class InsertionPaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(InsertionPaddingTest, AWidthPadsTheWholeTextAndIsReset) {
  const PaddingCase& c = GetParam();
  std::ostringstream os;
  // The width holds for the next insertion only, whereas fill and alignment persist in the stream.
  os << std::setw(c.width) << std::setfill(c.fill);
  if (c.left) os << std::left;
  os << static_cast<ColorMode>(c.value);
  EXPECT_EQ(os.str(), c.expected);
  EXPECT_EQ(os.width(), 0);
  // A second insertion without a width must append its bare name, which confirms that no padding
  // carries over.
  os << COLORMODE_MONOCHROME;
  EXPECT_EQ(os.str(), c.expected + "COLORMODE_MONOCHROME");
}

// The padding is the width minus the text length: COLORMODE_COLOR has 15 characters, so width 20
// adds 5 blanks, and "unknown ColorMode" has 17, so width 19 adds 2 dots. Width 3 cuts nothing
// off. The values 2 and -1 lie just outside the two enumerators 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Widths, InsertionPaddingTest,
    ::testing::Values(PaddingCase{"Right", 0, 20, false, ' ', "     COLORMODE_COLOR"},
                      PaddingCase{"LeftWithFill", 1, 24, true, '*', "COLORMODE_MONOCHROME****"},
                      PaddingCase{"Unknown", 2, 20, false, ' ', "   unknown ColorMode"},
                      PaddingCase{"UnknownLeft", -1, 19, true, '.', "unknown ColorMode.."},
                      PaddingCase{"NarrowerThanName", 0, 3, false, ' ', "COLORMODE_COLOR"}),
    [](const ::testing::TestParamInfo<PaddingCase>& param_info) { return param_info.param.label; });

TEST(InsertionTest, WritesTheNameAloneAndReturnsTheStream) {
  std::ostringstream os;
  os << '[';
  std::ostream& returned = os << LEAFINGEDGE_UNKNOWN;
  EXPECT_EQ(&returned, &os);
  // Neither value has a name, and the text carries no number, so 41 and INT_MIN read the same.
  os << ']' << static_cast<Format>(41) << '|' << static_cast<Format>(INT_MIN);
  EXPECT_EQ(os.str(), "[LEAFINGEDGE_UNKNOWN]unknown Format|unknown Format");
}

TEST(InsertionTest, AFailedStreamReceivesNothing) {
  for (std::ios_base::iostate state : {std::ios_base::failbit, std::ios_base::badbit}) {
    SCOPED_TRACE(state);
    std::ostringstream os;
    os.setstate(state);
    // Chained insertions of a named and an unnamed value: both must respect the failed state, and
    // the chain must still return the original stream.
    std::ostream& returned = os << COLORMODE_MONOCHROME << static_cast<ColorMode>(7);
    EXPECT_EQ(&returned, &os);
    os.clear();
    EXPECT_EQ(os.str(), "");
  }
}

// --- ToString of the primitive types ---------------------------------------------------------

TEST(ToStringPrimitiveTest, UnsignedCharIsOneCharacter) {
  // The value is taken as a character code, so 48 gives the digit "0" and not "48".
  EXPECT_EQ(ToString(static_cast<unsigned char>(48)), "0");
  EXPECT_EQ(ToString(static_cast<unsigned char>(65)), "A");
  // Built with an explicit length, because a literal "\0" would compare as an empty text.
  EXPECT_EQ(ToString(static_cast<unsigned char>(0)), std::string(1, '\0'));
  EXPECT_EQ(ToString(static_cast<unsigned char>(255)), std::string(1, '\xFF'));
}

TEST(ToStringPrimitiveTest, IntegersAreDecimal) {
  EXPECT_EQ(ToString(-48), "-48");
  EXPECT_EQ(ToString(0), "0");
  // The smallest values have no positive counterpart in their type, so a conversion that negates
  // first would overflow.
  EXPECT_EQ(ToString(INT_MIN), "-2147483648");
  EXPECT_EQ(ToString(-9000000000LL), "-9000000000");
  EXPECT_EQ(ToString(LLONG_MIN), "-9223372036854775808");
}

TEST(ToStringPrimitiveTest, DoublesHaveSixSignificantDigits) {
  EXPECT_EQ(ToString(0.5), "0.5");
  EXPECT_EQ(ToString(3.0), "3");
  // The seventh digit is rounded away, 1234567 becoming 1.23457e+06, while 123456 fits in six
  // digits and stays plain. An exponent below -4, as in 0.00001, also switches to scientific form.
  EXPECT_EQ(ToString(1234567.0), "1.23457e+06");
  EXPECT_EQ(ToString(0.00001), "1e-05");
  EXPECT_EQ(ToString(123456.0), "123456");
  EXPECT_EQ(ToString(-2.25), "-2.25");
}

TEST(ToStringPrimitiveTest, TextIsUnchangedByteForByte) {
  // Eight bytes, including two NULs, one of them last. Without the s suffix the text would end
  // after "a" and the test would show little.
  const std::string text = "a\0b\xFF\n c\0"s;
  EXPECT_EQ(ToString(text), text);
  EXPECT_EQ(ToString(std::string()), "");
}

TEST(ToStringPrimitiveTest, BoolIsADigit) {
  // Written as a number, not as the words true and false.
  EXPECT_EQ(ToString(true), "1");
  EXPECT_EQ(ToString(false), "0");
}

}  // namespace
}  // namespace enums_test

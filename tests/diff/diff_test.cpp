// Diff: the differing fields of two records by path, in declared order, with both values as
// text that tells them apart; nested records and sequences compared inside, one-sided fields and
// elements as differences of their own; ForEachDifference the same, one at a time.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

FieldDifference Difference(std::string path, std::string left, std::string right) {
  return {std::move(path), std::move(left), std::move(right)};
}

MediaSettings Paper(int weight) {
  MediaSettings media;
  media.setMediaName("Plain");
  media.setMediaWeight(weight);
  return media;
}

TicketSettings TicketWithProgram(std::vector<PageRangeSettings> program) {
  TicketSettings ticket;
  ticket.setJobName("report");
  ticket.setPageProgram(std::move(program));
  return ticket;
}

TEST(DiffTest, EqualRecordsHaveNoDifference) {
  const TicketSettings full = FullRecord<TicketSettings>();
  EXPECT_THAT(Diff(full, TicketSettings(full)), IsEmpty());
  EXPECT_THAT(Diff(TicketSettings(), TicketSettings()), IsEmpty());
}

TEST(DiffTest, ALeafDeepInsideIsNamedByItsPath) {
  PageRangeSettings range;
  range.setMedia(Paper(80));
  std::vector<PageRangeSettings> program(3, range);
  const TicketSettings before = TicketWithProgram(program);
  program[2].setMedia(Paper(90));
  const TicketSettings after = TicketWithProgram(program);
  EXPECT_THAT(Diff(before, after),
              ElementsAre(Difference("page_program[2].media.media_weight", "80", "90")));
  EXPECT_THAT(Diff(after, before),
              ElementsAre(Difference("page_program[2].media.media_weight", "90", "80")));
}

TEST(DiffTest, AssignedAndUnassignedDiffer) {
  MediaSettings weighed = Paper(0);
  MediaSettings unweighed = Paper(0);
  unweighed.clearMediaWeight();
  EXPECT_THAT(Diff(weighed, unweighed), ElementsAre(Difference("media_weight", "0", "'none'")));
  MediaSettings empty_name;
  empty_name.setMediaName("");
  EXPECT_THAT(Diff(empty_name, MediaSettings()),
              ElementsAre(Difference("media_name", "\"\"", "'none'")));
}

// Values that the record text writes alike are told apart: an enumeration value without a name
// by its number, a text by its quotes, so that "A != B" never reads as A equal to B.
TEST(DiffTest, DifferentValuesNeverReadTheSame) {
  MediaSettings a, b;
  a.setPreferredFeedEdge(static_cast<FeedEdge>(7));
  b.setPreferredFeedEdge(static_cast<FeedEdge>(8));
  a.setMediaName("'none'");
  a.setMediaColor("line\nbreak \"quoted\" \x01");
  b.setMediaColor("line");
  EXPECT_THAT(
      Diff(a, b),
      ElementsAre(
          Difference("media_name", "\"'none'\"", "'none'"),
          Difference("media_color", "\"line\\nbreak \\\"quoted\\\" \\x01\"", "\"line\""),
          Difference("preferred_feed_edge", "unknown FeedEdge (7)", "unknown FeedEdge (8)")));
  UncategorizedSettings x, y;
  x.setCmykRenderingIntent(static_cast<colorprefs::RenderingIntent>(40));
  y.setCmykRenderingIntent(static_cast<colorprefs::RenderingIntent>(41));
  const std::vector<FieldDifference> intents = Diff(x, y);
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_NE(intents[0].left, intents[0].right);
  EXPECT_NE(intents[0].left.find("(40)"), std::string::npos) << intents[0].left;
}

TEST(DiffTest, DifferencesComeInDeclaredOrderAcrossDepths) {
  TicketSettings a, b;
  a.setHostname("alpha");
  b.setHostname("beta");
  UncategorizedSettings misc;
  misc.setZoom(100);
  a.setMisc(misc);
  misc.setZoom(120);
  misc.setColorMode(COLORMODE_MONOCHROME);
  b.setMisc(misc);
  b.setTrayToMediaMapping({});
  EXPECT_THAT(Diff(a, b),
              ElementsAre(Difference("hostname", "\"alpha\"", "\"beta\""),
                          Difference("misc.color_mode", "'none'", "COLORMODE_MONOCHROME"),
                          Difference("misc.zoom", "100", "120"),
                          Difference("tray_to_media_mapping", "'none'", "[]")));
}

TEST(DiffTest, ANestedRecordOnOneSideIsOneDifferenceWithItsCompactText) {
  TicketSettings with_media;
  with_media.setMedia(Paper(80));
  EXPECT_THAT(Diff(with_media, TicketSettings()),
              ElementsAre(Difference(
                  "media", "MediaSettings; media_name=\"Plain\"; media_weight=80", "'none'")));
}

// Every value is shown with every byte outside printable ASCII escaped, those of the sibling
// libraries' texts and of a record on one side only too, so that no value acts on a terminal; a
// backslash in a value is doubled, so that it never reads as an escape.
TEST(DiffTest, NoByteOfAValueReachesATerminalAsItIs) {
  pagemarks::PageNumberSettings hostile;
  hostile.setPrefix("\x1b]0;owned\x07\x1b[2J");
  pagemarks::PageNumberSettings lookalike;
  lookalike.setPrefix("\\x1b]0;owned\\x07\\x1b[2J");
  UncategorizedSettings a, b;
  a.setPageNumbers(hostile);
  b.setPageNumbers(lookalike);
  a.setCostCentre(
      "\xc2\x9b"
      "31m");
  EXPECT_THAT(Diff(a, b), ElementsAre(Difference("page_numbers",
                                                 "PageNumberSettings{enabled=0, first_number=0, "
                                                 "prefix=\\x1b]0;owned\\x07\\x1b[2J}",
                                                 "PageNumberSettings{enabled=0, first_number=0, "
                                                 "prefix=\\\\x1b]0;owned\\\\x07\\\\x1b[2J}"),
                                      Difference("cost_centre", "\"\\xc2\\x9b31m\"", "'none'")));

  TicketSettings with_misc;
  with_misc.setMisc(a);
  MediaSettings media;
  media.setMediaName("\x1b[31m\"red\"");
  with_misc.setMedia(media);
  const std::vector<FieldDifference> one_sided = Diff(with_misc, TicketSettings());
  ASSERT_EQ(one_sided.size(), 2u);
  EXPECT_EQ(one_sided[0].left, R"(MediaSettings; media_name="\x1b[31m\"red\"")");
  EXPECT_THAT(one_sided[1].left, HasSubstr(R"(prefix=\x1b]0;owned\x07\x1b[2J})"));
  EXPECT_THAT(one_sided[1].left, HasSubstr(R"(cost_centre="\xc2\x9b31m")"));
  for (const FieldDifference& difference : one_sided) {
    for (const char c : difference.left) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << difference.left;
  }
}

TEST(DiffTest, SequencesDifferElementByElementAndInLength) {
  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  PageRangeSettings insert;
  insert.setPageRangeType(SUBSETFLAG_INSERT);
  const TicketSettings two = TicketWithProgram({body, body});
  const TicketSettings three = TicketWithProgram({body, insert, body});
  EXPECT_THAT(Diff(two, three),
              ElementsAre(Difference("page_program[1].page_range_type", "SUBSETFLAG_BODY",
                                     "SUBSETFLAG_INSERT"),
                          Difference("page_program[2]", "'none'",
                                     "PageRangeSettings; page_range_type=SUBSETFLAG_BODY")));
  // A sequence on its own: the paths begin with the index.
  EXPECT_THAT(
      Diff(std::vector<PageRangeSettings>{body}, std::vector<PageRangeSettings>{insert}),
      ElementsAre(Difference("[0].page_range_type", "SUBSETFLAG_BODY", "SUBSETFLAG_INSERT")));
}

TEST(DiffTest, RequiredFieldsAndTheirRecordsAreCompared) {
  const TrayConfiguration a(1, Paper(80));
  const TrayConfiguration b(2, Paper(90));
  EXPECT_THAT(Diff(a, b), ElementsAre(Difference("tray_id", "1", "2"),
                                      Difference("media.media_weight", "80", "90")));
  TicketSettings ta, tb;
  ta.setTrayToMediaMapping({a});
  tb.setTrayToMediaMapping({b});
  EXPECT_EQ(Diff(ta, tb).front(), Difference("tray_to_media_mapping[0].tray_id", "1", "2"));
}

TEST(DiffTest, ThePincodeStaysMasked) {
  UncategorizedSettings a, b;
  a.setPincode(1234);
  b.setPincode(5678);
  const std::vector<FieldDifference> differences = Diff(a, b);
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].path, "pincode");
  EXPECT_EQ(differences[0].left, differences[0].right) << "both masked alike";
  EXPECT_EQ(differences[0].left.find("1234"), std::string::npos);
  b.clearPincode();
  EXPECT_EQ(Diff(a, b)[0].right, "'none'");
}

TEST(DiffTest, SiblingValuesAreWrittenByTheirOwnOperators) {
  UncategorizedSettings a, b;
  a.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_PERCEPTUAL);
  b.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_SATURATION);
  pagemarks::PageNumberSettings numbers;
  numbers.setFirstNumber(3);
  a.setPageNumbers(numbers);
  numbers.setFirstNumber(4);
  b.setPageNumbers(numbers);
  EXPECT_THAT(Diff(a, b),
              ElementsAre(Difference("cmyk_rendering_intent", "RENDERINGINTENT_PERCEPTUAL",
                                     "RENDERINGINTENT_SATURATION"),
                          Difference("page_numbers", ToString(a.getPageNumbers()),
                                     ToString(b.getPageNumbers()))));
}

TEST(DiffTest, PrintsPathAndBothValues) {
  std::ostringstream os;
  os << Difference("page_program[2].media.media_weight", "80", "90");
  EXPECT_EQ(os.str(), "page_program[2].media.media_weight: 80 != 90");
}

template <class Record>
class DiffOfRecords : public testing::Test {};
TYPED_TEST_SUITE(DiffOfRecords, AllRecords, RecordTypeNames);

// Diff is empty exactly when the records are equal, swapping the records swaps the sides, the
// two sides of a difference never read the same but for the masked pincode, and
// ForEachDifference hands out what Diff lists.
TYPED_TEST(DiffOfRecords, IsEmptyExactlyWhenEqual) {
  std::mt19937 random(20261223);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 200; ++i) {
    const TypeParam a = RandomRecord<TypeParam>(random);
    const TypeParam b = i % 4 == 0 ? a : RandomRecord<TypeParam>(random);
    const std::vector<FieldDifference> forward = Diff(a, b);
    ASSERT_EQ(forward.empty(), a == b) << i;
    const std::vector<FieldDifference> backward = Diff(b, a);
    ASSERT_EQ(forward.size(), backward.size());
    for (std::size_t k = 0; k < forward.size(); ++k) {
      EXPECT_EQ(forward[k].path, backward[k].path);
      EXPECT_EQ(forward[k].left, backward[k].right);
      const bool pincode = forward[k].path.size() >= 7 &&
                           forward[k].path.compare(forward[k].path.size() - 7, 7, "pincode") == 0;
      if (!pincode) {
        EXPECT_NE(forward[k].left, forward[k].right) << forward[k];
      }
    }
    std::vector<FieldDifference> visited;
    ForEachDifference(a, b,
                      [&](const FieldDifference& difference) { visited.push_back(difference); });
    ASSERT_EQ(visited, forward);
  }
  EXPECT_THAT(capture.reports(), IsEmpty()) << "Diff reads only what is there";
}

}  // namespace
}  // namespace jobspeci_test

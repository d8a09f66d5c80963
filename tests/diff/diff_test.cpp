// Diff: the differing fields of two records by path, in declared order, with both values as
// text that tells them apart; nested records and sequences compared inside, one-sided fields and
// elements as differences of their own; ForEachDifference the same, one at a time; and the
// options that leave fields out by path, and refuse a path that names none.
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "jobspeci/internal/reflection.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Takes the texts in the order path, left value, right value. The tests compare whole entries, so
// swapping the last two arguments would turn a correct expectation into a wrong one.
FieldDifference Difference(std::string path, std::string left, std::string right) {
  return {std::move(path), std::move(left), std::move(right)};
}

// Assigns the name and the weight and leaves the other fields unassigned. Two papers of different
// weight therefore differ in media_weight alone, and the compact text of one lists just these two
// fields.
MediaSettings Paper(int weight) {
  MediaSettings media;
  media.setMediaName("Plain");
  media.setMediaWeight(weight);
  return media;
}

// Gives each ticket the same job name, so that two tickets built here differ only through their
// programs unless the caller sets more.
TicketSettings TicketWithProgram(std::vector<PageRangeSettings> program) {
  TicketSettings ticket;
  ticket.setJobName("report");
  ticket.setPageProgram(std::move(program));
  return ticket;
}

TEST(DiffTest, EqualRecordsHaveNoDifference) {
  // The right side is a copy, so an empty result here cannot come from comparing an object with
  // itself. The two default tickets below cover the case where nothing has been assigned.
  const TicketSettings full = FullRecord<TicketSettings>();
  EXPECT_THAT(Diff(full, TicketSettings(full)), IsEmpty());
  EXPECT_THAT(Diff(TicketSettings(), TicketSettings()), IsEmpty());
}

TEST(DiffTest, ALeafDeepInsideIsNamedByItsPath) {
  PageRangeSettings range;
  range.setMedia(Paper(80));
  // Three equal elements, so the index in the expected path shows which one was changed. The
  // program is passed by value, so `before` keeps the weight 80 when program[2] is altered
  // afterwards.
  std::vector<PageRangeSettings> program(3, range);
  const TicketSettings before = TicketWithProgram(program);
  program[2].setMedia(Paper(90));
  const TicketSettings after = TicketWithProgram(program);
  EXPECT_THAT(Diff(before, after),
              ElementsAre(Difference("page_program[2].media.media_weight", "80", "90")));
  // Swapping the arguments keeps the path and exchanges the two values, which ties `left` to the
  // first argument and `right` to the second.
  EXPECT_THAT(Diff(after, before),
              ElementsAre(Difference("page_program[2].media.media_weight", "90", "80")));
}

TEST(DiffTest, AssignedAndUnassignedDiffer) {
  // Weight 0 is an assigned value. Cleared on the other side, the field must still be reported as
  // 0 against 'none', not taken for equal because a missing number could read as zero.
  MediaSettings weighed = Paper(0);
  MediaSettings unweighed = Paper(0);
  unweighed.clearMediaWeight();
  EXPECT_THAT(Diff(weighed, unweighed), ElementsAre(Difference("media_weight", "0", "'none'")));
  // The same rule for texts: an assigned empty text shows as a pair of double quotes, an
  // unassigned one as 'none' in single quotes.
  MediaSettings empty_name;
  empty_name.setMediaName("");
  EXPECT_THAT(Diff(empty_name, MediaSettings()),
              ElementsAre(Difference("media_name", "\"\"", "'none'")));
}

// Values that the record text writes alike are told apart: an enumeration value without a name
// by its number, a text by its quotes, so that "A != B" never reads as A equal to B.
TEST(DiffTest, DifferentValuesNeverReadTheSame) {
  // The feed edges 7 and 8 have no name, so the number is what separates their texts. The media
  // name is the very text 'none' on one side and unassigned on the other, and the added double
  // quotes keep the two apart.
  MediaSettings a, b;
  a.setPreferredFeedEdge(static_cast<FeedEdge>(7));
  b.setPreferredFeedEdge(static_cast<FeedEdge>(8));
  a.setMediaName("'none'");
  // Covers three kinds of escape in one value: the newline becomes \n, each inner quote gets a
  // backslash, and the byte 0x01 becomes \x01.
  a.setMediaColor("line\nbreak \"quoted\" \x01");
  b.setMediaColor("line");
  EXPECT_THAT(
      Diff(a, b),
      ElementsAre(
          Difference("media_name", "\"'none'\"", "'none'"),
          Difference("media_color", "\"line\\nbreak \\\"quoted\\\" \\x01\"", "\"line\""),
          Difference("preferred_feed_edge", "unknown FeedEdge (7)", "unknown FeedEdge (8)")));
  // The exact wording for an unnamed colorprefs value is not pinned here. It is enough that the
  // two texts differ and that the left one carries its number, (40).
  UncategorizedSettings x, y;
  x.setCmykRenderingIntent(static_cast<colorprefs::RenderingIntent>(40));
  y.setCmykRenderingIntent(static_cast<colorprefs::RenderingIntent>(41));
  const std::vector<FieldDifference> intents = Diff(x, y);
  // Asserts rather than expects, since the lines below index the first entry and must not run on
  // an empty list.
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_NE(intents[0].left, intents[0].right);
  EXPECT_NE(intents[0].left.find("(40)"), std::string::npos) << intents[0].left;
}

TEST(DiffTest, DifferencesComeInDeclaredOrderAcrossDepths) {
  // The setters run in another order than the expected entries: zoom is set before the colour
  // mode, yet misc.color_mode is listed first. The fields inside misc also come between hostname
  // and tray_to_media_mapping, so nested differences stay at their parent's place and are not
  // gathered at the end.
  TicketSettings a, b;
  a.setHostname("alpha");
  b.setHostname("beta");
  UncategorizedSettings misc;
  misc.setZoom(100);
  a.setMisc(misc);
  // The same object is changed and handed to the other ticket. The ticket filled first still holds
  // zoom 100, as the expected entry 100 against 120 requires.
  misc.setZoom(120);
  misc.setColorMode(COLORMODE_MONOCHROME);
  b.setMisc(misc);
  // Assigns an empty list, which is not the same as leaving the field unassigned: it shows as []
  // against 'none'.
  b.setTrayToMediaMapping({});
  EXPECT_THAT(Diff(a, b),
              ElementsAre(Difference("hostname", "\"alpha\"", "\"beta\""),
                          Difference("misc.color_mode", "'none'", "COLORMODE_MONOCHROME"),
                          Difference("misc.zoom", "100", "120"),
                          Difference("tray_to_media_mapping", "'none'", "[]")));
}

TEST(DiffTest, ANestedRecordOnOneSideIsOneDifferenceWithItsCompactText) {
  // The paper has two assigned fields, but the missing record on the right gives one entry at the
  // path media, not one for each field inside it.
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
  // The first prefix holds real control bytes, the second the printable characters of their
  // escapes. Escaping alone would make both read \x1b; with backslashes doubled, the second reads
  // \\x1b and the two stay distinct.
  pagemarks::PageNumberSettings hostile;
  hostile.setPrefix("\x1b]0;owned\x07\x1b[2J");
  pagemarks::PageNumberSettings lookalike;
  lookalike.setPrefix("\\x1b]0;owned\\x07\\x1b[2J");
  UncategorizedSettings a, b;
  a.setPageNumbers(hostile);
  b.setPageNumbers(lookalike);
  // The literal is split because a hex escape takes in all the hex digits that follow: written in
  // one piece, \x9b31 would be read as a single value too large for a char. The bytes C2 9B are
  // UTF-8 for U+009B, a control character that some terminals treat like ESC followed by [.
  a.setCostCentre(
      "\xc2\x9b"
      "31m");
  EXPECT_THAT(Diff(a, b), ElementsAre(Difference("page_numbers",
                                                 "PageNumberSettings{enabled=0, first_number=0, "
                                                 "prefix=\\x1b]0;owned\\x07\\x1b[2J}",
                                                 "PageNumberSettings{enabled=0, first_number=0, "
                                                 "prefix=\\\\x1b]0;owned\\\\x07\\\\x1b[2J}"),
                                      Difference("cost_centre", "\"\\xc2\\x9b31m\"", "'none'")));

  // Puts the same values inside records that the right side lacks, so they are written through the
  // compact text of a whole record instead of as leaves of their own.
  TicketSettings with_misc;
  with_misc.setMisc(a);
  MediaSettings media;
  media.setMediaName("\x1b[31m\"red\"");
  with_misc.setMedia(media);
  const std::vector<FieldDifference> one_sided = Diff(with_misc, TicketSettings());
  ASSERT_EQ(one_sided.size(), 2u);
  // The raw string shows the text just as it is printed: the ESC byte as \x1b and each quote
  // inside the name with a backslash before it. Media is entry 0 and misc entry 1, whatever the
  // order of the setters.
  EXPECT_EQ(one_sided[0].left, R"(MediaSettings; media_name="\x1b[31m\"red\"")");
  EXPECT_THAT(one_sided[1].left, HasSubstr(R"(prefix=\x1b]0;owned\x07\x1b[2J})"));
  EXPECT_THAT(one_sided[1].left, HasSubstr(R"(cost_centre="\xc2\x9b31m")"));
  for (const FieldDifference& difference : one_sided) {
    // Accepts 0x20 to 0x7E. A byte of 0x80 or above fails on either kind of char: if char is
    // signed it is negative and misses the lower bound, and if unsigned it exceeds the upper one.
    for (const char c : difference.left) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << difference.left;
  }
}

TEST(DiffTest, SequencesDifferElementByElementAndInLength) {
  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  PageRangeSettings insert;
  insert.setPageRangeType(SUBSETFLAG_INSERT);
  // Elements are paired by index and not aligned. Inserting one in the middle of {body, body} is
  // therefore reported as a changed type at [1] and an extra element at [2], not as a single
  // insertion at [1].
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
  // The tray number and the media are given to the constructor, and both are compared like
  // assigned fields, the media down to its weight.
  const TrayConfiguration a(1, Paper(80));
  const TrayConfiguration b(2, Paper(90));
  EXPECT_THAT(Diff(a, b), ElementsAre(Difference("tray_id", "1", "2"),
                                      Difference("media.media_weight", "80", "90")));
  TicketSettings ta, tb;
  ta.setTrayToMediaMapping({a});
  tb.setTrayToMediaMapping({b});
  // Looks at the first entry only, because the media weights of the two trays differ as well and
  // follow it.
  EXPECT_EQ(Diff(ta, tb).front(), Difference("tray_to_media_mapping[0].tray_id", "1", "2"));
}

TEST(DiffTest, ThePincodeStaysMasked) {
  UncategorizedSettings a, b;
  a.setPincode(1234);
  b.setPincode(5678);
  // The two numbers differ, so there must be an entry, although its two sides read the same. The
  // path is then the only sign of what changed.
  const std::vector<FieldDifference> differences = Diff(a, b);
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].path, "pincode");
  EXPECT_EQ(differences[0].left, differences[0].right) << "both masked alike";
  EXPECT_EQ(differences[0].left.find("1234"), std::string::npos);
  // The mask hides the number but not whether there is one: a cleared pincode reads 'none' like
  // other unassigned fields.
  b.clearPincode();
  EXPECT_EQ(Diff(a, b)[0].right, "'none'");
}

TEST(DiffTest, SiblingValuesAreWrittenByTheirOwnOperators) {
  // Both fields hold types of sibling libraries. Page numbers are compared whole, so a change of
  // first_number from 3 to 4 is reported at page_numbers with the full text of each side and not
  // at a path inside it.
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

// --- DiffOptions ----------------------------------------------------------------------------

PageRangeSettings Range(int end, int weight) {
  // The range type is the same for each range made here, so two of them can differ only in their
  // end and in the weight of their media.
  PageRangeSettings range;
  range.setPageRangeType(SUBSETFLAG_BODY);
  range.setPageRangeEnd(end);
  range.setMedia(Paper(weight));
  return range;
}

// Two tickets that differ at the top, in a nested record, and in two elements of a sequence, the
// last of them in two fields.
struct DifferingTickets {
  // The pair gives seven differences: host, job name, media weight, zoom, the weight in element 1
  // (80 against 90), and the end (3 against 5) and weight (80 against 95) in element 2. Element 0
  // is equal on both sides, which one of the cases relies on.
  TicketSettings a = Ticket("alpha", "report", 80, 100, {Range(1, 80), Range(2, 80), Range(3, 80)});
  TicketSettings b = Ticket("beta", "summary", 90, 120, {Range(1, 80), Range(2, 90), Range(5, 95)});

  static TicketSettings Ticket(const char* host, const char* job, int weight, int zoom,
                               std::vector<PageRangeSettings> program) {
    TicketSettings ticket = TicketWithProgram(std::move(program));
    ticket.setHostname(host);
    // Replaces the job name that TicketWithProgram sets; without it the two tickets would agree in
    // that field.
    ticket.setJobName(job);
    ticket.setMedia(Paper(weight));
    UncategorizedSettings misc;
    misc.setZoom(zoom);
    ticket.setMisc(misc);
    return ticket;
  }
};

// The entries of the whole Diff whose paths are `paths`, in its order: what options that leave
// the others out must give.
std::vector<FieldDifference> Kept(const std::vector<FieldDifference>& all,
                                  const std::set<std::string>& paths) {
  // Walks the whole list, not the set, so the result has the order of Diff and not the
  // alphabetical order of the set.
  std::vector<FieldDifference> kept;
  for (const FieldDifference& difference : all) {
    if (paths.count(difference.path) != 0) kept.push_back(difference);
  }
  // Catches a mistyped path in a case, which would otherwise just shorten the expected list. It
  // has to be an EXPECT, because the ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_EQ(kept.size(), paths.size()) << "a path of the case that the whole Diff lacks";
  return kept;
}

// One choice of options with its outcome. `kept` holds full paths as the whole Diff writes them,
// while `ignore` and `only` may use [*]; being a set, it says nothing about order.
struct SelectionCase {
  const char* name;
  std::vector<std::string> ignore;
  std::vector<std::string> only;
  std::set<std::string> kept;
};

TEST(DiffOptionsTest, LeaveOutWhatTheirPathsCover) {
  const DifferingTickets tickets;
  const std::vector<FieldDifference> all = Diff(tickets.a, tickets.b);
  // The cases below are written against exactly these seven entries, so the test stops here if the
  // tickets come to differ in some other way.
  ASSERT_EQ(all.size(), 7u) << ::testing::PrintToString(all);
  const std::set<std::string> every = {"hostname",
                                       "job_name",
                                       "media.media_weight",
                                       "misc.zoom",
                                       "page_program[1].media.media_weight",
                                       "page_program[2].page_range_end",
                                       "page_program[2].media.media_weight"};
  // Returns the seven paths less those given. A path that is not among the seven removes nothing,
  // so a typing error here leaves the expected list too long and the case fails.
  const auto except = [&](std::set<std::string> left_out) {
    std::set<std::string> kept;
    for (const std::string& path : every) {
      if (left_out.count(path) == 0) kept.insert(path);
    }
    return kept;
  };
  // An empty `only` keeps everything, while a filled one keeps just what it covers, and `ignore`
  // is taken away from that. With only page_program and ignore page_program[*].media, the three
  // program entries shrink to page_program[2].page_range_end. Naming a path twice, as in
  // "several", is allowed.
  const SelectionCase cases[] = {
      {"none", {}, {}, every},
      {"a_top_field", {"job_name"}, {}, except({"job_name"})},
      {"a_record_covers_its_fields", {"media"}, {}, except({"media.media_weight"})},
      {"a_sequence_covers_its_elements",
       {"page_program"},
       {},
       except({"page_program[1].media.media_weight", "page_program[2].page_range_end",
               "page_program[2].media.media_weight"})},
      {"any_element",
       {"page_program[*].media"},
       {},
       except({"page_program[1].media.media_weight", "page_program[2].media.media_weight"})},
      {"one_element", {"page_program[1]"}, {}, except({"page_program[1].media.media_weight"})},
      {"an_element_that_does_not_differ", {"page_program[0]"}, {}, every},
      {"an_index_and_any_element_together",
       {"page_program[2].page_range_end", "page_program[*].media.media_weight"},
       {},
       except({"page_program[1].media.media_weight", "page_program[2].page_range_end",
               "page_program[2].media.media_weight"})},
      {"several", {"hostname", "misc.zoom", "hostname"}, {}, except({"hostname", "misc.zoom"})},
      {"only_a_record", {}, {"media"}, {"media.media_weight"}},
      {"only_two_fields", {}, {"misc.zoom", "job_name"}, {"job_name", "misc.zoom"}},
      {"only_a_field_of_any_element",
       {},
       {"page_program[*].page_range_end"},
       {"page_program[2].page_range_end"}},
      {"only_one_element",
       {},
       {"page_program[2]"},
       {"page_program[2].page_range_end", "page_program[2].media.media_weight"}},
      {"only_an_index_and_any_element",
       {},
       {"page_program[1].media", "page_program[*].page_range_end"},
       {"page_program[1].media.media_weight", "page_program[2].page_range_end"}},
      {"only_a_sequence_less_what_is_ignored",
       {"page_program[*].media"},
       {"page_program"},
       {"page_program[2].page_range_end"}},
      {"ignore_wins_where_both_name_a_path", {"media"}, {"media", "hostname"}, {"hostname"}},
      {"ignore_wins_under_what_only_keeps",
       {"page_program[*].media.media_weight"},
       {"page_program[1].media"},
       {}},
      {"ignore_wins_over_what_only_keeps_under_it",
       {"page_program[2]"},
       {"page_program[*].page_range_end"},
       {}},
  };
  for (const SelectionCase& selection : cases) {
    SCOPED_TRACE(selection.name);
    // The member order is ignore, then only. Both are lists of the same type, so exchanging them
    // would compile and invert the meaning of the case.
    const DiffOptions options{selection.ignore, selection.only};
    const std::vector<FieldDifference> expected = Kept(all, selection.kept);
    EXPECT_THAT(Diff(tickets.a, tickets.b, options), ElementsAreArray(expected));
    std::vector<FieldDifference> visited;
    // The callback receives the entries one at a time. Comparing the collected list with the one
    // expected of Diff checks their order as well as their content.
    ForEachDifference(
        tickets.a, tickets.b,
        [&](const FieldDifference& difference) { visited.push_back(difference); }, options);
    EXPECT_EQ(visited, expected);
  }
}

// A record or an element on one side only is one entry, at its own path: a path under it does
// not leave it out, and only keeps it, since it holds what only names.
TEST(DiffOptionsTest, ARecordOrElementOnOneSideIsOneEntryAtItsPath) {
  // The left ticket has one range and no media, the right one two ranges and a media, so the whole
  // Diff is two entries, media and page_program[1].
  TicketSettings a = TicketWithProgram({Range(1, 80)});
  TicketSettings b = TicketWithProgram({Range(1, 80), Range(2, 80)});
  b.setMedia(Paper(80));
  const std::vector<FieldDifference> all = Diff(a, b);
  ASSERT_EQ(all.size(), 2u);
  // Ignoring page_program[*].media leaves the entry page_program[1] in place, since that entry
  // stands for more than its media; the same path under `only` keeps it. The path finishing is
  // accepted as a field of the ticket but does not differ, so keeping only it gives an empty list.
  const SelectionCase cases[] = {
      {"ignore_under_it",
       {"media.media_weight", "page_program[*].media"},
       {},
       {"media", "page_program[1]"}},
      {"ignore_it", {"media", "page_program[1]"}, {}, {}},
      {"ignore_any_element", {"page_program[*]"}, {}, {"media"}},
      {"only_under_it",
       {},
       {"media.media_weight", "page_program[*].media"},
       {"media", "page_program[1]"}},
      {"only_another_element", {}, {"page_program[0]"}, {}},
      {"only_elsewhere", {}, {"finishing"}, {}},
  };
  for (const SelectionCase& selection : cases) {
    SCOPED_TRACE(selection.name);
    EXPECT_THAT(Diff(a, b, DiffOptions{selection.ignore, selection.only}),
                ElementsAreArray(Kept(all, selection.kept)));
  }
}

TEST(DiffOptionsTest, ASequenceOnItsOwnTakesPathsThatBeginWithTheIndex) {
  // Gives one entry for each index: [0] differs in its end (1 against 9), [1] in its weight (80
  // against 90), and [2] exists on the right only.
  const std::vector<PageRangeSettings> a = {Range(1, 80), Range(2, 80)};
  const std::vector<PageRangeSettings> b = {Range(9, 80), Range(2, 90), Range(3, 80)};
  const std::vector<FieldDifference> all = Diff(a, b);
  ASSERT_EQ(all.size(), 3u);
  // Drops the entry at [0] but not the one at [2]: the extra element is a single entry at its own
  // path, even though it too has a page_range_end.
  EXPECT_THAT(Diff(a, b, DiffOptions{{"[*].page_range_end"}, {}}),
              ElementsAreArray(Kept(all, {"[1].media.media_weight", "[2]"})));
  EXPECT_THAT(Diff(a, b, DiffOptions{{}, {"[1]"}}),
              ElementsAreArray(Kept(all, {"[1].media.media_weight"})));
  EXPECT_THAT(Diff(a, b, DiffOptions{{"[2]"}, {"[*]"}}),
              ElementsAreArray(Kept(all, {"[0].page_range_end", "[1].media.media_weight"})));
}

// A set of options that must be refused, with the complete message expected. The message is
// compared in full, so a change of wording in the library has to be made here too.
struct RefusalCase {
  const char* name;
  std::vector<std::string> ignore;
  std::vector<std::string> only;
  const char* message;
};

// Each path is read before anything is compared: one that names no field is refused with the
// nearest names at the step where it fails, as is one that indexes what is no sequence or goes on
// past a value without fields.
TEST(DiffOptionsTest, APathThatNamesNoFieldIsRefusedWithTheNearestNames) {
  // Character positions in the messages count from 1: page_program has 12 letters, so its bracket
  // is character 13, and what follows [*] is character 16. A message names the option and quotes
  // the path as given, with odd bytes escaped. It adds a suggestion only where some name is near,
  // so zzzz gets none.
  const RefusalCase cases[] = {
      {"misspelt_at_the_top",
       {"jobname"},
       {},
       "ignore path \"jobname\": no field jobname in TicketSettings; did you mean job_name?"},
      {"misspelt_inside",
       {"media.media_wieght"},
       {},
       "ignore path \"media.media_wieght\": no field media_wieght in media (a MediaSettings); did "
       "you mean media_weight?"},
      {"misspelt_in_an_element",
       {},
       {"page_program[2].media.mediaweight"},
       "only path \"page_program[2].media.mediaweight\": no field mediaweight in "
       "page_program[2].media (a MediaSettings); did you mean media_weight?"},
      {"nothing_near", {"zzzz"}, {}, "ignore path \"zzzz\": no field zzzz in TicketSettings"},
      {"the_second_path_of_several",
       {"hostname", "misc.zom"},
       {},
       "ignore path \"misc.zom\": no field zom in misc (a UncategorizedSettings); did you mean "
       "zoom?"},
      {"odd_bytes_escaped",
       {},
       {"job\x1bname"},
       "only path \"job\\x1bname\": no field job\\x1bname in TicketSettings; did you mean "
       "job_name?"},
      {"an_index_on_a_record",
       {"media[0]"},
       {},
       "ignore path \"media[0]\": media (a MediaSettings) is no sequence and takes no index"},
      {"an_index_at_the_top",
       {"[*]"},
       {},
       "ignore path \"[*]\": TicketSettings is no sequence and takes no index"},
      {"an_index_on_a_leaf",
       {"job_name[*]"},
       {},
       "ignore path \"job_name[*]\": job_name is no sequence and takes no index"},
      {"past_a_text",
       {"job_name.first"},
       {},
       "ignore path \"job_name.first\": job_name holds a text: no path goes on past it"},
      {"past_an_enumeration",
       {"media.media_type.x"},
       {},
       "ignore path \"media.media_type.x\": media.media_type holds a MediaType: no path goes on "
       "past it"},
      {"past_page_numbers",
       {"misc.page_numbers.prefix"},
       {},
       "ignore path \"misc.page_numbers.prefix\": misc.page_numbers holds a PageNumberSettings, "
       "which Diff compares whole: no path goes on past it"},
      {"a_field_of_a_sequence_without_the_index",
       {"page_program.media"},
       {},
       "ignore path \"page_program.media\": page_program (a PageRangesList) is a sequence: [2] or "
       "[*] names its elements; did you mean page_program[*].media?"},
      {"empty", {""}, {}, "ignore path \"\": an empty path names no field"},
      {"a_dot_at_the_end", {"media."}, {}, "ignore path \"media.\": no field name at character 7"},
      {"a_dot_at_the_start",
       {".media"},
       {},
       "ignore path \".media\": no field name at character 1"},
      {"two_dots", {"media..x"}, {}, "ignore path \"media..x\": no field name at character 7"},
      {"no_number",
       {"page_program[x]"},
       {},
       "ignore path \"page_program[x]\": no index at character 13: [2] or [*] names an element"},
      {"no_closing_bracket",
       {"page_program[1"},
       {},
       "ignore path \"page_program[1\": no index at character 13: [2] or [*] names an element"},
      {"an_index_too_large",
       {"page_program[99999999999999999999999]"},
       {},
       "ignore path \"page_program[99999999999999999999999]\": no index at character 13: [2] or "
       "[*] names an element"},
      {"no_dot_after_an_index",
       {"page_program[*]media"},
       {},
       "ignore path \"page_program[*]media\": . or [ expected at character 16"},
      {"a_stray_bracket", {"media]"}, {}, "ignore path \"media]\": . or [ expected at character 6"},
  };
  // An empty ticket on both sides: there is nothing to report and page_program has no elements,
  // yet page_program[2].media.mediaweight is still refused at its last step. Paths are thus
  // checked against the record types, not against the values present.
  const TicketSettings ticket;
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    const DiffOptions options{refusal.ignore, refusal.only};
    try {
      // Reaching the line after this call means that the path was accepted, which is the failure.
      // An exception of another type is not caught here and fails the test as well.
      Diff(ticket, ticket, options);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), refusal.message);
    }
    bool visited = false;
    EXPECT_THROW(ForEachDifference(
                     ticket, ticket, [&](const FieldDifference&) { visited = true; }, options),
                 std::invalid_argument);
    EXPECT_FALSE(visited);
  }
  // A sequence on its own: its paths begin with the index.
  try {
    // Both sequences are empty, so the field names must come from the element type. With no field
    // leading to the sequence, the message names its type, and the suggestion begins with [*].
    Diff(std::vector<PageRangeSettings>{}, std::vector<PageRangeSettings>{},
         DiffOptions{{"media"}, {}});
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "ignore path \"media\": PageRangesList is a sequence: [2] or [*] names its "
                 "elements; did you mean [*].media?");
  }
}

// The fixture holds nothing; it serves to repeat the tests below for each type in AllRecords.
template <class Record>
class DiffOfRecords : public testing::Test {};
TYPED_TEST_SUITE(DiffOfRecords, AllRecords, RecordTypeNames);

// Diff is empty exactly when the records are equal, swapping the records swaps the sides, the
// two sides of a difference never read the same but for the masked pincode, and
// ForEachDifference hands out what Diff lists.
TYPED_TEST(DiffOfRecords, IsEmptyExactlyWhenEqual) {
  // The seed is fixed, so the generator yields the same numbers on each run and a failing round
  // can be found again by its index.
  std::mt19937 random(20261223);
  // Set up before the loop so that reports raised during any round are still there for the check
  // at the end.
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 200; ++i) {
    const TypeParam a = RandomRecord<TypeParam>(random);
    // Each fourth round compares a record with its own copy, 50 rounds of the 200. Without them
    // the equal case would depend on two random records happening to match.
    const TypeParam b = i % 4 == 0 ? a : RandomRecord<TypeParam>(random);
    const std::vector<FieldDifference> forward = Diff(a, b);
    ASSERT_EQ(forward.empty(), a == b) << i;
    const std::vector<FieldDifference> backward = Diff(b, a);
    ASSERT_EQ(forward.size(), backward.size());
    for (std::size_t k = 0; k < forward.size(); ++k) {
      EXPECT_EQ(forward[k].path, backward[k].path);
      EXPECT_EQ(forward[k].left, backward[k].right);
      // Tests the end of the path, so a pincode inside a nested record is exempt too. The length
      // check must come first: for a path of 4 characters, 4 - 7 would wrap to a huge position and
      // compare would throw std::out_of_range.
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

// Whether `path` is `field` or lies under it.
bool Under(std::string_view path, std::string_view field) {
  // A shared beginning is not enough: media_weight starts with media but does not lie under it, as
  // the next character is _ and not a dot or bracket. Once the beginnings match, the path is at
  // least as long as the field, and the test for equal length keeps the index after it within
  // bounds.
  return path.substr(0, field.size()) == field &&
         (path.size() == field.size() || path[field.size()] == '.' || path[field.size()] == '[');
}

// Ignoring a field and keeping only it split the whole Diff in two: the entries at and under it,
// and the others, each in the order of the whole.
TYPED_TEST(DiffOfRecords, IgnoreAndOnlySplitTheDifferences) {
  std::mt19937 random(20260107);
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 25; ++i) {
    const TypeParam a = RandomRecord<TypeParam>(random);
    const TypeParam b = RandomRecord<TypeParam>(random);
    const std::vector<FieldDifference> all = Diff(a, b);
    // Goes through the top-level fields of the record type from the library's own table, so a
    // field added there is covered without a change here.
    for (const internal::FieldInfo& field :
         internal::FieldTable<internal::ImplType<TypeParam>>::kInfos) {
      const std::string name(field.name);
      std::vector<FieldDifference> under;
      std::vector<FieldDifference> others;
      // Each entry goes to exactly one of the two lists, in the order of the whole Diff, so both
      // can be compared directly with what the options give.
      for (const FieldDifference& difference : all) {
        (Under(difference.path, name) ? under : others).push_back(difference);
      }
      ASSERT_EQ(Diff(a, b, DiffOptions{{}, {name}}), under) << name;
      ASSERT_EQ(Diff(a, b, DiffOptions{{name}, {}}), others) << name;
      // With the same field in both lists nothing is left: `only` drops the other entries and
      // `ignore` takes away the field's own.
      ASSERT_EQ(Diff(a, b, DiffOptions{{name}, {name}}), std::vector<FieldDifference>()) << name;
    }
  }
  EXPECT_THAT(capture.reports(), IsEmpty());
}

}  // namespace
}  // namespace jobspeci_test

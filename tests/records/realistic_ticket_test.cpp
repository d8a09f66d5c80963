// The realistic ticket that the benchmarks measure is what they say it is: the same for the same
// seed, every job-wide field assigned, the asked number of page ranges with about half-filled
// exceptions, eight trays, texts of 8 to 40 bytes and named enumeration values.
#include "support/realistic_ticket.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

// What a walk over a value and everything it holds finds.
struct Census {
  // The counts cover every depth that Take enters, and one Census may gather several values, since
  // Take only ever adds to it.
  std::size_t optional_fields = 0;
  std::size_t assigned_fields = 0;
  std::vector<std::string> unassigned;  // the names of the optional fields not assigned
  std::vector<std::size_t> text_lengths;
  std::size_t unnamed_enumeration_values = 0;
};

// Declared for all the records ahead of the definitions, because the Take of one record calls that
// of the records nested in it, whatever their order in the list.
#define JOBSPECI_TEST_DECLARE_TAKE(Record, FIELDS) void Take(const Record& record, Census& census);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DECLARE_TAKE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DECLARE_TAKE

void Take(const std::string& text, Census& census) { census.text_lengths.push_back(text.size()); }

// Only the prefix text is examined; the other settings of the page numbers do not enter the
// census.
void Take(const pagemarks::PageNumberSettings& numbers, Census& census) {
  Take(numbers.getPrefix(), census);
}

template <class T>
void Take(const std::vector<T>& sequence, Census& census) {
  for (const T& element : sequence) Take(element, census);
}

// int, bool and the enumerations of both libraries.
template <class T, class = std::enable_if_t<std::is_scalar_v<T>>>
void Take(T value, Census& census) {
  // Numbers and booleans leave the census unchanged. For an enumeration, rfind with position 0
  // matches only at the start of the text, so a name that merely contains "unknown " further on is
  // not counted.
  if constexpr (std::is_enum_v<T>) {
    if (ToString(value).rfind("unknown ", 0) == 0) ++census.unnamed_enumeration_values;
  }
}

// The kind of the field, pasted into the macro name, picks how the field is taken.
#define JOBSPECI_TEST_TAKE_FIELD(kind, name, Stem, T) JOBSPECI_TEST_TAKE_##kind(name, Stem)
// Every optional field ends up either in assigned_fields or in unassigned, so the two together add
// up to optional_fields. The getter is called only after the presence check, and an unassigned
// record is not entered, so its inner fields are not counted at all.
#define JOBSPECI_TEST_TAKE_Optional(name, Stem) \
  ++census.optional_fields;                     \
  if (record.has##Stem()) {                     \
    ++census.assigned_fields;                   \
    Take(record.get##Stem(), census);           \
  } else {                                      \
    census.unassigned.push_back(#name);         \
  }
#define JOBSPECI_TEST_TAKE_Secret JOBSPECI_TEST_TAKE_Optional
// A required field has no presence to check: its value is walked, but it counts neither as
// optional nor as assigned.
#define JOBSPECI_TEST_TAKE_Required(name, Stem) Take(record.get##Stem(), census);
#define JOBSPECI_TEST_DEFINE_TAKE(Record, FIELDS) \
  void Take(const Record& record, Census& census) { FIELDS(JOBSPECI_TEST_TAKE_FIELD) }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_TAKE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DEFINE_TAKE

template <class T>
Census CensusOf(const T& value) {
  Census census;
  Take(value, census);
  return census;
}

// The optional fields of the ticket itself that are not assigned, without walking into them.
std::vector<std::string> UnassignedTicketFields(const TicketSettings& record) {
  Census census;
// Asks every field for its presence whatever its kind, so this compiles only while each field of
// the ticket has such an accessor.
#define JOBSPECI_TEST_TICKET_FIELD(kind, name, Stem, T) \
  if (!record.has##Stem()) census.unassigned.push_back(#name);
  JOBSPECI_TICKET_SETTINGS_FIELDS(JOBSPECI_TEST_TICKET_FIELD)
#undef JOBSPECI_TEST_TICKET_FIELD
  return census.unassigned;
}

TEST(RealisticTicket, TheSameSeedGivesAnEqualTicketAndAnotherSeedAnotherTicket) {
  for (const int page_ranges : {0, 1, 10}) {
    SCOPED_TRACE(page_ranges);
    EXPECT_EQ(RealisticTicket(page_ranges, 7), RealisticTicket(page_ranges, 7));
    EXPECT_NE(RealisticTicket(page_ranges, 7), RealisticTicket(page_ranges, 8));
    // Checked apart from the whole ticket, so that a seed which changed other values but not this
    // text would still be noticed.
    EXPECT_NE(RealisticTicket(page_ranges, 7).getHostname(),
              RealisticTicket(page_ranges, 8).getHostname());
  }
  EXPECT_EQ(RealisticTicket(3), RealisticTicket(3, 1)) << "the default seed is 1";
}

TEST(RealisticTicket, HoldsTheAskedPageRangesAndEightNumberedTrays) {
  for (const int page_ranges : {1, 10, 100, 1000}) {
    SCOPED_TRACE(page_ranges);
    const TicketSettings ticket = RealisticTicket(page_ranges);
    EXPECT_EQ(ticket.getPageProgram().size(), static_cast<std::size_t>(page_ranges));
    const std::vector<TrayConfiguration> trays = ticket.getTrayToMediaMapping();
    // Must stop the test on a mismatch, because the loop below indexes the vector up to
    // kRealisticTrays.
    ASSERT_EQ(trays.size(), static_cast<std::size_t>(kRealisticTrays));
    // Tray numbers start at 1: trays[0] has id 1.
    for (int i = 0; i < kRealisticTrays; ++i) EXPECT_EQ(trays[i].getTrayId(), i + 1);
  }
}

TEST(RealisticTicket, EveryJobWideFieldAndEveryTrayMediaFieldIsAssigned) {
  const TicketSettings ticket = RealisticTicket(10);
  // A census of the whole ticket would not do here, as it would also list the fields that the page
  // range exceptions leave unassigned on purpose. Comparing with an empty list makes a failure
  // print the missing names.
  EXPECT_EQ(UnassignedTicketFields(ticket), std::vector<std::string>{});
  EXPECT_EQ(CensusOf(ticket.getMedia()).unassigned, std::vector<std::string>{});
  EXPECT_EQ(CensusOf(ticket.getFinishing()).unassigned, std::vector<std::string>{});
  EXPECT_EQ(CensusOf(ticket.getMisc()).unassigned, std::vector<std::string>{});
  EXPECT_EQ(CensusOf(ticket.getTrayToMediaMapping()).unassigned, std::vector<std::string>{});
}

TEST(RealisticTicket, PageRangesHaveTheirOwnFieldsAndHalfFilledExceptions) {
  // Shared by all 100 ranges, so the share below is taken over all their exceptions together and a
  // single range may stray from one half.
  Census exceptions;
  for (const PageRangeSettings& range : RealisticTicket(100).getPageProgram()) {
    ASSERT_TRUE(range.hasMedia() && range.hasFinishing() && range.hasMisc());
    // Each presence adds 0 or 1, so the sum is 5 only when all five fields are assigned.
    EXPECT_EQ(range.hasPageRangeStart() + range.hasPageRangeEnd() + range.hasPageCount() +
                  range.hasBundleIndex() + range.hasInsertPosition(),
              5);
    Take(range.getMedia(), exceptions);
    Take(range.getFinishing(), exceptions);
    Take(range.getMisc(), exceptions);
  }
  const double filled =
      static_cast<double>(exceptions.assigned_fields) / exceptions.optional_fields;
  // Both bounds are exclusive: 480 assigned of 1000 gives 0.48 and passes, while 450 gives 0.45
  // and fails.
  EXPECT_GT(filled, 0.45);
  EXPECT_LT(filled, 0.55);
}

TEST(RealisticTicket, TextsAreEightToFortyBytesAndEveryEnumerationValueHasAName) {
  for (const int page_ranges : {1, 100}) {
    SCOPED_TRACE(page_ranges);
    const Census census = CensusOf(RealisticTicket(page_ranges));
    // With no texts, min_element and max_element would return the end iterator, which must not be
    // dereferenced.
    ASSERT_FALSE(census.text_lengths.empty());
    EXPECT_GE(*std::min_element(census.text_lengths.begin(), census.text_lengths.end()),
              kRealisticTextMinBytes);
    EXPECT_LE(*std::max_element(census.text_lengths.begin(), census.text_lengths.end()),
              kRealisticTextMaxBytes);
    EXPECT_EQ(census.unnamed_enumeration_values, 0u);
  }
}

TEST(SparseRangesTicket, TheJobWidePartIsTheRealisticOneAndEachRangeChangesOneOrTwoSettings) {
  const TicketSettings ticket = SparseRangesTicket(200, 5);
  TicketSettings job_wide = ticket;
  // With its page program emptied, the copy must equal a ticket made for zero ranges from the same
  // seed; the original keeps its ranges for the checks below.
  job_wide.setPageProgram({});
  EXPECT_EQ(job_wide, RealisticTicket(0, 5));
  EXPECT_EQ(ticket, SparseRangesTicket(200, 5));

  const std::vector<PageRangeSettings> ranges = ticket.getPageProgram();
  ASSERT_EQ(ranges.size(), 200u);
  std::size_t ranges_with_two = 0;
  // The first range must start at page 1, and each later one right after the end of its
  // predecessor: after a range of pages 1 to 4, the next must start at 5.
  int next_page = 1;
  for (const PageRangeSettings& range : ranges) {
    EXPECT_FALSE(range.hasMedia() || range.hasFinishing() || range.hasPageCount() ||
                 range.hasBundleIndex() || range.hasInsertPosition());
    EXPECT_EQ(range.getPageRangeStart(), next_page) << "ranges follow each other";
    // Equality is allowed, so a range may be a single page.
    EXPECT_GE(range.getPageRangeEnd(), range.getPageRangeStart());
    next_page = range.getPageRangeEnd() + 1;
    ASSERT_TRUE(range.hasMisc());
    // The census counts at every depth, so an assigned nested record would count once for itself
    // and again for each assigned optional field inside it.
    const std::size_t assigned = CensusOf(range.getMisc()).assigned_fields;
    EXPECT_TRUE(assigned == 1 || assigned == 2) << assigned;
    ranges_with_two += assigned == 2;
  }
  // Of the 200 ranges, 61 to 139 may change two settings, so neither case can crowd out the other.
  EXPECT_GT(ranges_with_two, 60u);
  EXPECT_LT(ranges_with_two, 140u);
}

}  // namespace
}  // namespace jobspeci_test

// What the JSON reader and writer allocate, counted at N and 8N page ranges: neither holds a
// document, so beyond the records' own allocations (reading) or the text's (writing) what they
// allocate does not grow with the input.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/json.h"
#include "support/allocation_counter.h"
#include "support/realistic_ticket.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

constexpr int kSmall = 20;
constexpr int kLarge = 8 * kSmall;

JsonOptions Revealed() {
  JsonOptions options;
  options.reveal_pincode = true;
  return options;
}

// Reads and writes a ticket once, so that what is made once on first use (the names of
// colorprefs' enumerators) is not counted.
void WarmUp() {
  const TicketSettings ticket = RealisticTicket(1);
  static_cast<void>(FromJson<TicketSettings>(ToJson(ticket, Revealed())));
}

template <class Operation>
std::size_t AllocationsOf(Operation operation) {
  const AllocationCounter counter;
  operation();
  return counter.allocations();
}

// The allocations of reading a realistic ticket of `page_ranges` ranges that a copy of the
// ticket does not make: the reader's own.
std::size_t ReadersOwnAllocations(int page_ranges) {
  const TicketSettings ticket = RealisticTicket(page_ranges);
  const std::string json = ToJson(ticket, Revealed());
  TicketSettings read;
  const std::size_t reading = AllocationsOf([&] { read = FromJson<TicketSettings>(json); });
  EXPECT_EQ(read, ticket);
  const std::size_t copying = AllocationsOf([&] { const TicketSettings copy = read; });
  EXPECT_GE(reading, copying);
  return reading - copying;
}

TEST(JsonAllocations, ReadingAllocatesTheRecordsAndABoundedRest) {
  WarmUp();
  const std::size_t small = ReadersOwnAllocations(kSmall);
  const std::size_t large = ReadersOwnAllocations(kLarge);
  // The sequences grow by doubling, three more times for eight times the ranges.
  EXPECT_LE(large, small + 8) << "at " << kSmall << " ranges " << small << ", at " << kLarge
                              << " ranges " << large;
  EXPECT_LE(small, 32u);
}

// A realistic ticket whose page ranges have no page numbers: pagemarks hands out a prefix only
// as a copy, which the writer cannot help making.
TicketSettings TicketWithoutRangePageNumbers(int page_ranges) {
  TicketSettings ticket = RealisticTicket(page_ranges);
  std::vector<PageRangeSettings> ranges = ticket.getPageProgram();
  for (PageRangeSettings& range : ranges) {
    if (!range.hasMisc()) continue;
    UncategorizedSettings misc = range.getMisc();
    misc.clearPageNumbers();
    range.setMisc(misc);
  }
  ticket.setPageProgram(ranges);
  return ticket;
}

TEST(JsonAllocations, WritingAllocatesTheTextAlone) {
  const TicketSettings small_ticket = TicketWithoutRangePageNumbers(kSmall);
  const TicketSettings large_ticket = TicketWithoutRangePageNumbers(kLarge);
  WarmUp();
  for (const int indent : {-1, 2}) {
    JsonOptions options = Revealed();
    options.indent = indent;
    const std::size_t small = AllocationsOf([&] { ToJson(small_ticket, options); });
    const std::size_t large = AllocationsOf([&] { ToJson(large_ticket, options); });
    // The text grows by doubling, three more times for eight times the ranges.
    EXPECT_LE(large, small + 4) << "indent " << indent;
    EXPECT_LE(small, 32u) << "indent " << indent;
  }
}

}  // namespace
}  // namespace jobspeci_test

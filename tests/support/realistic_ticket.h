// A ticket shaped like those a controller handles in production, for the benchmarks and for the
// tests that pin what the benchmarks measure.
//
// Every field of the ticket is assigned, and so is every field of its own media, finishing and
// misc records (the job-wide settings). The tray mapping holds kRealisticTrays trays, numbered
// from 1, each with fully described media. The page program holds `page_ranges` ranges; each has
// all its own fields and a media, finishing and misc record of its own, of which every field is
// assigned with probability one half (the exceptions of a range to the job-wide settings).
// Texts are 8 to 40 bytes of letters, digits, '-', '_' and '.'; numbers are 0 to 9999; every
// enumeration value has a name.
//
// The choices come from one std::mt19937 seeded with `seed`, walking the field tables, so the
// same page_ranges and seed give equal tickets on every run and machine, and different seeds give
// distinct tickets.
//
//   TicketSettings ticket = RealisticTicket(10);           // 10 page ranges, seed 1
//   TicketSettings other = RealisticTicket(10, 2);         // the same shape, other values
#ifndef JOBSPECI_TESTS_SUPPORT_REALISTIC_TICKET_H
#define JOBSPECI_TESTS_SUPPORT_REALISTIC_TICKET_H

#include <cstddef>
#include <cstdint>

#include "jobspeci/jobspeci.h"

namespace jobspeci_test {

inline constexpr int kRealisticTrays = 8;
inline constexpr std::size_t kRealisticTextMinBytes = 8;
inline constexpr std::size_t kRealisticTextMaxBytes = 40;
// The chance, in percent, that a field of a page range's media, finishing or misc is assigned.
inline constexpr int kRealisticRangeFillPercent = 50;

zarn::iface::jobspeci::TicketSettings RealisticTicket(int page_ranges, std::uint32_t seed = 1);

// The realistic ticket's job-wide part and trays with a page program of sparse ranges: each
// holds its type, start and end and a misc record with one or two of its fields assigned (two
// with probability one half), chosen at random; no media and no finishing of its own. The
// ranges a ticket holds when most pages follow the job and a few differ in one setting.
zarn::iface::jobspeci::TicketSettings SparseRangesTicket(int page_ranges, std::uint32_t seed = 1);

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_REALISTIC_TICKET_H

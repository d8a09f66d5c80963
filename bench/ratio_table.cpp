/*
 * Collects the result of each suite benchmark as it finishes and prints the comparison tables from
 * those results. ReportRuns files them by benchmark name in one of two maps, results_ until
 * BeginSettledRun is called and settled_results_ after it. PrintTable, to be called once the runs
 * are done, rebuilds the same names with BenchmarkName and looks them up through Find, FindSettled
 * and LimitOf. It then hands over to PrintGoals, which ends with PrintRequests and PrintHeap. A
 * lookup that finds nothing yields null, and the tables show "-" or leave the row or block out, so
 * a filtered run still prints.
 */
#include "ratio_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "suite.h"

namespace jobspeci_bench {
namespace {

// The format must consume exactly one double. The text is cut at 63 characters, since snprintf
// keeps the last byte of the buffer for the terminator.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The unit is chosen from the unrounded value, so 1500 becomes "1.50 us" while 999.96 stays in the
// first branch and prints as "1000.0 ns".
std::string Time(double nanoseconds) {
  if (nanoseconds < 1e3) return Format("%.1f ns", nanoseconds);
  if (nanoseconds < 1e6) return Format("%.2f us", nanoseconds / 1e3);
  if (nanoseconds < 1e9) return Format("%.2f ms", nanoseconds / 1e6);
  return Format("%.2f s", nanoseconds / 1e9);
}

// Allocation counts are averages per operation and may be fractional: 3 prints as "3" and 2.5 as
// "2.5". From 10,000 on the fraction is dropped, so 12345.6 prints as "12346".
std::string Count(double count) {
  if (count == std::floor(count) || count >= 1e4) return Format("%.0f", count);
  return Format("%.1f", count);
}

// A time of zero stands for a missing run here, so either side at or below zero gives "-" and no
// division takes place. Otherwise the decimals shrink as the ratio grows: 0.456 gives "0.46",
// 12.34 gives "12.3" and 250 gives "250".
std::string Ratio(double numerator, double denominator) {
  if (numerator <= 0 || denominator <= 0) return "-";
  const double ratio = numerator / denominator;
  return Format(ratio < 10 ? "%.2f" : ratio < 100 ? "%.1f" : "%.0f", ratio);
}

// The spread of the repetitions, as a percentage of their mean.
std::string Spread(double variation) {
  // Negative is the initial -1 of Result::variation, left in place when no cv aggregate was
  // reported. A variation of 0.034 prints as "3%".
  return variation < 0 ? "-" : Format("%.0f%%", variation * 100);
}

std::string Bytes(double bytes) {
  // The switch to kB comes at 10,000 rather than 1,000, and a kB is 1,000 bytes: 9999 prints as
  // "9999 B" and 12345 as "12.3 kB".
  return Format(bytes < 1e4 ? "%.0f B" : "%.1f kB", bytes < 1e4 ? bytes : bytes / 1e3);
}

// Right-aligned columns of the given widths; the first column is left-aligned.
std::string Row(const std::vector<std::string>& cells, const std::vector<int>& widths) {
  std::string row = "  ";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The widths are indexed by cell without a check, so there must be at least as many widths as
    // cells. Whoever adds a column has to add its width too.
    const int width = widths[i];
    // The size is cast to int so that the difference can go below zero and be clamped. An unsigned
    // subtraction would wrap to a huge padding. A cell wider than its column is printed whole and
    // pushes the rest of its row to the right.
    const int pad = std::max(0, width - static_cast<int>(cells[i].size()));
    if (i == 0) {
      row += cells[i] + std::string(static_cast<std::size_t>(pad), ' ');
    } else {
      row += "  " + std::string(static_cast<std::size_t>(pad), ' ') + cells[i];
    }
  }
  return row + '\n';
}

const char* TableName(Operation operation) {
  // Indexed by the numeric value of the Operation, so the names must stand in the order of the
  // enumerators, and a new operation in the tables needs its name at the matching place. The
  // memcpy row of the summary does not come through here; it passes its own label.
  static constexpr const char* kNames[] = {"SizeOf",   "Encode",     "Encode, room", "Decode",
                                           "copy",     "copy floor", "==",           "<",
                                           "toString", "ToJson",     "FromJson"};
  return kNames[static_cast<std::size_t>(operation)];
}

// The rows of each subject's table: the record operations, then the JSON ones.
std::vector<Operation> TableRows() {
  std::vector<Operation> rows(std::begin(kOperations), std::end(kOperations));
  rows.insert(rows.end(), std::begin(kJsonOperations), std::end(kJsonOperations));
  return rows;
}

// A cell of the goals: the figure, marked with '!' where it misses its goal, as the linearity
// block marks its figures.
std::string Marked(const std::string& figure, bool missed) {
  return missed ? figure + " !" : figure;
}

// Subjects without page ranges go by their own name. For distinct tickets the title gives the size
// of the whole set, encoded size times number of tickets: 4096 tickets of 2048 bytes make 8 MiB.
std::string SubjectTitle(const Subject& subject) {
  if (subject.page_ranges == 0) return subject.name;
  std::string title = "Ticket P=" + std::to_string(subject.page_ranges);
  if (!subject.distinct) return title + ", one ticket again and again (it stays in the caches)";
  return title + ", " + std::to_string(subject.values) + " distinct tickets of " +
         Format("%.0f", subject.jobspeci_bytes * static_cast<double>(subject.values) / (1 << 20)) +
         " MiB encoded, one per operation";
}

}  // namespace

// The benchmark library calls this with batches of finished runs, single repetitions as well as
// aggregates. The base class goes first so that the usual console lines still appear; the loop
// then keeps what the tables need.
void RatioTableReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A failed run leaves no entry, so its cells read as missing instead of showing a time of
    // zero.
    if (run.error_occurred) continue;
    // The run name carries no aggregate suffix, so the repetitions, the median and the cv of one
    // benchmark all land in the same Result.
    const std::string name = run.run_name.str();
    // Benchmarks that the suite does not know are still printed by the base class but stay out of
    // the tables.
    if (FindBenchmark(name) == nullptr) continue;
    std::map<std::string, Result>& results = settled_ ? settled_results_ : results_;
    const bool aggregate = run.run_type == Run::RT_Aggregate;
    // Only the variation is written, through operator[], so the cv may arrive before or after the
    // median without disturbing the other fields.
    if (aggregate && run.aggregate_name == "cv") {
      results[name].variation = run.cpu_accumulated_time;  // a fraction, not a time
      continue;
    }
    const bool median = aggregate && run.aggregate_name == "median";
    // Drops the remaining aggregates, such as mean and stddev, which would otherwise overwrite the
    // figures below.
    if (aggregate && !median) continue;
    Result& result = results[name];
    // Once a median is stored, a single repetition no longer replaces it. Until then each
    // repetition overwrites the one before, so a benchmark without aggregates keeps its last one.
    if (result.median && !median) continue;
    result.median = median;
    // The adjusted time is per iteration in the run's own unit, and the multiplier is the number
    // of those units in a second. A run of 2.5 us gives 2.5 / 1e6 * 1e9 = 2500 ns.
    result.nanoseconds =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    // A counter that the benchmark did not set reads as 0, which the tables cannot tell from a
    // measured zero.
    const auto allocations = run.counters.find("allocs");
    result.allocations = allocations == run.counters.end() ? 0 : allocations->second.value;
    const auto stream_allocations = run.counters.find("stream_allocs");
    result.stream_allocations =
        stream_allocations == run.counters.end() ? 0 : stream_allocations->second.value;
    const auto allowed_allocations = run.counters.find("allowed_allocs");
    result.allowed_allocations =
        allowed_allocations == run.counters.end() ? 0 : allowed_allocations->second.value;
    // The largest count over all runs, both allocators included. It starts at 1, and PrintTable
    // uses it for the wording of its heading and for the note about single short repetitions.
    repetitions_ = std::max<long>(repetitions_, static_cast<long>(run.repetitions));
  }
}

// The pointer leads into the map's own entry and stays valid while further results are added,
// since std::map does not move its nodes. Null means that the benchmark has no result under the
// default allocator.
const RatioTableReporter::Result* RatioTableReporter::Find(const std::string& name) const {
  const auto found = results_.find(name);
  return found == results_.end() ? nullptr : &found->second;
}

const RatioTableReporter::Result* RatioTableReporter::FindSettled(const std::string& name) const {
  const auto found = settled_results_.find(name);
  return found == settled_results_.end() ? nullptr : &found->second;
}

const RatioTableReporter::Result* RatioTableReporter::LimitOf(Operation operation,
                                                              const Subject& subject) const {
  // An empty operation name marks an operation that the library has no benchmark for, so the
  // lookup is skipped. PrintTable makes the same test for protobuf and its arena.
  if (*OperationName(Library::kSimdjson, operation) == '\0') return nullptr;
  return Find(BenchmarkName(Library::kSimdjson, operation, subject));
}

// Answers for the subject as a whole, so that the header, the widths and every row agree on
// whether the two limit columns exist, even where a single row has no limit.
bool RatioTableReporter::HasLimits(const Subject& subject) const {
  return std::any_of(std::begin(kJsonOperations), std::end(kJsonOperations),
                     [&](Operation operation) { return LimitOf(operation, subject) != nullptr; });
}

void RatioTableReporter::PrintTable(std::ostream& out) const {
  // Without results from the default allocator nothing is printed at all, the goals, requests and
  // heap included, because they are reached from the end of this method.
  if (results_.empty()) return;
  out << "\n=== jobspeci against protobuf and memcpy, all from this run: CPU time per operation, "
      << (repetitions_ > 1 ? "median of " + std::to_string(repetitions_) + " repetitions"
                           : std::string("one repetition"))
      << "\n"
         "A ratio below 1 means jobspeci is faster. cv: the spread of the repetitions (standard\n"
         "deviation / mean). allocs: allocations per operation. memcpy copies the subject's\n"
         "jobspeci-encoded bytes once: the floor. The peer's operations: SizeOf ByteSizeLong,\n"
         "Encode SerializeToString, Decode ParseFromArray into a new message, copy the copy\n"
         "constructor, == MessageDifferencer::Equals, toString ShortDebugString, ToJson\n"
         "MessageToJsonString, FromJson JsonStringToMessage into a new message; < has none.\n"
         "arena: the peer's Decode (ParseFromArray) and copy (CopyFrom) into a message on a fresh\n"
         "google::protobuf::Arena, and j/arena jobspeci's ratio to it.\n"
         "The JSON of both sides keeps the field names of the tables and writes the pincode.\n"
         "Encode writes into a new stream, Encode, room into one that has room already (the\n"
         "peer: SerializeToString into a string it used before). Decode includes the copy of the\n"
         "bytes into the ByteStream it reads. stream: the allocations of the stream an operation\n"
         "writes or reads, counted apart from its own. copy floor: one allocation of the\n"
         "implementation object and a copy of its members, what a copy cannot go below.\n"
         "limit: simdjson's parse of jobspeci's JSON text, touching every value, where\n"
         "the simdjson peer is built: what reading the text costs at least.\n"
         "Every figure is of the default allocator, as a process starts with it.";
  // Taken from the stored results and not from settled_, so a settled run that produced no figures
  // adds no empty columns.
  const bool settled = !settled_results_.empty();
  if (settled) {
    out << " settled: jobspeci's\n"
           "time in the run after it, with glibc's mmap threshold at 32 MiB and its trim threshold "
           "at\n64 MiB (as a long-running process reaches them), and its ratio to protobuf's "
           "there.";
  }
  out << '\n';

  // One width for each of the twelve base columns, then two for the settled pair and a last one
  // for "per range". The header, the widths and the row cells are built separately and must keep
  // the same order: base, settled, per range, limit. With everything present that makes 17
  // columns.
  std::vector<int> widths = {12, 10, 4, 6, 6, 10, 4, 6, 17, 15, 10, 7};
  if (settled) widths.insert(widths.end(), {10, 11});
  widths.push_back(9);
  for (std::size_t s = 0; s < Subjects().size(); ++s) {
    const Subject& subject = Subjects()[s];
    const Result* memcpy_result =
        Find(BenchmarkName(Library::kMemcpy, Operation::kMemcpy, subject));
    // A subject gets a table when its memcpy or at least one jobspeci operation ran. This keeps
    // subjects that a benchmark filter left out from printing empty tables.
    bool any = memcpy_result != nullptr;
    for (const Operation operation : TableRows()) {
      any = any || Find(BenchmarkName(Library::kJobspeci, operation, subject)) != nullptr;
    }
    if (!any) continue;
    // Zero makes Ratio print "-" in the jobspeci/memcpy column when memcpy did not run.
    const double memcpy_ns = memcpy_result ? memcpy_result->nanoseconds : 0;

    out << '\n' << SubjectTitle(subject) << ": " << Bytes(subject.jobspeci_bytes);
    if (subject.protobuf_bytes > 0) out << " (protobuf " << Bytes(subject.protobuf_bytes) << ")";
    if (subject.jobspeci_json_bytes > 0) {
      out << ", JSON " << Bytes(subject.jobspeci_json_bytes);
      if (subject.protobuf_json_bytes > 0) {
        out << " (protobuf " << Bytes(subject.protobuf_json_bytes) << ")";
      }
    }
    out << "; memcpy " << (memcpy_result ? Time(memcpy_ns) : "-") << "; Decode and copy need "
        << Count(subject.allocation_budget) << " allocations\n";
    std::vector<std::string> header = {"operation",
                                       "jobspeci",
                                       "cv",
                                       "allocs",
                                       "stream",
                                       "protobuf",
                                       "cv",
                                       "allocs",
                                       "jobspeci/protobuf",
                                       "jobspeci/memcpy",
                                       "arena",
                                       "j/arena"};
    if (settled) header.insert(header.end(), {"settled", "settled j/p"});
    if (subject.page_ranges > 0) header.push_back("per range");
    const bool limits = HasLimits(subject);
    // A copy for each subject, because the optional columns differ between subjects while the
    // shared widths must stay as they are.
    std::vector<int> subject_widths = widths;
    // Has to come before the limit widths are added: only until then is the "per range" width the
    // last entry.
    if (subject.page_ranges == 0) subject_widths.pop_back();
    if (limits) {
      header.insert(header.end(), {"limit", "jobspeci/limit"});
      subject_widths.insert(subject_widths.end(), {10, 14});
    }
    out << Row(header, subject_widths);
    for (const Operation operation : TableRows()) {
      const Result* ours = Find(BenchmarkName(Library::kJobspeci, operation, subject));
      const Result* peer = *OperationName(Library::kProtobuf, operation) == '\0'
                               ? nullptr
                               : Find(BenchmarkName(Library::kProtobuf, operation, subject));
      const Result* arena = *OperationName(Library::kProtobufArena, operation) == '\0'
                                ? nullptr
                                : Find(BenchmarkName(Library::kProtobufArena, operation, subject));
      // A row needs jobspeci's or protobuf's figure; an arena result alone does not bring one.
      if (ours == nullptr && peer == nullptr) continue;
      // The cells follow the header built above, column by column. Each ratio needs both of its
      // runs, so one missing side turns only the cells that depend on it into "-".
      std::vector<std::string> row = {
          TableName(operation),
          ours ? Time(ours->nanoseconds) : "-",
          ours ? Spread(ours->variation) : "-",
          ours ? Count(ours->allocations) : "-",
          ours && ours->stream_allocations > 0 ? Count(ours->stream_allocations) : "-",
          peer ? Time(peer->nanoseconds) : "-",
          peer ? Spread(peer->variation) : "-",
          peer ? Count(peer->allocations) : "-",
          ours && peer ? Ratio(ours->nanoseconds, peer->nanoseconds) : "-",
          ours ? Ratio(ours->nanoseconds, memcpy_ns) : "-",
          arena ? Time(arena->nanoseconds) : "-",
          ours && arena ? Ratio(ours->nanoseconds, arena->nanoseconds) : "-"};
      if (settled) {
        const Result* ours_settled =
            FindSettled(BenchmarkName(Library::kJobspeci, operation, subject));
        // The peer's settled time is looked up only when its default run exists, which also covers
        // operations that the peer does not have.
        const Result* peer_settled =
            peer == nullptr ? nullptr
                            : FindSettled(BenchmarkName(Library::kProtobuf, operation, subject));
        row.push_back(ours_settled ? Time(ours_settled->nanoseconds) : "-");
        row.push_back(ours_settled && peer_settled
                          ? Ratio(ours_settled->nanoseconds, peer_settled->nanoseconds)
                          : "-");
      }
      if (subject.page_ranges > 0) {
        // A plain division that includes the fixed part of the ticket, unlike the cost of each
        // further range in the summary below.
        row.push_back(ours ? Time(ours->nanoseconds / subject.page_ranges) : "-");
      }
      if (limits) {
        const Result* limit = LimitOf(operation, subject);
        row.push_back(limit ? Time(limit->nanoseconds) : "-");
        row.push_back(ours && limit ? Ratio(ours->nanoseconds, limit->nanoseconds) : "-");
      }
      out << Row(row, subject_widths);
    }
  }

  // The goal figure: the cost of a page range should not grow with the page program. A ticket's
  // time is a fixed part (its own fields, its eight trays) and a part per page range, so the
  // cost of each further range is measured against the ticket with one range:
  // (T(P) - T(1)) / (P - 1). The plain time per range falls with P only because the fixed part
  // is spread over more ranges.
  std::vector<const Subject*> distinct;
  // The one-range ticket is the base that gets subtracted, so it is kept out of the columns. This
  // also keeps P - 1 from being zero for the subjects in the list.
  const Subject* p1 = nullptr;
  for (const Subject& subject : Subjects()) {
    if (!subject.distinct) continue;
    if (subject.page_ranges == 1) {
      p1 = &subject;
    } else {
      distinct.push_back(&subject);
    }
  }
  const auto time_of = [&](Library library, Operation operation, const Subject& subject) {
    const Result* result = Find(BenchmarkName(library, operation, subject));
    return result ? result->nanoseconds : 0.0;
  };
  // With T(1) = 1000 ns and T(10) = 5500 ns, each further range costs 4500 / 9 = 500 ns. A missing
  // run gives 0. Noise can make the result negative when T(P) comes out below T(1), and callers
  // therefore treat anything not above zero as no figure.
  const auto further_range = [&](Library library, Operation operation, const Subject& subject) {
    const double base = p1 ? time_of(library, operation, *p1) : 0.0;
    const double total = time_of(library, operation, subject);
    return base > 0 && total > 0 ? (total - base) / (subject.page_ranges - 1) : 0.0;
  };
  const Subject* p10 = nullptr;
  const Subject* p1000 = nullptr;
  for (const Subject* subject : distinct) {
    if (subject->page_ranges == 10) p10 = subject;
    if (subject->page_ranges == 1000) p1000 = subject;
  }
  out << "\njobspeci's cost of each further page range on distinct tickets, (T(P) - T(1)) / (P - 1)"
         " (the goal: P=1000 within 10 % of P=10)\n";
  std::vector<std::string> header = {"operation"};
  for (const Subject* subject : distinct) {
    header.push_back("P=" + std::to_string(subject->page_ranges));
  }
  header.push_back("P=1000 / P=10");
  std::vector<int> summary_widths(header.size(), 10);
  // How far P=1000 / P=10 may be from 1, and how many rows are further.
  constexpr double kLinearityGoal = 0.10;
  int outside_goal = 0;
  // The last heading, "P=1000 / P=10", is 13 characters long and would not fit the common width of
  // 10.
  summary_widths.back() = static_cast<int>(header.back().size());
  out << Row(header, summary_widths);
  // Prints one line and counts it in outside_goal when it misses, so every row has to be printed
  // before the footnote is decided.
  const auto summary_row = [&](const char* label, Library library, Operation operation) {
    std::vector<std::string> row = {label};
    for (const Subject* subject : distinct) {
      const double ns = further_range(library, operation, *subject);
      row.push_back(ns > 0 ? Time(ns) : "-");
    }
    const double at_10 = p10 ? further_range(library, operation, *p10) : 0.0;
    const double at_1000 = p1000 ? further_range(library, operation, *p1000) : 0.0;
    std::string ratio = at_10 > 0 && at_1000 > 0 ? Ratio(at_1000, at_10) : "-";
    // The deviation counts in both directions, so 0.85 is marked just like 1.15. The test uses the
    // unrounded quotient: 1.104 prints as "1.10 !". Comparing the text with "-" first ensures that
    // both costs are above zero before the division.
    if (ratio != "-" && std::abs(at_1000 / at_10 - 1) > kLinearityGoal) {
      ratio += " !";
      ++outside_goal;
    }
    row.push_back(ratio);
    out << Row(row, summary_widths);
  };
  for (const Operation operation : TableRows()) {
    summary_row(TableName(operation), Library::kJobspeci, operation);
  }
  // Shows how a bare copy scales over the same tickets, as a yardstick for the rows above. It is
  // marked and counted like them.
  summary_row("memcpy", Library::kMemcpy, Operation::kMemcpy);
  if (outside_goal > 0) {
    out << "  ! outside the goal: more than 10 % from 1\n";
  }
  if (repetitions_ <= 1) {
    out << "  These figures come from one short repetition (bench-quick), too short to judge the\n"
           "  goal: `cmake --workflow --preset bench` gives the medians of five.\n";
  }
  PrintGoals(out);
}

void RatioTableReporter::PrintGoals(std::ostream& out) const {
  // What a goal holds against: the peer's time, memcpy's or the copy floor's, or the allocations
  // beyond those that the goal allows for: those a Decode or copy needs (AllocationBudget), or
  // pagemarks' own in an Encode.
  enum class Against {
    kProtobuf,
    kProtobufArena,
    kMemcpy,
    kCopyFloor,
    kLimit,
    // Computed like kAllocations, but a limit of 0 is a real goal here: a single allocation beyond
    // the allowance misses it.
    kBudget,
    kAllocations
  };
  struct Goal {
    Operation operation;
    Against against;
    double limit;  // 0: shown without a goal
  };
  // Each entry becomes one row of the goals table, in this order. For the entries other than
  // kBudget, a limit of 0 shows the figure without judging it, as for Decode and copy against
  // memcpy.
  static constexpr Goal kGoals[] = {
      {Operation::kSizeOf, Against::kProtobuf, 0.3},
      {Operation::kEncode, Against::kProtobuf, 0.5},
      {Operation::kEncodeWithRoom, Against::kProtobuf, 0.5},
      {Operation::kEncode, Against::kMemcpy, 15},
      {Operation::kEncodeWithRoom, Against::kMemcpy, 15},
      {Operation::kEncodeWithRoom, Against::kAllocations, 1},
      {Operation::kDecode, Against::kProtobuf, 0.5},
      {Operation::kDecode, Against::kProtobufArena, 0.5},
      {Operation::kDecode, Against::kMemcpy, 0},
      {Operation::kDecode, Against::kBudget, 0},
      {Operation::kCopy, Against::kProtobuf, 0.6},
      {Operation::kCopy, Against::kProtobufArena, 0.6},
      {Operation::kCopy, Against::kMemcpy, 0},
      {Operation::kCopy, Against::kCopyFloor, 1.2},
      {Operation::kCopy, Against::kBudget, 0},
      {Operation::kText, Against::kProtobuf, 0.1},
      {Operation::kToJson, Against::kProtobuf, 0.1},
      {Operation::kFromJson, Against::kProtobuf, 0.15},
      {Operation::kFromJson, Against::kLimit, 5},
  };
  const auto label = [](const Goal& goal) {
    std::string text = TableName(goal.operation);
    switch (goal.against) {
      case Against::kProtobuf:
        text += " / protobuf";
        break;
      case Against::kProtobufArena:
        text += " / protobuf arena";
        break;
      case Against::kMemcpy:
        text += " / memcpy";
        break;
      case Against::kCopyFloor:
        text += " / floor";
        break;
      case Against::kLimit:
        text += " / simdjson";
        break;
      case Against::kBudget:
        // Returns at once because the common ending leaves out a bound of 0, and here that bound
        // has to be shown.
        return text + " allocs beyond need <= 0";
      case Against::kAllocations:
        text += " allocs beyond pagemarks'";
        break;
    }
    return goal.limit > 0 ? text + " <= " + Format("%g", goal.limit) : text;
  };
  // The figure of a goal on one subject and whether it misses; no figure where a run is missing.
  const auto figure = [&](const Goal& goal, const Subject& subject) -> std::string {
    // Each goal judges jobspeci's own run under the default allocator; the settled results play no
    // part in the goals.
    const Result* ours = Find(BenchmarkName(Library::kJobspeci, goal.operation, subject));
    if (ours == nullptr) return "-";
    double value = 0;
    std::string text;
    switch (goal.against) {
      case Against::kProtobuf:
      case Against::kProtobufArena:
      case Against::kMemcpy:
      case Against::kCopyFloor:
      case Against::kLimit: {
        // Most baselines are the same operation in another library. Memcpy and the copy floor are
        // benchmarks of their own, so their operation is fixed whatever the goal's operation is.
        const Result* base =
            goal.against == Against::kProtobuf
                ? Find(BenchmarkName(Library::kProtobuf, goal.operation, subject))
            : goal.against == Against::kProtobufArena
                ? Find(BenchmarkName(Library::kProtobufArena, goal.operation, subject))
            : goal.against == Against::kMemcpy
                ? Find(BenchmarkName(Library::kMemcpy, Operation::kMemcpy, subject))
            : goal.against == Against::kLimit
                ? LimitOf(goal.operation, subject)
                : Find(BenchmarkName(Library::kJobspeci, Operation::kCopyFloor, subject));
        if (base == nullptr || base->nanoseconds <= 0) return "-";
        // The goal is judged on this unrounded value while the cell shows the rounded text, so
        // 0.504 against a limit of 0.5 appears as "0.50 !".
        value = ours->nanoseconds / base->nanoseconds;
        text = Ratio(ours->nanoseconds, base->nanoseconds);
        break;
      }
      case Against::kBudget:
      case Against::kAllocations:
        // Negative when the operation allocates less than it is allowed to, which meets the goal.
        value = ours->allocations - ours->allowed_allocations;
        text = Count(value);
        break;
    }
    // Landing exactly on the limit meets the goal. The second condition keeps the entries shown
    // without a goal from being marked, since their limit of 0 would be exceeded by any positive
    // ratio.
    return Marked(text, value > goal.limit && (goal.limit > 0 || goal.against == Against::kBudget));
  };

  std::vector<const Subject*> tickets;
  std::vector<std::string> header = {"goal"};
  for (const Subject& subject : Subjects()) {
    if (subject.page_ranges == 0) continue;
    tickets.push_back(&subject);
    // The "d" prefix keeps the columns apart where a repeated ticket and a distinct one have the
    // same number of page ranges.
    header.push_back((subject.distinct ? "d P=" : "P=") + std::to_string(subject.page_ranges));
  }
  out << "\nThe goals on the tickets, from this run under the default allocator: P= one ticket "
         "again and\nagain, d P= distinct tickets; a figure marked ! misses its goal\n";
  std::vector<int> widths(header.size(), 9);
  // Wide enough for the longest label, "Encode, room allocs beyond pagemarks' <= 1", at 42
  // characters.
  widths.front() = 44;
  out << Row(header, widths);
  for (const Goal& goal : kGoals) {
    std::vector<std::string> row = {label(goal)};
    for (const Subject* subject : tickets) row.push_back(figure(goal, *subject));
    out << Row(row, widths);
  }
  out << "What stands in the way of a goal marked !, with the profiles: bench/NOTES.md (Decode "
         "and copy:\nthe allocator's fast path and the requests below; ToJson, FromJson and "
         "toString: JSON and text)\n";

  out << "\nEvery record's copy against its floor (one allocation of its implementation object "
         "and a copy\nof its members), goal copy / floor <= 1.2\n";
  const std::vector<int> floor_widths = {30, 10, 10, 12};
  out << Row({"subject", "copy", "floor", "copy / floor"}, floor_widths);
  // Covers all subjects, not only the tickets. One that lacks either run is left out instead of
  // being shown with "-".
  for (const Subject& subject : Subjects()) {
    const Result* copy = Find(BenchmarkName(Library::kJobspeci, Operation::kCopy, subject));
    const Result* floor = Find(BenchmarkName(Library::kJobspeci, Operation::kCopyFloor, subject));
    if (copy == nullptr || floor == nullptr) continue;
    // Reuses the goal logic from above with a goal built on the spot. Its limit of 1.2 also stands
    // in kGoals and in the heading, so the three have to change together.
    out << Row({subject.name, Time(copy->nanoseconds), Time(floor->nanoseconds),
                figure({Operation::kCopy, Against::kCopyFloor, 1.2}, subject)},
               floor_widths);
  }
  PrintRequests(out);
  PrintHeap(out);
}

void RatioTableReporter::PrintRequests(std::ostream& out) const {
  // glibc's per-thread cache serves requests of up to 1,032 bytes, and its small bins chunks below
  // 1,024; a larger request takes the slow path and first consolidates the small chunks freed
  // before it, which every later small request then misses in the cache. The goal leaves room
  // below both.
  constexpr std::size_t kServedFast = 1000;
  out << "\nEach record's implementation object with its control block, one request (the largest "
         "of "
         "a\ndefault record, as the allocation counter records it), goal <= "
      << kServedFast
      << " bytes: glibc's per-thread\ncache serves up to 1032, and a larger request first "
         "consolidates the small chunks freed before\nit; a realistic ticket's Decode and copy "
         "make one UncategorizedSettings object per page range\nand one for the ticket\n";
  const std::vector<int> request_widths = {30, 12};
  out << Row({"record", "request"}, request_widths);
  // These figures come from ImplementationRequests and not from the stored benchmark results, so a
  // benchmark filter does not thin them out. A request of exactly 1000 bytes still meets the goal
  // and 1001 is marked.
  for (const RequestFigure& figure : ImplementationRequests()) {
    out << Row({figure.record, Marked(Format("%.0f B", static_cast<double>(figure.bytes)),
                                      figure.bytes > kServedFast)},
               request_widths);
  }
}

void RatioTableReporter::PrintHeap(std::ostream& out) const {
  const std::vector<HeapFigure> figures = HeapAfterDecode();
  // Without figures the whole section is left out, its heading included.
  if (figures.empty()) return;
  // The goals: a realistic ticket at most 2.8 bytes of heap per wire byte, and a page program of
  // sparse ranges at most 0.75 of what it held when every optional field of fixed width was a
  // std::optional (a misc record then took the same large block whatever it held).
  constexpr double kRealisticGoal = 2.8;
  // The heading prints both the goal and the earlier figure from the same constant, so they stay
  // in step when it changes.
  constexpr double kSparseGoal = 0.75 * kSparseRangesHeapBefore;
  out << "\nThe heap that a decoded ticket holds per byte of its encoding (glibc's bytes in use, "
         "chunk headers\nincluded), goal <= "
      << Format("%.1f", kRealisticGoal)
      << " for realistic tickets and <= " << Format("%.1f", kSparseGoal) << " (0.75 of "
      << Format("%.1f", kSparseRangesHeapBefore) << ") for sparse page ranges\n";
  const std::vector<int> heap_widths = {30, 12, 12, 14};
  out << Row({"ticket", "wire", "heap", "heap / wire"}, heap_widths);
  for (const HeapFigure& figure : figures) {
    // A ticket of 1000 wire bytes that holds 2500 bytes of heap gives 2.50, within the goal for
    // realistic tickets. The wire size must not be zero. As in the other goals, the mark follows
    // the unrounded ratio, so 2.804 prints as "2.80 !".
    const double ratio = figure.heap_bytes / figure.wire_bytes;
    const double goal = figure.sparse ? kSparseGoal : kRealisticGoal;
    out << Row({figure.name, Bytes(figure.wire_bytes), Bytes(figure.heap_bytes),
                Marked(Format("%.2f", ratio), ratio > goal)},
               heap_widths);
  }
}

}  // namespace jobspeci_bench

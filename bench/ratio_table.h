// The console output of the suite, and at its end the comparison table of the same run: per
// subject and operation, jobspeci's time and allocations beside the peer's, the ratios
// jobspeci / protobuf and jobspeci / memcpy, and for tickets the time per page range; then the
// goals of the suite, each cell marked where this run misses its goal, and the heap that a
// decoded ticket holds per byte of its encoding. Every figure is of the default allocator; a
// second run under the settled allocator (main.cpp), where there is one, adds its own column.
#ifndef JOBSPECI_BENCH_RATIO_TABLE_H
#define JOBSPECI_BENCH_RATIO_TABLE_H

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace jobspeci_bench {

enum class Operation;
struct Subject;

class RatioTableReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override;

  // The runs reported from now on are those of the settled allocator: the second column.
  void BeginSettledRun() { settled_ = true; }

  // The table of every suite benchmark that ran: medians where there were repetitions.
  void PrintTable(std::ostream& out) const;

 private:
  struct Result {
    double nanoseconds = 0;          // CPU time per operation
    double allocations = 0;          // per operation
    double stream_allocations = 0;   // per operation, those of its stream, counted apart
    double allowed_allocations = 0;  // per operation, those its goal allows for
    double variation = -1;           // the coefficient of variation of the repetitions; -1 for none
    bool median = false;
  };
  const Result* Find(const std::string& name) const;
  const Result* FindSettled(const std::string& name) const;
  // simdjson's run of `operation` on `subject`, the limit of the JSON rows; null where none ran.
  const Result* LimitOf(Operation operation, const Subject& subject) const;
  bool HasLimits(const Subject& subject) const;
  void PrintGoals(std::ostream& out) const;
  void PrintHeap(std::ostream& out) const;
  void PrintRequests(std::ostream& out) const;

  bool settled_ = false;
  std::map<std::string, Result> results_;          // the default allocator's
  std::map<std::string, Result> settled_results_;  // the settled allocator's, where it ran
  long repetitions_ = 1;
};

}  // namespace jobspeci_bench

#endif  // JOBSPECI_BENCH_RATIO_TABLE_H

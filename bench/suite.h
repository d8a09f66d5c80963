// The benchmark suite: the record operations of jobspeci, the same operations on a protobuf peer,
// and memcpy of the same encoded bytes as the floor, on the same subjects in the same run.
//
// A subject is one of the records, or a realistic ticket (support/realistic_ticket.h) with P page
// ranges, either one ticket measured again and again (it stays in the caches) or a pool of
// distinct tickets, walked one ticket per iteration, whose encoded bytes are far beyond the
// last-level cache. Each subject's values live in a Pool, built when its first benchmark runs and
// released when the run moves on to the next subject.
//
// Every benchmark is named library/operation/subject, e.g. jobspeci/Encode/Ticket/P:10/distinct,
// and reports the allocations per operation (`allocs`), the allocations of the stream that it
// writes or reads, counted apart (`stream_allocs`), the bytes it processed where bytes apply,
// and for tickets the time per page range (`per_range`). The ratio table (ratio_table.h) reads
// the runs back through FindBenchmark.
#ifndef JOBSPECI_BENCH_SUITE_H
#define JOBSPECI_BENCH_SUITE_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/jobspeci.h"
#include "support/allocation_counter.h"
#include "support/realistic_ticket.h"

namespace jobspeci_bench {

using namespace zarn::iface::jobspeci;

// kProtobufArena: the peer's Decode and copy into a message on a fresh google::protobuf::Arena.
// kSimdjson reads the JSON texts only: the limit of FromJson.
enum class Library { kJobspeci, kProtobuf, kProtobufArena, kMemcpy, kSimdjson };

// The operations, in table order; kMemcpy is the floor of its subject. kEncode writes into a new
// stream, kEncodeWithRoom into one that already has room for the bytes, as a stream that is
// written again and again has; kCopyFloor is jobspeci's alone: one allocation of the record's
// implementation object and a copy of its members, what a copy cannot go below.
enum class Operation {
  kSizeOf,
  kEncode,
  kEncodeWithRoom,
  kDecode,
  kCopy,
  kCopyFloor,
  kEqual,
  kLess,
  kText,
  kToJson,
  kFromJson,
  kMemcpy
};
inline constexpr Operation kOperations[] = {
    Operation::kSizeOf, Operation::kEncode, Operation::kEncodeWithRoom,
    Operation::kDecode, Operation::kCopy,   Operation::kCopyFloor,
    Operation::kEqual,  Operation::kLess,   Operation::kText};
// The JSON operations, measured where jobspeci::json is built (json_benchmarks.cpp).
inline constexpr Operation kJsonOperations[] = {Operation::kToJson, Operation::kFromJson};

// The name of an operation in a library; empty where the library has no such operation.
const char* OperationName(Library library, Operation operation);

struct Subject {
  std::string record;   // the record type: MediaSettings, ..., TicketSettings
  std::string name;     // in benchmark names: MediaSettings, Ticket/P:10, Ticket/P:10/distinct
  int page_ranges = 0;  // of a ticket; 0 for the other records
  bool distinct = false;

  // Known once the subject's pools are built.
  std::size_t values = 0;
  double jobspeci_bytes = 0;       // the mean encoded size of one value
  double protobuf_bytes = 0;       // the same for the peer
  double jobspeci_json_bytes = 0;  // the mean size of one value's JSON, where JSON is measured
  double protobuf_json_bytes = 0;  // the same for the peer's JSON
  // The mean allocations that Decode and copy need for one value (AllocationBudget).
  double allocation_budget = 0;
};

// The subjects in run order: the five records inside a ticket, then the tickets with 1, 10, 100
// and 1000 page ranges, once alone and once as pools of distinct tickets.
std::vector<Subject>& Subjects();

// The encoded bytes a pool of distinct tickets holds at least.
void SetPoolBytes(std::size_t bytes);
std::size_t PoolBytes();

// library/operation/subject: jobspeci/Encode/Ticket/P:10, memcpy/MediaSettings.
std::string BenchmarkName(Library library, Operation operation, const Subject& subject);

// What the table needs to know of a benchmark, by its name.
struct BenchmarkInfo {
  Library library;
  Operation operation;
  std::size_t subject;
};
const BenchmarkInfo* FindBenchmark(const std::string& name);

// Registers one benchmark of `subject` under library/operation/subject.
void AddBenchmark(Library library, Operation operation, std::size_t subject,
                  std::function<void(benchmark::State&)> body);

// Registers the whole suite: per subject, jobspeci's operations, memcpy, and the peer's
// operations where the peer is built.
void RegisterSuite();

// The peer's operations on `subject` (peer/peer_benchmarks.cpp); built with the peer only.
void RegisterPeerBenchmarks(std::size_t subject);
// The peer's library and version, for the context lines.
std::string PeerDescription();

// jobspeci's JSON operations on `subject` (json_benchmarks.cpp); built with jobspeci::json only.
void RegisterJsonBenchmarks(std::size_t subject);

// The heap that a decoded ticket holds: realistic tickets (support/realistic_ticket.h) and
// tickets of sparse page ranges, each decoded once with nothing else alive in between; empty
// where the allocator cannot tell its bytes in use.
struct HeapFigure {
  std::string name;  // "realistic P=100", "sparse ranges P=1000"
  bool sparse = false;
  double wire_bytes = 0;  // the ticket's encoding
  double heap_bytes = 0;  // the heap that the decoded ticket holds: its blocks and their headers
};
std::vector<HeapFigure> HeapAfterDecode();

// The largest allocation request of each record's default value, as the allocation counter
// records it: its implementation object with its control block (and those of the records it
// requires), what every Decode and copy of it asks the allocator for.
struct RequestFigure {
  std::string record;
  std::size_t bytes = 0;
};
std::vector<RequestFigure> ImplementationRequests();

// The heap per wire byte of the sparse ranges before the fixed-width optional fields were
// packed (internal/packed_optional.h), which their goal holds against.
inline constexpr double kSparseRangesHeapBefore = 11.07;

// simdjson's parse of `subject`'s JSON texts (peer/simdjson_benchmarks.cpp); built with the
// simdjson peer only.
void RegisterSimdjsonBenchmarks(std::size_t subject);

// Stops the run with `message`: the benchmarks would measure something other than they say.
[[noreturn]] inline void Fail(const std::string& message) {
  std::fprintf(stderr, "record-benchmarks: %s\n", message.c_str());
  std::exit(1);
}

// Releases every pool when the run moves on to another subject, so that one subject's pools at a
// time are held.
void EnterSubject(std::size_t subject);
void OnLeavingSubject(std::function<void()> release);

// The values of one subject: one value, or the distinct tickets of a pool; `copies` equal them
// and lie elsewhere in memory, for comparisons that must read both sides.
template <class Record>
struct Pool {
  std::vector<Record> values;
  std::vector<Record> copies;
  std::vector<std::vector<std::uint8_t>> encoded;
  std::vector<std::size_t> budgets;              // AllocationBudget of each value
  std::vector<std::size_t> pagemarks_encodings;  // PagemarksEncodeAllocations of each value
  std::size_t largest_encoding = 0;
  // Where the next benchmark on this pool starts: each goes on where the last one stopped, so the
  // tickets it reaches first are those touched longest ago.
  std::size_t cursor = 0;
};

// The values of `subject` (the records come from a realistic ticket with 10 page ranges).
template <class Record>
std::vector<Record> SubjectValues(const Subject& subject);

// The allocations that Decode and a copy need for `record`: one per record (its implementation
// object), one per text longer than the short-string buffer (a PageNumberSettings' prefix
// among them) and one per sequence that holds elements.
template <class Record>
std::size_t AllocationBudget(const Record& record);

// The allocations that pagemarks' own marshaller makes when it encodes the PageNumberSettings
// values inside `record` into a stream with room: that component's, not this library's.
template <class Record>
std::size_t PagemarksEncodeAllocations(const Record& record);

template <class Record>
std::vector<std::uint8_t> Encoded(const Record& record) {
  auto stream = std::make_shared<ByteStream>();
  MarshallerOf<Record>::type::Encode(stream, record, nullptr, nullptr);
  return stream->Bytes();
}

// The pool of `subject`, built on first use; it checks that every value decodes from its bytes to
// an equal value and that every copy equals its value.
template <class Record>
Pool<Record>& PoolFor(std::size_t subject) {
  static std::unique_ptr<Pool<Record>> pool;
  static std::size_t pool_subject = 0;
  static const bool released_on_leaving = (OnLeavingSubject([] { pool.reset(); }), true);
  static_cast<void>(released_on_leaving);
  EnterSubject(subject);
  if (pool && pool_subject == subject) return *pool;

  auto built = std::make_unique<Pool<Record>>();
  Subject& facts = Subjects()[subject];
  built->values = SubjectValues<Record>(facts);
  built->copies = built->values;
  double total = 0;
  double budget = 0;
  for (std::size_t i = 0; i < built->values.size(); ++i) {
    built->budgets.push_back(AllocationBudget(built->values[i]));
    built->pagemarks_encodings.push_back(PagemarksEncodeAllocations(built->values[i]));
    budget += static_cast<double>(built->budgets.back());
    built->encoded.push_back(Encoded(built->values[i]));
    const auto& bytes = built->encoded.back();
    total += static_cast<double>(bytes.size());
    if (bytes.size() > built->largest_encoding) built->largest_encoding = bytes.size();
    auto stream = std::make_shared<ByteStream>(bytes);
    if (!(MarshallerOf<Record>::type::Decode(stream, nullptr, nullptr) == built->values[i]) ||
        !(built->copies[i] == built->values[i])) {
      Fail(facts.name + ": value " + std::to_string(i) + " does not come back equal");
    }
  }
  facts.values = built->values.size();
  facts.jobspeci_bytes = total / static_cast<double>(built->values.size());
  facts.allocation_budget = budget / static_cast<double>(built->values.size());
  pool = std::move(built);
  pool_subject = subject;
  return *pool;
}

// The allocations of the running Measure: those of them that belong to a stream, and those that
// the operation needs (a Decode or a copy: its values' AllocationBudget) or that are another
// component's (an Encode: pagemarks' own), which its goal allows for.
struct AllocationTally {
  const jobspeci_test::AllocationCounter* counter = nullptr;
  std::size_t stream = 0;
  std::size_t allowed = 0;
};
inline AllocationTally& CurrentTally() {
  static AllocationTally tally;
  return tally;
}

// make(), whose allocations are the stream's that an operation writes or reads, not the
// operation's: they are counted apart, as stream_allocs.
template <class Make>
auto StreamMadeBy(Make make) {
  AllocationTally& tally = CurrentTally();
  const std::size_t before = tally.counter->allocations();
  auto made = make();
  tally.stream += tally.counter->allocations() - before;
  return made;
}

// Runs `operation(index)` once per iteration over the values of a pool of `size`, from *cursor on,
// and reports the allocations per operation, those of its stream apart, those its goal allows for
// (what `operation` adds to CurrentTally().allowed), and the bytes that `operation` returns it
// processed.
template <class Body>
void Measure(benchmark::State& state, std::size_t size, std::size_t& cursor, bool reports_bytes,
             Body operation) {
  std::size_t index = cursor % size;
  std::int64_t bytes = 0;
  std::size_t allocations = 0;
  AllocationTally& tally = CurrentTally();
  {
    const jobspeci_test::AllocationCounter counter;
    tally = AllocationTally{&counter, 0};
    for (auto _ : state) {
      bytes += static_cast<std::int64_t>(operation(index));
      if (++index == size) index = 0;
    }
    allocations = counter.allocations();
  }
  cursor = index;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations - tally.stream),
                                                benchmark::Counter::kAvgIterations);
  state.counters["stream_allocs"] =
      benchmark::Counter(static_cast<double>(tally.stream), benchmark::Counter::kAvgIterations);
  state.counters["allowed_allocs"] =
      benchmark::Counter(static_cast<double>(tally.allowed), benchmark::Counter::kAvgIterations);
  tally = AllocationTally{};
  if (reports_bytes) state.SetBytesProcessed(bytes);
}

// A stream whose buffer holds no bytes and has room for `bytes`: the vector's buffer moves into
// the stream with it.
inline std::shared_ptr<ByteStream> StreamWithRoom(std::size_t bytes) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(bytes);
  return std::make_shared<ByteStream>(std::move(buffer));
}

// The room of the stream that kEncodeWithRoom writes into: many encodings of the pool's largest
// value, so that a new stream is needed seldom; its allocations count as the stream's.
inline std::size_t RoomForEncodings(std::size_t largest_encoding) {
  return std::max(std::size_t{1} << 20, 4 * largest_encoding);
}

// The time per page range, for the tickets.
inline void ReportPerRange(benchmark::State& state, const Subject& subject) {
  if (subject.page_ranges == 0) return;
  state.counters["per_range"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * subject.page_ranges,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Calls f with a null pointer to the record type that `subject` holds.
template <class F>
void WithRecordType(const Subject& subject, F f) {
#define JOBSPECI_BENCH_DISPATCH(Record, FIELDS) \
  if (subject.record == #Record) return f(static_cast<Record*>(nullptr));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_DISPATCH(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_DISPATCH
  Fail("no record type " + subject.record);
}

}  // namespace jobspeci_bench

#endif  // JOBSPECI_BENCH_SUITE_H

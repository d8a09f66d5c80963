/*
 * Defines the subjects, measures jobspeci's operations and memcpy on them, and keeps the registry
 * that leads from a benchmark's name back to its library, operation and subject. RegisterSuite
 * walks Subjects() and registers one closure per operation; when the benchmark library runs a
 * closure, MeasureJobspeci fetches the subject's pool and hands Measure a lambda that performs one
 * operation on one value. Fetching a pool passes through EnterSubject, which first drops the pools
 * of the subject before it. Subjects travel as indices into one static vector, so its order must
 * not change once benchmarks are registered. The counting walks further down supply the allocation
 * budgets that the pools store and the lambdas add to the tally.
 */
#include "suite.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstring>
#include <limits>
#include <map>
#include <string_view>

#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"

namespace jobspeci_bench {
namespace {

// 64 MiB, or 67,108,864 bytes. A pool of distinct tickets reads it while it is being built, so a
// later change does not resize a pool that already exists.
std::size_t pool_bytes = std::size_t{64} << 20;

// The static is built on the first call, so registration does not depend on the order in which
// globals are initialized. Map nodes do not move, which keeps the pointers from FindBenchmark
// valid while more entries are added.
std::map<std::string, BenchmarkInfo>& Registry() {
  static std::map<std::string, BenchmarkInfo> registry;
  return registry;
}

// Holds one callback per record type whose PoolFor has run, because PoolFor registers from the
// initializer of a static.
std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

// The maximum is no valid index, so the first EnterSubject is always taken as a change of subject.
std::size_t current_subject = std::numeric_limits<std::size_t>::max();

const char* LibraryName(Library library) {
  switch (library) {
    case Library::kJobspeci:
      return "jobspeci";
    case Library::kProtobuf:
      return "protobuf";
    case Library::kProtobufArena:
      return "protobuf-arena";
    case Library::kSimdjson:
      return "simdjson";
    case Library::kMemcpy:
      break;
  }
  return "memcpy";
}

// Each case passes Measure a lambda that returns the bytes it processed; cases that pass false for
// reports_bytes return 0, which is then not reported. Anything set up before the call to Measure
// lies outside both the timed loop and its allocation counter.
template <class Record>
void MeasureJobspeci(benchmark::State& state, std::size_t subject, Operation operation) {
  using Marshaller = typename MarshallerOf<Record>::type;
  // Building the pool may be slow and allocates a lot, so it has to happen before Measure starts.
  // The reference holds until another subject is entered.
  Pool<Record>& pool = PoolFor<Record>(subject);
  const std::vector<Record>& values = pool.values;
  const std::size_t size = values.size();
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto brokers = MakeInterfaceBrokers();
  switch (operation) {
    case Operation::kSizeOf:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        // The computed size counts as the bytes processed, although nothing is written.
        const int bytes = Marshaller::SizeOf(values[i]);
        benchmark::DoNotOptimize(bytes);
        return bytes;
      });
      break;
    case Operation::kEncode:
      // A new stream each time: the growth of its buffer is part of Encode.
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        auto stream = StreamMadeBy([] { return std::make_shared<ByteStream>(); });
        Marshaller::Encode(stream, values[i], handler, brokers);
        benchmark::DoNotOptimize(stream->Bytes().data());
        return stream->Bytes().size();
      });
      break;
    case Operation::kEncodeWithRoom: {
      // One stream written again and again, as a connection's is; a full one is replaced.
      const std::size_t room = RoomForEncodings(pool.largest_encoding);
      // Lives outside the lambda so that it survives from one iteration to the next.
      std::shared_ptr<ByteStream> stream;
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        // The subtraction cannot wrap, since a value is encoded only when it fits. With a largest
        // encoding of 300 bytes the room is 1,048,576: after 3,495 such values 76 bytes are left,
        // and the next one gets a new stream. Room is at least four times the largest encoding, so
        // a new stream takes any value of the pool.
        if (!stream || room - stream->Bytes().size() < pool.encoded[i].size()) {
          // Drops the old buffer before the new one is allocated, so that two are not held at
          // once.
          stream.reset();
          stream = StreamMadeBy([room] { return StreamWithRoom(room); });
        }
        // The stream keeps the earlier encodings, so only the growth belongs to this iteration.
        const std::size_t before = stream->Bytes().size();
        Marshaller::Encode(stream, values[i], handler, brokers);
        benchmark::DoNotOptimize(stream->Bytes().data());
        CurrentTally().allowed += pool.pagemarks_encodings[i];
        return stream->Bytes().size() - before;
      });
      break;
    }
    case Operation::kDecode:
      // A receiver's stream holds its own bytes, so the copy into the stream is part of it; its
      // allocations are counted apart.
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        auto stream = StreamMadeBy([&] { return std::make_shared<ByteStream>(pool.encoded[i]); });
        // The decoded record dies at the end of the lambda, so its release is part of the measured
        // time.
        Record decoded = Marshaller::Decode(stream, handler, brokers);
        benchmark::DoNotOptimize(decoded);
        CurrentTally().allowed += pool.budgets[i];
        return pool.encoded[i].size();
      });
      break;
    case Operation::kCopy:
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        // As with Decode, the destruction of the copy is timed along with its construction.
        Record copy = values[i];
        benchmark::DoNotOptimize(copy);
        CurrentTally().allowed += pool.budgets[i];
        return 0;
      });
      break;
    case Operation::kCopyFloor:
      // What a copy cannot go below: one allocation of the implementation object, a copy of its
      // members (nested records copy through their own handles) and its release.
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        using Impl = internal::ImplType<Record>;
        const std::unique_ptr<Impl> copy(new Impl(*internal::RecordAccess::Get(values[i])));
        benchmark::DoNotOptimize(copy.get());
        CurrentTally().allowed += pool.budgets[i];
        return 0;
      });
      break;
    case Operation::kEqual:
      // Equal values, apart in memory: the walk reads every field of both.
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        const bool equal = values[i] == pool.copies[i];
        benchmark::DoNotOptimize(equal);
        return 0;
      });
      break;
    case Operation::kLess:
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        // PoolFor has checked that the two are equal, so no differing field can settle the order
        // early.
        const bool less = values[i] < pool.copies[i];
        benchmark::DoNotOptimize(less);
        return 0;
      });
      break;
    case Operation::kText:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::string text = values[i].toString();
        benchmark::DoNotOptimize(text.data());
        return text.size();
      });
      break;
    case Operation::kToJson:
    case Operation::kFromJson:
      // Fail does not return, so control cannot run on into the memcpy case.
      Fail("the JSON operations are measured by json_benchmarks.cpp");
    case Operation::kMemcpy: {
      // Sized for the largest encoding, so one buffer allocated up front takes every value.
      std::vector<std::uint8_t> destination(pool.largest_encoding);
      // Lets the buffer's address escape; together with ClobberMemory after each copy this keeps
      // the compiler from dropping writes that nothing reads.
      benchmark::DoNotOptimize(destination.data());
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::vector<std::uint8_t>& bytes = pool.encoded[i];
        std::memcpy(destination.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        return bytes.size();
      });
      break;
    }
  }
  ReportPerRange(state, Subjects()[subject]);
}

}  // namespace

// The two tables are indexed by the enumerator's value, so their order must follow Operation:
// kDecode is 3 and gives "Decode" or "ParseFromArray". A new operation needs an entry at the same
// place in both.
const char* OperationName(Library library, Operation operation) {
  static constexpr const char* kJobspeci[] = {"SizeOf",   "Encode",    "EncodeWithRoom", "Decode",
                                              "Copy",     "CopyFloor", "Equal",          "Less",
                                              "ToString", "ToJson",    "FromJson"};
  static constexpr const char* kProtobuf[] = {"ByteSizeLong",
                                              "SerializeToString",
                                              "SerializeToReusedString",
                                              "ParseFromArray",
                                              "CopyConstruct",
                                              "",
                                              "MessageDifferencerEquals",
                                              "",
                                              "ShortDebugString",
                                              "MessageToJsonString",
                                              "JsonStringToMessage"};
  // kMemcpy is 11 and the tables end at index 10, so it must be answered before the lookup.
  if (operation == Operation::kMemcpy) return library == Library::kMemcpy ? "memcpy" : "";
  const auto index = static_cast<std::size_t>(operation);
  switch (library) {
    case Library::kJobspeci:
      return kJobspeci[index];
    case Library::kProtobuf:
      return kProtobuf[index];
    case Library::kProtobufArena:
      return operation == Operation::kDecode ? "ParseFromArray"
             : operation == Operation::kCopy ? "CopyFrom"
                                             : "";
    case Library::kSimdjson:
      return operation == Operation::kFromJson ? "ParseTouchingEveryValue" : "";
    case Library::kMemcpy:
      break;
  }
  return "";
}

std::vector<Subject>& Subjects() {
  // Filled once, on the first call. The vector is handed out as mutable because PoolFor later
  // writes the measured sizes and budgets into its elements.
  static std::vector<Subject> subjects = [] {
    std::vector<Subject> list;
// TicketSettings is left out here because the loops below add it once per size. The other records
// use their type name as subject name too, and keep page_ranges at 0.
#define JOBSPECI_BENCH_RECORD_SUBJECT(Record, FIELDS) \
  if (std::string_view(#Record) != "TicketSettings") list.push_back({#Record, #Record});
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_RECORD_SUBJECT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_RECORD_SUBJECT
    // Gives eight ticket subjects, the four single ones first: Ticket/P:1 comes first and
    // Ticket/P:1000/distinct last.
    for (const bool distinct : {false, true}) {
      for (const int page_ranges : {1, 10, 100, 1000}) {
        Subject ticket{"TicketSettings",
                       "Ticket/P:" + std::to_string(page_ranges) + (distinct ? "/distinct" : "")};
        ticket.page_ranges = page_ranges;
        ticket.distinct = distinct;
        list.push_back(ticket);
      }
    }
    return list;
  }();
  return subjects;
}

void SetPoolBytes(std::size_t bytes) { pool_bytes = bytes; }
std::size_t PoolBytes() { return pool_bytes; }

// The branches are chosen at compile time by record type. A record added to the list needs a
// branch of its own here.
template <class Record>
std::vector<Record> SubjectValues(const Subject& subject) {
  if constexpr (std::is_same_v<Record, TicketSettings>) {
    if (!subject.distinct) return {jobspeci_test::RealisticTicket(subject.page_ranges)};
    std::vector<TicketSettings> tickets;
    std::size_t bytes = 0;
    // Each seed makes another ticket until their encoded sizes add up to pool_bytes, so the last
    // one may overshoot. Tickets of 1,000 bytes each would need 67,109 of them for the default 64
    // MiB.
    for (std::uint32_t seed = 1; bytes < pool_bytes; ++seed) {
      tickets.push_back(jobspeci_test::RealisticTicket(subject.page_ranges, seed));
      bytes += static_cast<std::size_t>(TicketSettingsMarshaller::SizeOf(tickets.back()));
    }
    return tickets;
  } else {
    const TicketSettings ticket = jobspeci_test::RealisticTicket(10);
    if constexpr (std::is_same_v<Record, MediaSettings>) return {ticket.getMedia()};
    if constexpr (std::is_same_v<Record, FinishingSettings>) return {ticket.getFinishing()};
    if constexpr (std::is_same_v<Record, UncategorizedSettings>) return {ticket.getMisc()};
    // Indexing with [0] relies on the realistic ticket having at least one page range, and below
    // at least one tray mapping.
    if constexpr (std::is_same_v<Record, PageRangeSettings>) return {ticket.getPageProgram()[0]};
    if constexpr (std::is_same_v<Record, TrayConfiguration>) {
      return {ticket.getTrayToMediaMapping()[0]};
    }
  }
}
// The header only declares the template, while PoolFor there calls it from any file that includes
// it. These explicit instantiations are what such calls link against.
#define JOBSPECI_BENCH_INSTANTIATE(Record, FIELDS) \
  template std::vector<Record> SubjectValues<Record>(const Subject&);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_INSTANTIATE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_INSTANTIATE

namespace {

// Calls count(value) for a value and every value inside it.
template <class T, class Count>
void CountAll(const T& value, Count& count) {
  // The value itself is counted before its contents, so a sequence is seen once as a whole and
  // then element by element.
  count(value);
  if constexpr (internal::kIsSequence<T>) {
    for (const auto& element : value) CountAll(element, count);
  } else if constexpr (internal::kIsRecord<T>) {
    internal::ForEachValue(internal::ImplOrSilentlyReadDefault(value),
                           [&](const internal::FieldInfo&, const auto& field) {
                             if constexpr (internal::kIsOptional<std::decay_t<decltype(field)>>) {
                               // An absent optional contributes nothing; a present one is counted
                               // as the value it holds, not as an optional.
                               if (field) CountAll(*field, count);
                             } else {
                               CountAll(field, count);
                             }
                             return true;
                           });
  }
}

}  // namespace

// Walks the record with CountAll and adds one per value that needs a heap block. A record with a
// 40-character text and a sequence of two otherwise empty records comes to 5: the record, the
// text, the sequence's buffer and the two elements.
template <class Record>
std::size_t AllocationBudget(const Record& record) {
  // An empty string's capacity is its inline buffer, commonly 15 characters in libstdc++; there a
  // text of 15 costs nothing and one of 16 costs an allocation.
  const std::size_t short_text = std::string().capacity();
  std::size_t budget = 0;
  auto count = [&](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (internal::kIsRecord<T>) {
      ++budget;
    } else if constexpr (internal::kIsSequence<T>) {
      // One block for the buffer, whatever its length; the elements are counted when the walk
      // reaches them.
      if (!value.empty()) ++budget;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (value.size() > short_text) ++budget;
    } else if constexpr (std::is_same_v<T, zarn::iface::pagemarks::PageNumberSettings>) {
      // Only a long prefix adds to the budget here, not the value itself.
      if (value.getPrefix().size() > short_text) ++budget;
    }
  };
  CountAll(record, count);
  return budget;
}
template <class Record>
std::size_t PagemarksEncodeAllocations(const Record& record) {
  std::size_t allocations = 0;
  auto count = [&](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, zarn::iface::pagemarks::PageNumberSettings>) {
      // Created ahead of the counter and with room for the whole encoding, so that neither the
      // stream nor growth of its buffer is charged to the marshaller.
      const auto stream = StreamWithRoom(static_cast<std::size_t>(
          zarn::iface::pagemarks::PageNumberSettingsMarshaller::SizeOf(value)));
      const jobspeci_test::AllocationCounter counter;
      zarn::iface::pagemarks::PageNumberSettingsMarshaller::Encode(stream, value, nullptr, nullptr);
      allocations += counter.allocations();
    }
  };
  CountAll(record, count);
  return allocations;
}
// Explicit instantiations again, for the calls that PoolFor makes from the header.
#define JOBSPECI_BENCH_INSTANTIATE(Record, FIELDS)              \
  template std::size_t AllocationBudget<Record>(const Record&); \
  template std::size_t PagemarksEncodeAllocations<Record>(const Record&);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_INSTANTIATE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_INSTANTIATE

std::vector<HeapFigure> HeapAfterDecode() {
  std::vector<HeapFigure> figures;
#ifdef __GLIBC__
  const auto in_use = [] {
    const struct mallinfo2 info = mallinfo2();
    // glibc reports blocks from its arenas and blocks mapped directly with mmap separately; large
    // buffers may be in the second group, so both are added.
    return static_cast<double>(info.uordblks + info.hblkhd);
  };
  const auto measure = [&](std::string name, bool sparse, const TicketSettings& ticket) {
    const std::vector<std::uint8_t> bytes = Encoded(ticket);
    // The bytes and the stream exist before the first reading, so they cancel out of the
    // difference.
    auto stream = std::make_shared<ByteStream>(bytes);
    const double before = in_use();
    const TicketSettings decoded = TicketSettingsMarshaller::Decode(stream, nullptr, nullptr);
    // Read while `decoded` is still alive and before the comparison and push_back, whose own
    // allocations would otherwise be mixed in.
    const double held = in_use() - before;
    if (!(decoded == ticket)) Fail(name + ": the ticket does not come back equal");
    figures.push_back({std::move(name), sparse, static_cast<double>(bytes.size()), held});
  };
  for (const int page_ranges : {1, 10, 100, 1000}) {
    measure("realistic P=" + std::to_string(page_ranges), false,
            jobspeci_test::RealisticTicket(page_ranges));
  }
  measure("sparse ranges P=1000", true, jobspeci_test::SparseRangesTicket(1000));
#endif
  return figures;
}

std::vector<RequestFigure> ImplementationRequests() {
  std::vector<RequestFigure> figures;
  // The counter must start before make() runs. largest() is a maximum and not a sum: requests of
  // 200 and 48 bytes are reported as 200.
  const auto measure = [&](const char* name, auto make) {
    const jobspeci_test::AllocationCounter counter;
    const auto record = make();
    benchmark::DoNotOptimize(record);
    figures.push_back({name, counter.largest()});
  };
#define JOBSPECI_BENCH_REQUEST(Record, FIELDS) measure(#Record, [] { return Record(); });
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_REQUEST(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_REQUEST
  return figures;
}

std::string BenchmarkName(Library library, Operation operation, const Subject& subject) {
  std::string name = LibraryName(library);
  // The memcpy library has a single operation of the same name, so it is left out rather than
  // repeated.
  if (library != Library::kMemcpy) name += std::string("/") + OperationName(library, operation);
  return name + "/" + subject.name;
}

// Returns null for a name that was not added through AddBenchmark.
const BenchmarkInfo* FindBenchmark(const std::string& name) {
  const auto found = Registry().find(name);
  return found == Registry().end() ? nullptr : &found->second;
}

void AddBenchmark(Library library, Operation operation, std::size_t subject,
                  std::function<void(benchmark::State&)> body) {
  const std::string name = BenchmarkName(library, operation, Subjects()[subject]);
  // emplace keeps the first entry if a name comes twice, so names have to be unique for the lookup
  // to describe the right benchmark.
  Registry().emplace(name, BenchmarkInfo{library, operation, subject});
  // Tickets with 100 or 1000 page ranges are shown in microseconds, the smaller ones and the other
  // records in nanoseconds.
  benchmark::RegisterBenchmark(name.c_str(), std::move(body))
      ->Unit(Subjects()[subject].page_ranges >= 100 ? benchmark::kMicrosecond
                                                    : benchmark::kNanosecond);
}

// Repeated calls for the same subject do nothing, so its benchmarks share one pool. PoolFor calls
// this before it builds, which frees the old pools before the new one takes memory. Callbacks also
// run for pools that are already empty and must tolerate that.
void EnterSubject(std::size_t subject) {
  if (subject == current_subject) return;
  for (const auto& release : Releases()) release();
  current_subject = subject;
}

// A callback stays registered and runs at every change of subject, so an owner should add it once
// only.
void OnLeavingSubject(std::function<void()> release) { Releases().push_back(std::move(release)); }

void RegisterSuite() {
  // Keeps a subject's benchmarks next to each other in registration order; interleaving subjects
  // would make their pools be dropped and built again.
  for (std::size_t subject = 0; subject < Subjects().size(); ++subject) {
    // The pointer is null and carries only the type; it must not be dereferenced.
    WithRecordType(Subjects()[subject], [subject](auto* record_type) {
      using Record = std::remove_pointer_t<decltype(record_type)>;
      for (const Operation operation : kOperations) {
        AddBenchmark(Library::kJobspeci, operation, subject,
                     [subject, operation](benchmark::State& state) {
                       MeasureJobspeci<Record>(state, subject, operation);
                     });
      }
      // kMemcpy is not in kOperations, so the floor is registered separately, once per subject.
      AddBenchmark(Library::kMemcpy, Operation::kMemcpy, subject,
                   [subject](benchmark::State& state) {
                     MeasureJobspeci<Record>(state, subject, Operation::kMemcpy);
                   });
    });
#ifdef JOBSPECI_BENCH_JSON
    RegisterJsonBenchmarks(subject);
#endif
#ifdef JOBSPECI_BENCH_PEER
    RegisterPeerBenchmarks(subject);
#endif
#ifdef JOBSPECI_BENCH_SIMDJSON
    RegisterSimdjsonBenchmarks(subject);
#endif
  }
}

}  // namespace jobspeci_bench

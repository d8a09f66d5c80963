// jobspeci's JSON operations in the suite: ToJson of each subject's values, and FromJson of their
// JSON texts into new values. The texts are written with the pincode revealed, as a fixture would
// be, so that FromJson reads them back; ToJson writes the same form. Before the first benchmark
// of a subject, every text is read back and must equal the value it was written from.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/json.h"
#include "suite.h"

namespace jobspeci_bench {
namespace {

JsonOptions Revealed() {
  JsonOptions options;
  options.reveal_pincode = true;
  return options;
}

// The JSON texts of one subject's values, in the order of its pool.
struct JsonPool {
  std::vector<std::string> texts;
  std::size_t cursor = 0;
};

template <class Record>
JsonPool& JsonPoolFor(std::size_t subject) {
  static std::unique_ptr<JsonPool> pool;
  static std::size_t pool_subject = 0;
  static const bool released_on_leaving = (OnLeavingSubject([] { pool.reset(); }), true);
  static_cast<void>(released_on_leaving);
  const Pool<Record>& values = PoolFor<Record>(subject);
  if (pool && pool_subject == subject) return *pool;

  Subject& facts = Subjects()[subject];
  auto built = std::make_unique<JsonPool>();
  double total = 0;
  for (std::size_t i = 0; i < values.values.size(); ++i) {
    built->texts.push_back(ToJson(values.values[i], Revealed()));
    total += static_cast<double>(built->texts.back().size());
    if (!(FromJson<Record>(built->texts.back()) == values.values[i])) {
      Fail(facts.name + ": the JSON of value " + std::to_string(i) + " does not come back equal");
    }
  }
  facts.jobspeci_json_bytes = total / static_cast<double>(values.values.size());
  pool = std::move(built);
  pool_subject = subject;
  return *pool;
}

template <class Record>
void MeasureJson(benchmark::State& state, std::size_t subject, Operation operation) {
  JsonPool& json = JsonPoolFor<Record>(subject);
  const std::vector<Record>& values = PoolFor<Record>(subject).values;
  const std::size_t size = values.size();
  const JsonOptions options = Revealed();
  switch (operation) {
    case Operation::kToJson:
      Measure(state, size, json.cursor, true, [&](std::size_t i) {
        const std::string text = ToJson(values[i], options);
        benchmark::DoNotOptimize(text.data());
        return text.size();
      });
      break;
    case Operation::kFromJson:
      Measure(state, size, json.cursor, true, [&](std::size_t i) {
        Record value = FromJson<Record>(json.texts[i]);
        benchmark::DoNotOptimize(value);
        return json.texts[i].size();
      });
      break;
    default:
      Fail("not a JSON operation");
  }
  ReportPerRange(state, Subjects()[subject]);
}

}  // namespace

void RegisterJsonBenchmarks(std::size_t subject) {
  WithRecordType(Subjects()[subject], [subject](auto* record_type) {
    using Record = std::remove_pointer_t<decltype(record_type)>;
    for (const Operation operation : kJsonOperations) {
      AddBenchmark(Library::kJobspeci, operation, subject,
                   [subject, operation](benchmark::State& state) {
                     MeasureJson<Record>(state, subject, operation);
                   });
    }
  });
}

}  // namespace jobspeci_bench

// The simdjson peer: the limit of the JSON rows. simdjson's DOM parser reads the same JSON texts
// that jobspeci's FromJson reads (ToJson's, with the pincode revealed), and then every value of
// its tape is touched: each key and string, each number, each boolean. The DOM parser picks the
// machine's fastest kernel at run time; its On-Demand parser, compiled into the caller, would get
// the portable kernel of the build's flags. It builds no record, so it is the floor of reading
// the text, not a peer of FromJson's result.
#include <simdjson.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/json.h"
#include "suite.h"

namespace jobspeci_bench {
namespace {

// The texts of one subject, as FromJson's benchmark reads them, each in the padded buffer that
// simdjson reads from (its SIMD loads run past the end of the text).
struct PaddedJsonPool {
  std::vector<simdjson::padded_string> texts;
  std::size_t cursor = 0;
};

template <class Record>
PaddedJsonPool& PaddedJsonPoolFor(std::size_t subject) {
  static std::unique_ptr<PaddedJsonPool> pool;
  static std::size_t pool_subject = 0;
  static const bool released_on_leaving = (OnLeavingSubject([] { pool.reset(); }), true);
  static_cast<void>(released_on_leaving);
  const Pool<Record>& values = PoolFor<Record>(subject);
  if (pool && pool_subject == subject) return *pool;

  JsonOptions options;
  options.reveal_pincode = true;
  auto built = std::make_unique<PaddedJsonPool>();
  for (const Record& value : values.values) {
    built->texts.emplace_back(ToJson(value, options));
  }
  pool = std::move(built);
  pool_subject = subject;
  return *pool;
}

// Reads `element` and everything inside it; what it read goes into `touched`, so that none of it
// can be left unread.
void Touch(simdjson::dom::element element, std::uint64_t& touched) {
  switch (element.type()) {
    case simdjson::dom::element_type::OBJECT:
      for (const simdjson::dom::key_value_pair field : simdjson::dom::object(element)) {
        touched += field.key.size();
        Touch(field.value, touched);
      }
      return;
    case simdjson::dom::element_type::ARRAY:
      for (const simdjson::dom::element inner : simdjson::dom::array(element)) {
        Touch(inner, touched);
      }
      return;
    case simdjson::dom::element_type::STRING:
      touched += std::string_view(element).size();
      return;
    case simdjson::dom::element_type::INT64:
      touched += static_cast<std::uint64_t>(std::int64_t(element));
      return;
    case simdjson::dom::element_type::UINT64:
      touched += std::uint64_t(element);
      return;
    case simdjson::dom::element_type::DOUBLE:
      touched += static_cast<std::uint64_t>(double(element));
      return;
    case simdjson::dom::element_type::BOOL:
      touched += bool(element);
      return;
    case simdjson::dom::element_type::NULL_VALUE:
      return;
  }
}

// Parses `text` and touches every value of it; false where simdjson does not read it.
bool ParseTouchingEveryValue(simdjson::dom::parser& parser, const simdjson::padded_string& text,
                             std::uint64_t& touched) {
  simdjson::dom::element top;
  if (parser.parse(text).get(top) != simdjson::SUCCESS) return false;
  Touch(top, touched);
  return true;
}

template <class Record>
void MeasureSimdjson(benchmark::State& state, std::size_t subject) {
  PaddedJsonPool& json = PaddedJsonPoolFor<Record>(subject);
  // One parser for the run, as a reader of many texts keeps one: it reuses its buffers.
  simdjson::dom::parser parser;
  for (const simdjson::padded_string& text : json.texts) {
    std::uint64_t touched = 0;
    if (!ParseTouchingEveryValue(parser, text, touched)) {
      Fail(Subjects()[subject].name + ": simdjson does not read jobspeci's JSON");
    }
  }
  Measure(state, json.texts.size(), json.cursor, true, [&](std::size_t i) {
    std::uint64_t touched = 0;
    const bool read = ParseTouchingEveryValue(parser, json.texts[i], touched);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(touched);
    return json.texts[i].size();
  });
  ReportPerRange(state, Subjects()[subject]);
}

}  // namespace

void RegisterSimdjsonBenchmarks(std::size_t subject) {
  if (subject == 0) {
    benchmark::AddCustomContext(
        "limit", "simdjson " + std::to_string(simdjson::SIMDJSON_VERSION_MAJOR) + "." +
                     std::to_string(simdjson::SIMDJSON_VERSION_MINOR) + "." +
                     std::to_string(simdjson::SIMDJSON_VERSION_REVISION) +
                     ", its DOM parser with the " + simdjson::get_active_implementation()->name() +
                     " kernel");
  }
  WithRecordType(Subjects()[subject], [subject](auto* record_type) {
    using Record = std::remove_pointer_t<decltype(record_type)>;
    AddBenchmark(Library::kSimdjson, Operation::kFromJson, subject,
                 [subject](benchmark::State& state) { MeasureSimdjson<Record>(state, subject); });
  });
}

}  // namespace jobspeci_bench

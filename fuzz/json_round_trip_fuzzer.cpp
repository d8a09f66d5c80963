// A libFuzzer target that holds the JSON form against itself, against the wire form and against
// nlohmann/json. The first byte picks the type (its value modulo eight: the six records in the
// order of the record list, then PageRangesList and TraysConfigurationList); the rest is JSON.
//
// JSON that FromJson refuses is an ordinary outcome: a JsonError, whose message must be whole.
// For JSON that it reads, anything else thrown, a crash, a sanitizer report or a failed check is
// a finding:
//   - JSON -> record -> JSON is a fixed point: the record's JSON (pincode revealed) reads back
//     to an equal record, whose JSON is the same text;
//   - it agrees with the wire round trip: the record encoded and decoded is equal to it, and
//     its JSON is the same text;
//   - the writer agrees with nlohmann/json: the compact and the indented text are what
//     nlohmann's dump writes of the same JSON, and the indented one reads back equal too;
//   - the diagnostics log receives nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"
#include "jobspeci/json.h"

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace internal = zarn::iface::jobspeci::internal;

// Whether what() is the whole message: "path: problem", or the problem alone, with no byte that
// would cut it short where it is read as a C string.
bool IsWhole(const jobspeci::JsonError& error) {
  const std::size_t whole = error.path().empty() ? error.problem().size()
                                                 : error.path().size() + 2 + error.problem().size();
  return std::strlen(error.what()) == whole && !error.problem().empty();
}

template <class Value>
void FuzzRoundTrip(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  diaglib::ScopedCapture capture;
  Value value;
  try {
    value = jobspeci::FromJson<Value>(input);
  } catch (const jobspeci::JsonError& error) {
    JOBSPECI_FUZZ_CHECK(IsWhole(error));
    JOBSPECI_FUZZ_CHECK(capture.reports().empty());
    return;
  }

  jobspeci::JsonOptions revealed;
  revealed.reveal_pincode = true;
  const std::string json = jobspeci::ToJson(value, revealed);
  const Value again = jobspeci::FromJson<Value>(json);
  JOBSPECI_FUZZ_CHECK(again == value);
  JOBSPECI_FUZZ_CHECK(jobspeci::ToJson(again, revealed) == json);

  const Value decoded = jobspeci::DecodeBytes<Value>(jobspeci::EncodeBytes(value));
  JOBSPECI_FUZZ_CHECK(decoded == value);
  JOBSPECI_FUZZ_CHECK(jobspeci::ToJson(decoded, revealed) == json);

  jobspeci::JsonOptions indented = revealed;
  indented.indent = 2;
  const std::string pretty = jobspeci::ToJson(value, indented);
  const auto parsed = nlohmann::ordered_json::parse(pretty);
  JOBSPECI_FUZZ_CHECK(parsed.dump() == json);
  JOBSPECI_FUZZ_CHECK(parsed.dump(2) == pretty);
  JOBSPECI_FUZZ_CHECK(jobspeci::FromJson<Value>(pretty) == value);

  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  jobspeci_fuzz::WithTypeOfFirstByte(
      data, size, [](auto* tag, const std::uint8_t* dump, std::size_t length) {
        FuzzRoundTrip<std::remove_pointer_t<decltype(tag)>>(dump, length);
      });
  return 0;
}

// A libFuzzer target for jobspeci-inspect's dump reader. The first byte picks the type (its
// value modulo eight: the six records in the order of record_list.h, then PageRangesList and
// TraysConfigurationList); the rest is the dump.
//
// The dump reader never crashes, leaks or reads out of bounds, and agrees with the library:
//   - it reports an error exactly where Decode throws StreamError;
//   - where Decode succeeds, it takes the same bytes, its value equals Decode's and has the
//     same text;
//   - its entries and its error lie within the bytes, and an error's counts say why it stopped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "diaglib/diaglib.h"
#include "dump_reader.h"
#include "fuzz_check.h"
#include "jobspeci/jobspeci.h"

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace inspect = zarn::iface::jobspeci::inspect;
namespace linkio = zarn::proglibs::linkio;

template <class Marshaller>
void FuzzDumpReader(const std::uint8_t* data, std::size_t size) {
  using Value = decltype(Marshaller::Decode(nullptr, nullptr, nullptr));
  diaglib::ScopedCapture capture;

  const inspect::TypedDumpReading<Value> reading = inspect::ReadDumpAs<Value>(data, size);
  JOBSPECI_FUZZ_CHECK(reading.consumed <= size);
  for (const inspect::DumpEntry& entry : reading.entries) {
    JOBSPECI_FUZZ_CHECK(entry.offset <= size && entry.length <= size - entry.offset);
  }
  if (reading.error) {
    const inspect::DumpError& error = *reading.error;
    JOBSPECI_FUZZ_CHECK(error.offset <= size && error.remaining == size - error.offset);
    JOBSPECI_FUZZ_CHECK(error.needed > error.remaining);
    JOBSPECI_FUZZ_CHECK(!error.Message().empty());
  }

  auto input = std::make_shared<linkio::ByteStream>(std::vector<std::uint8_t>(data, data + size));
  std::optional<Value> decoded;
  try {
    decoded.emplace(Marshaller::Decode(input, nullptr, nullptr));
  } catch (const linkio::StreamError&) {
  }
  JOBSPECI_FUZZ_CHECK(decoded.has_value() == !reading.error);
  if (decoded) {
    JOBSPECI_FUZZ_CHECK(reading.consumed == size - input->Remaining());
    JOBSPECI_FUZZ_CHECK(reading.value == *decoded);
    JOBSPECI_FUZZ_CHECK(jobspeci::ToString(reading.value) == jobspeci::ToString(*decoded));
  }
  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
}

using Target = void (*)(const std::uint8_t*, std::size_t);

#define JOBSPECI_FUZZ_TARGET(Marshaller, Value) &FuzzDumpReader<jobspeci::Marshaller>,
constexpr Target kTargets[] = {JOBSPECI_FOR_EACH_MARSHALLER(JOBSPECI_FUZZ_TARGET)};
#undef JOBSPECI_FUZZ_TARGET
static_assert(std::size(kTargets) == 8);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kTargets[data[0] % std::size(kTargets)](data + 1, size - 1);
  return 0;
}

// A libFuzzer target for the one decoder as the inspector and DecodeBytes use it. The first byte
// picks the type (its value modulo eight: the six records in the order of the record list, then
// PageRangesList and TraysConfigurationList); the rest is the dump.
//
// Nothing crashes, leaks or reads out of bounds, and everything agrees with the marshaller:
//   - DecodeBytesPrefix throws DecodeError exactly where Decode throws StreamError, and where
//     Decode succeeds it takes the same bytes and its value is equal;
//   - a DecodeError lies within the bytes, and its counts say why it stopped;
//   - the annotated view's lines lie within the bytes, and it ends as DecodeBytesPrefix does,
//     with the same error;
//   - DecodeBytes refuses bytes left over unless allowed, and the diagnostics log receives
//     nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "annotate.h"
#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace inspect = zarn::iface::jobspeci::inspect;
namespace internal = zarn::iface::jobspeci::internal;
namespace linkio = zarn::proglibs::linkio;

template <class Value>
void FuzzDecoders(const std::uint8_t* data, std::size_t size) {
  diaglib::ScopedCapture capture;

  auto input = std::make_shared<linkio::ByteStream>(std::vector<std::uint8_t>(data, data + size));
  std::optional<Value> expected;
  try {
    expected.emplace(jobspeci::MarshallerOf<Value>::type::Decode(input, nullptr, nullptr));
  } catch (const linkio::StreamError&) {
  }

  std::optional<jobspeci::DecodeError> error;
  try {
    const jobspeci::DecodedPrefix<Value> decoded = jobspeci::DecodeBytesPrefix<Value>(data, size);
    JOBSPECI_FUZZ_CHECK(expected.has_value());
    JOBSPECI_FUZZ_CHECK(decoded.size == size - input->Remaining());
    JOBSPECI_FUZZ_CHECK(decoded.value == *expected);
    jobspeci::DecodeOptions options;
    options.allow_trailing = decoded.size != size;
    JOBSPECI_FUZZ_CHECK(jobspeci::DecodeBytes<Value>(data, size, options) == *expected);
    if (decoded.size != size) {
      bool refused = false;
      try {
        jobspeci::DecodeBytes<Value>(data, size);
      } catch (const jobspeci::DecodeError& left_over) {
        refused = left_over.kind() == jobspeci::DecodeError::Kind::kLeftOver &&
                  left_over.offset() == decoded.size && left_over.needed() == size - decoded.size;
      }
      JOBSPECI_FUZZ_CHECK(refused);
    }
  } catch (const jobspeci::DecodeError& caught) {
    JOBSPECI_FUZZ_CHECK(!expected.has_value());
    JOBSPECI_FUZZ_CHECK(caught.kind() == jobspeci::DecodeError::Kind::kTruncated);
    JOBSPECI_FUZZ_CHECK(caught.offset() <= size && caught.remaining() == size - caught.offset());
    JOBSPECI_FUZZ_CHECK(caught.needed() > caught.remaining());
    JOBSPECI_FUZZ_CHECK(!caught.path().empty() && std::strlen(caught.what()) != 0);
    error.emplace(caught);
  }

  const inspect::Annotation annotation = inspect::Annotate(
      internal::TypeName<Value>(), data, size, [&](const inspect::AnnotationLine& line) {
        JOBSPECI_FUZZ_CHECK(line.offset <= size && line.length <= size - line.offset);
      });
  JOBSPECI_FUZZ_CHECK(annotation.error.has_value() == error.has_value());
  if (error) {
    JOBSPECI_FUZZ_CHECK(std::string(annotation.error->what()) == error->what());
  } else {
    JOBSPECI_FUZZ_CHECK(annotation.size == size - input->Remaining());
  }
  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  jobspeci_fuzz::WithTypeOfFirstByte(
      data, size, [](auto* tag, const std::uint8_t* dump, std::size_t length) {
        FuzzDecoders<std::remove_pointer_t<decltype(tag)>>(dump, length);
      });
  return 0;
}

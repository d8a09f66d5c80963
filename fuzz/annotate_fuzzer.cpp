// A libFuzzer target for the one decoder as the inspector and DecodeBytes use it. The first byte
// picks the type (its value modulo eight: the six records in the order of the record list, then
// PageRangesList and TraysConfigurationList); the rest is the dump.
//
// Nothing crashes, leaks or reads out of bounds, and everything agrees with the marshaller:
//   - DecodeBytesPrefix throws DecodeError exactly where Decode throws StreamError, and where
//     Decode succeeds it takes the same bytes and its value is equal;
//   - a DecodeError lies within the bytes, and its counts say why it stopped;
//   - the annotated view's lines lie within the bytes, and it ends as DecodeBytesPrefix does,
//     with the same error; its parts tile the bytes read, each beginning where the one before
//     ended, and where the JSON printer is built (with jobspeci-inspect), every line it writes,
//     the error's included, is one JSON object;
//   - DecodeBytes refuses bytes left over unless allowed, and the diagnostics log receives
//     nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "annotate.h"
#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"

#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
#include <nlohmann/json.hpp>

#include "annotate_json.h"
#endif

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace inspect = zarn::iface::jobspeci::inspect;
namespace internal = zarn::iface::jobspeci::internal;
namespace linkio = zarn::proglibs::linkio;

// Checks the view's lines and parts as they come, and hands them to the JSON printer.
class CheckingPrinter : public inspect::AnnotationPrinter {
 public:
  explicit CheckingPrinter(std::size_t size) : size_(size) {}

  void Line(const inspect::AnnotationLine& line) override {
    JOBSPECI_FUZZ_CHECK(line.offset <= size_ && line.length <= size_ - line.offset);
#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
    json_.Line(line);
#endif
  }
  void Part(const inspect::AnnotatedPart& part) override {
    JOBSPECI_FUZZ_CHECK(part.offset == parts_end_ && part.length <= size_ - part.offset);
    parts_end_ = part.offset + part.length;
#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
    json_.Part(part);
#endif
  }

  std::size_t parts_end() const { return parts_end_; }

#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
  // One JSON object, ending in its line's end.
  static void CheckObject(std::string_view text) {
    JOBSPECI_FUZZ_CHECK(!text.empty() && text.back() == '\n');
    text.remove_suffix(1);
    JOBSPECI_FUZZ_CHECK(text.find('\n') == std::string_view::npos);
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    JOBSPECI_FUZZ_CHECK(object.is_object() && object.contains("kind"));
  }
#endif

 private:
  std::size_t size_;
  std::size_t parts_end_ = 0;
#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
  inspect::AnnotationJsonPrinter json_{CheckObject};
#endif
};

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

  CheckingPrinter printer(size);
  const inspect::Annotation annotation =
      inspect::Annotate(internal::TypeName<Value>(), data, size, printer);
  JOBSPECI_FUZZ_CHECK(annotation.error.has_value() == error.has_value());
  if (error) {
    JOBSPECI_FUZZ_CHECK(std::string(annotation.error->what()) == error->what());
    JOBSPECI_FUZZ_CHECK(annotation.error_part_offset == printer.parts_end());
    JOBSPECI_FUZZ_CHECK(annotation.error_part_offset <= annotation.error->offset());
#ifdef JOBSPECI_FUZZ_ANNOTATE_JSON
    CheckingPrinter::CheckObject(inspect::AnnotationErrorJson(annotation, error->what()));
#endif
  } else {
    JOBSPECI_FUZZ_CHECK(annotation.size == size - input->Remaining());
    JOBSPECI_FUZZ_CHECK(printer.parts_end() == annotation.size);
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

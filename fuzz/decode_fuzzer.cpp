// A libFuzzer target for the Decode of one marshaller, the one that JOBSPECI_FUZZ_MARSHALLER
// names (MediaSettingsMarshaller, ..., TraysConfigurationListMarshaller); the build compiles this
// file once per marshaller.
//
// The input is the byte stream from the peer process. Input that ends too soon is an ordinary
// outcome (linkio::StreamError). Any other exception, a crash or a sanitizer report is a finding,
// and so is a failed check on what did decode:
//   - exactly SizeOf bytes of input were consumed, and Encode writes exactly SizeOf bytes;
//   - those bytes decode, consuming all of them, to a value equal to the first one, which
//     encodes to the same bytes again;
//   - the two values are neither less than the other, and have the same text;
//   - the diagnostics log receives nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/jobspeci.h"

#ifndef JOBSPECI_FUZZ_MARSHALLER
#error "Define JOBSPECI_FUZZ_MARSHALLER as the marshaller to fuzz, e.g. MediaSettingsMarshaller"
#endif

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace linkio = zarn::proglibs::linkio;

template <class T, class = void>
constexpr bool kHasToStringMember = false;
template <class T>
constexpr bool kHasToStringMember<T, std::void_t<decltype(std::declval<const T&>().toString())>> =
    true;

// The text of a record or a sequence; for a record, its toString and its stream operator agree.
template <class Value>
std::string TextOf(const Value& value) {
  std::string text = jobspeci::ToString(value);
  if constexpr (kHasToStringMember<Value>) JOBSPECI_FUZZ_CHECK(value.toString() == text);
  return text;
}

// The connection and brokers of the peer, the same for every input.
const std::shared_ptr<linkio::ConnectionHandler>& Handler() {
  static const auto handler = std::make_shared<linkio::ConnectionHandler>();
  return handler;
}
const std::shared_ptr<jobspeci::InterfaceBrokers>& Brokers() {
  static const auto brokers = jobspeci::MakeInterfaceBrokers();
  return brokers;
}

// The bytes of `value`, checked to be SizeOf of it in number.
template <class Marshaller, class Value>
std::vector<std::uint8_t> EncodeChecked(const Value& value) {
  const int size = Marshaller::SizeOf(value);
  JOBSPECI_FUZZ_CHECK(size >= 0);
  auto stream = std::make_shared<linkio::ByteStream>();
  Marshaller::Encode(stream, value, Handler(), Brokers());
  JOBSPECI_FUZZ_CHECK(stream->Bytes().size() == static_cast<std::size_t>(size));
  return stream->Bytes();
}

template <class Marshaller>
void FuzzDecode(const std::uint8_t* data, std::size_t size) {
  using Value = decltype(Marshaller::Decode(nullptr, nullptr, nullptr));
  diaglib::ScopedCapture capture;

  auto input = std::make_shared<linkio::ByteStream>(std::vector<std::uint8_t>(data, data + size));
  std::optional<Value> decoded;
  try {
    decoded.emplace(Marshaller::Decode(input, Handler(), Brokers()));
  } catch (const linkio::StreamError&) {
    return;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Decode threw other than StreamError: %s\n", error.what());
    std::abort();
  }
  const Value& first = *decoded;
  const std::size_t consumed = size - input->Remaining();
  JOBSPECI_FUZZ_CHECK(static_cast<std::size_t>(Marshaller::SizeOf(first)) == consumed);

  // From here on any exception is a finding too: these bytes came from Encode.
  const std::vector<std::uint8_t> encoded = EncodeChecked<Marshaller>(first);
  auto reread = std::make_shared<linkio::ByteStream>(encoded);
  const Value second = Marshaller::Decode(reread, nullptr, nullptr);
  JOBSPECI_FUZZ_CHECK(reread->Remaining() == 0);
  JOBSPECI_FUZZ_CHECK(second == first);
  JOBSPECI_FUZZ_CHECK(!(second < first) && !(first < second));
  JOBSPECI_FUZZ_CHECK(EncodeChecked<Marshaller>(second) == encoded);
  JOBSPECI_FUZZ_CHECK(TextOf(second) == TextOf(first));

  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzDecode<jobspeci::JOBSPECI_FUZZ_MARSHALLER>(data, size);
  return 0;
}

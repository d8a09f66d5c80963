/*
 * Implements a growing byte buffer with a read cursor, and the bool, int and text encodings on top
 * of it. Encoders append at the end through Write, while decoders take bytes from the front
 * through Read, which is the one place that detects a short stream. Values must be decoded in the
 * order they were encoded, because the bytes carry no type or field marks.
 */
#include "linkio/linkio.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zarn::proglibs::linkio {
namespace {

// Byte i receives bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01 whatever the host's byte
// order.
void StoreLittleEndian32(std::uint32_t value, std::uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t LoadLittleEndian32(const std::uint8_t* in) {
  std::uint32_t value = 0;
  // The cast comes before the shift because a bare byte promotes to signed int, where shifting
  // 0x80 by 24 would reach the sign bit.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return value;
}

// The words agree with the counts: "asked for 1 byte, 0 remain", "asked for 2 bytes, 1 remains".
std::string ShortReadMessage(std::uint32_t asked, std::size_t remaining) {
  return "ByteStream::Read: asked for " + std::to_string(asked) +
         (asked == 1 ? " byte, " : " bytes, ") + std::to_string(remaining) +
         (remaining == 1 ? " remains" : " remain");
}

}  // namespace

ByteStream::ByteStream() = default;

ByteStream::ByteStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

void ByteStream::Write(const void* data, std::uint32_t count) {
  // Encoders call this once per presence byte, so one-byte writes are the common ones.
  const auto* first = static_cast<const std::uint8_t*>(data);
  if (count == 1) {
    bytes_.push_back(*first);
  } else {
    bytes_.insert(bytes_.end(), first, first + count);
  }
}

const std::uint8_t* ByteStream::Read(std::uint32_t count) {
  // Comparing with Remaining() avoids adding count to the position, a sum that could wrap. It also
  // keeps position_ at or below the buffer size, which the subtraction in Remaining() relies on.
  if (count > Remaining()) {
    throw StreamError(ShortReadMessage(count, Remaining()));
  }
  const std::uint8_t* first = bytes_.data() + position_;
  position_ += count;
  return first;
}

const std::vector<std::uint8_t>& ByteStream::Bytes() const { return bytes_; }

std::size_t ByteStream::Remaining() const { return bytes_.size() - position_; }

int BoolMarshaller::SizeOf(bool) { return 1; }

void BoolMarshaller::Encode(std::shared_ptr<ByteStream> stream, bool value,
                            std::shared_ptr<ConnectionHandler>) {
  const std::uint8_t byte = value ? 0x01 : 0x00;
  stream->Write(&byte, 1);
}

bool BoolMarshaller::Decode(std::shared_ptr<ByteStream> stream,
                            std::shared_ptr<ConnectionHandler>) {
  return *stream->Read(1) != 0;
}

int IntMarshaller::SizeOf(int) { return 4; }

void IntMarshaller::Encode(std::shared_ptr<ByteStream> stream, int value,
                           std::shared_ptr<ConnectionHandler>) {
  std::uint8_t bytes[4];
  StoreLittleEndian32(static_cast<std::uint32_t>(value), bytes);
  stream->Write(bytes, 4);
}

int IntMarshaller::Decode(std::shared_ptr<ByteStream> stream, std::shared_ptr<ConnectionHandler>) {
  return static_cast<int>(LoadLittleEndian32(stream->Read(4)));
}

// The text parameters are by value because that is the component's interface.
// cppcheck-suppress passedByValue
int StringMarshaller::SizeOf(std::string value) {
  // The 4 is taken from the limit instead of added to the size, so nothing overflows. The longest
  // accepted text has 2147483643 bytes, giving exactly 2147483647.
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 4)) {
    throw std::length_error("StringMarshaller::SizeOf: a text of " + std::to_string(value.size()) +
                            " bytes, more than an int can count");
  }
  return 4 + static_cast<int>(value.size());
}

// cppcheck-suppress passedByValue
void StringMarshaller::Encode(std::shared_ptr<ByteStream> stream, std::string value,
                              std::shared_ptr<ConnectionHandler>) {
  if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("StringMarshaller::Encode: a text of " + std::to_string(value.size()) +
                            " bytes, longer than its four-byte length can say");
  }
  const auto size = static_cast<std::uint32_t>(value.size());
  std::uint8_t length[4];
  StoreLittleEndian32(size, length);
  // The length goes first because Decode needs it to know where the text ends. An empty text is
  // just four zero bytes.
  stream->Write(length, 4);
  stream->Write(value.data(), size);
}

std::string StringMarshaller::Decode(std::shared_ptr<ByteStream> stream,
                                     std::shared_ptr<ConnectionHandler>) {
  // If the text turns out to be short, these four bytes stay consumed: only the failing Read
  // leaves the position alone.
  const std::uint32_t length = LoadLittleEndian32(stream->Read(4));
  // Read checks the length against what remains before the text is allocated.
  const std::uint8_t* bytes = stream->Read(length);
  // Passing the length explicitly keeps zero bytes inside the text.
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace zarn::proglibs::linkio

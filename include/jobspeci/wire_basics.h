// The IPC types that every marshaller of this library takes, the 32-bit little-endian form in
// which it writes enumeration values and sequence counts, and the check of the stream pointer
// that every Encode and Decode makes first.
#ifndef JOBSPECI_WIRE_BASICS_H
#define JOBSPECI_WIRE_BASICS_H

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "linkio/linkio.h"

namespace zarn::iface::jobspeci {

// The IPC byte stream and connection handle, always passed as shared pointers by value.
using ByteStream = proglibs::linkio::ByteStream;
// The handle of the connection a stream belongs to; opaque.
using ConnectionHandler = proglibs::linkio::ConnectionHandler;

namespace detail {

// The four bytes of `value`, least significant first.
constexpr std::array<std::uint8_t, 4> LittleEndian32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Stores the four bytes of `value`, least significant first, at `out`. This and
// FromLittleEndian32 are made sure to be inlined: the library's walks move every int,
// enumeration value, length and count through them, and a call each costs more than the store
// or load it makes.
[[gnu::always_inline]] inline void StoreLittleEndian32(std::uint32_t value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

// The signed 32-bit value of four bytes, least significant first.
[[gnu::always_inline]] constexpr std::int32_t FromLittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
      (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
}

// Writes `value` as four bytes, least significant first, with one Write.
inline void WriteInt32(ByteStream& stream, std::int32_t value) {
  const auto bytes = LittleEndian32(static_cast<std::uint32_t>(value));
  stream.Write(bytes.data(), 4);
}

// Reads four bytes, least significant first, as a signed 32-bit value.
inline std::int32_t ReadInt32(ByteStream& stream) { return FromLittleEndian32(stream.Read(4)); }

// Refuses an empty stream pointer, before anything is read or written, with
// std::invalid_argument naming `operation`.
inline void RequireStream(const std::shared_ptr<ByteStream>& stream, const char* operation) {
  if (!stream)
    throw std::invalid_argument(std::string(operation) + ": the stream pointer is empty");
}

}  // namespace detail
}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_WIRE_BASICS_H

// linkio: the controller's IPC byte stream and the marshallers of its primitive values.
//
// This is the project's stand-in for the real component: the same names and byte forms, kept
// small. A ByteStream is written by appending and read from the front:
//
//   auto stream = std::make_shared<linkio::ByteStream>();
//   linkio::IntMarshaller::Encode(stream, 80, nullptr);          // 50 00 00 00
//   linkio::ByteStream reader(stream->Bytes());
//   const std::uint8_t* four = reader.Read(4);                   // throws StreamError if short
//
// Byte forms: bool is one byte (0x01 true, 0x00 false; any non-zero byte reads as true); int is
// four bytes, two's complement, least significant first; text is a four-byte unsigned length,
// least significant first, then its bytes.
//
// Threads: a ByteStream is a plain value; one that is being read or written needs the caller's
// lock. The marshallers hold no state.
#ifndef LINKIO_LINKIO_H
#define LINKIO_LINKIO_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarn::proglibs::linkio {

// Thrown by ByteStream::Read when fewer bytes remain than were asked for.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The handle of one connection. Opaque: nothing reads it.
class ConnectionHandler {};

class ByteStream {
 public:
  // An empty stream, for writing.
  ByteStream();
  // A stream that holds `bytes` to read; the read position is at the first.
  explicit ByteStream(std::vector<std::uint8_t> bytes);

  // Appends `count` bytes from `data`.
  void Write(const void* data, std::uint32_t count);
  // The next `count` bytes, and moves past them. When fewer remain, throws StreamError naming the
  // count asked for and the count remaining, and the read position does not move. The pointer
  // stays valid until the next Write.
  const std::uint8_t* Read(std::uint32_t count);
  // Every byte the stream holds, read or not.
  const std::vector<std::uint8_t>& Bytes() const;
  // The number of bytes not read yet.
  std::size_t Remaining() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

struct BoolMarshaller {
  static int SizeOf(bool value);
  static void Encode(std::shared_ptr<ByteStream> stream, bool value,
                     std::shared_ptr<ConnectionHandler> handler);
  static bool Decode(std::shared_ptr<ByteStream> stream,
                     std::shared_ptr<ConnectionHandler> handler);
};

struct IntMarshaller {
  static int SizeOf(int value);
  static void Encode(std::shared_ptr<ByteStream> stream, int value,
                     std::shared_ptr<ConnectionHandler> handler);
  static int Decode(std::shared_ptr<ByteStream> stream, std::shared_ptr<ConnectionHandler> handler);
};

struct StringMarshaller {
  // 4 + the text's length; std::length_error for a text whose size an int cannot count.
  static int SizeOf(std::string value);
  // std::length_error, before anything is written, for a text of 4 GiB or more, whose length
  // does not fit in its four bytes.
  static void Encode(std::shared_ptr<ByteStream> stream, std::string value,
                     std::shared_ptr<ConnectionHandler> handler);
  // Checks the announced length against Remaining() before it allocates, so a hostile length
  // throws StreamError and costs nothing.
  static std::string Decode(std::shared_ptr<ByteStream> stream,
                            std::shared_ptr<ConnectionHandler> handler);
};

}  // namespace zarn::proglibs::linkio

#endif  // LINKIO_LINKIO_H

// The wire form of the records and sequences: one walk over the fields in declared order,
// written once for all six records, for each of SizeOf, Encode and Decode.
//
// The walks touch the stream in blocks, not per value. bool, int, text, enumeration values,
// presence bytes and sequence counts are sized, written and read in place, in the byte forms
// that linkio fixes (wire_basics.h); Encode gathers them in a buffer of its own and hands the
// stream whole blocks, and Decode reads them through a cursor over what the stream holds. The
// sibling libraries' marshallers (colorprefs, pagemarks) read and write the stream themselves:
// Encode flushes its buffer before each of their calls, and Decode hands the stream its
// position first and takes it back after. The bytes are exactly those of one Write or Read per
// value.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/marshallers.h"
#include "records/record_impl.h"
#include "records/sibling_values.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

// Values of one byte (bool) or four (int, this library's enumerations), in place; 0 for the
// others.
template <class T>
constexpr std::size_t FixedWidth() {
  if constexpr (std::is_same_v<T, bool>) {
    return 1;
  } else if constexpr (std::is_same_v<T, int> || (std::is_enum_v<T> && !kIsColorprefs<T>)) {
    return 4;
  } else {
    return 0;
  }
}
template <class T>
inline constexpr std::size_t kFixedWidth = FixedWidth<T>();

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// --- SizeOf -------------------------------------------------------------------------------------

// Sizes add up in 64 bits and are checked against what the wire can say once, at the end, so no
// sum wraps. The check also covers a text whose length does not fit in its four-byte length:
// such a text alone takes more than an int can count.
using Size = std::int64_t;

[[noreturn, gnu::noinline, gnu::cold]] void ThrowSizeTooLarge(Size size, const char* operation) {
  throw std::length_error(std::string(operation) + ": the encoding takes " + std::to_string(size) +
                          " bytes, more than an int can count (or a text is longer than its "
                          "four-byte length can say)");
}

// The size of a whole value as SizeOf returns it.
int SizeAsInt(Size size, const char* operation) {
  if (size > std::numeric_limits<int>::max()) ThrowSizeTooLarge(size, operation);
  return static_cast<int>(size);
}

template <class Impl>
Size SizeOfFields(const Impl& impl);

template <class T>
Size SizeOfValue(const T& value) {
  if constexpr (kFixedWidth<T> != 0) {
    return kFixedWidth<T>;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return 4 + static_cast<Size>(value.size());
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return pagemarks::PageNumberSettingsMarshaller::SizeOf(value);
  } else if constexpr (kIsColorprefs<T>) {
    return ColorprefsMarshaller<T>::type::SizeOf(value);
  } else if constexpr (kIsRecord<T>) {
    return SizeOfFields(ImplOf(value));
  } else {
    static_assert(kIsSequence<T>);
    Size size = 4;
    for (const auto& element : value) size += SizeOfValue(element);
    return size;
  }
}

template <class T>
[[gnu::always_inline]] inline Size SizeOfField(const std::optional<T>& field) {
  if constexpr (kFixedWidth<T> != 0) {
    return 1 + (field.has_value() ? Size{kFixedWidth<T>} : 0);
  } else {
    return 1 + (field ? SizeOfValue(*field) : 0);
  }
}
template <class T>
[[gnu::always_inline]] inline Size SizeOfField(const T& field) {
  return SizeOfValue(field);
}

template <class Impl>
Size SizeOfFields(const Impl& impl) {
  Size size = 0;
  ForEachValue(impl, [&](const FieldInfo&, const auto& field) JOBSPECI_INLINE_VISITOR {
    size += SizeOfField(field);
    return true;
  });
  return size;
}

// --- Encode -------------------------------------------------------------------------------------

// The most bytes a record writes between two checks of the Encoder's room: all its fields'
// fixed parts (presence bytes, fixed-width values, the lengths of texts and counts of sequences)
// but not the bytes of texts, nested records or sibling values, each of which is checked.
template <class Storage>
constexpr std::size_t MaxFixedPart() {
  if constexpr (kIsOptional<Storage>) {
    return 1 + MaxFixedPart<typename Storage::value_type>();
  } else if constexpr (kFixedWidth<Storage> != 0) {
    return kFixedWidth<Storage>;
  } else if constexpr (std::is_same_v<Storage, std::string> || kIsSequence<Storage>) {
    return 4;
  } else {
    return 0;
  }
}

template <class Impl, class... Members>
constexpr std::size_t MaxFixedParts(MemberList<Members...>) {
  return (std::size_t{0} + ... +
          MaxFixedPart<std::remove_cv_t<
              std::remove_reference_t<decltype(std::declval<const Impl&>().*Members::member)>>>());
}

template <class Impl>
inline constexpr std::size_t kMaxFixedParts =
    MaxFixedParts<Impl>(typename FieldTable<Impl>::Members{});

// Gathers the bytes of one Encode call and hands them to the stream in blocks. The walk keeps
// the write position in a local and passes it along, so that it stays in a register; every
// function that writes takes the position and returns the new one.
//
// The buffer has room for kRoom bytes and a slack behind them that holds any record's fixed
// parts. The walk checks the room only where a record begins and after each text, nested record
// or sibling value (Settle), so that the fixed-width fields between go into the buffer without
// a check.
class Encoder {
 public:
  // The buffer is left uninitialized: only the bytes before the write position are ever read.
  // cppcheck-suppress uninitMemberVar
  Encoder(const std::shared_ptr<ByteStream>& stream,
          const std::shared_ptr<ConnectionHandler>& handler,
          const std::shared_ptr<InterfaceBrokers>& brokers)
      : stream_(stream), handler_(handler), brokers_(brokers) {}

  std::uint8_t* Start() { return buffer_; }

  // Before a record's fields and after a piece of variable length: the fixed parts that follow
  // must find the slack free.
  std::uint8_t* Settle(std::uint8_t* position) {
    return position <= buffer_ + kRoom ? position : Flush(position);
  }

  // Hands the stream every byte gathered so far; before a sibling library writes, and at the end.
  std::uint8_t* Flush(std::uint8_t* position) {
    if (position != buffer_) {
      stream_->Write(buffer_, static_cast<std::uint32_t>(position - buffer_));
    }
    return buffer_;
  }

  // A text's bytes: gathered when they fit, handed to the stream directly when they are long.
  std::uint8_t* Bytes(std::uint8_t* position, const char* bytes, std::size_t count) {
    if (count > kRoom / 2) {
      position = Flush(position);
      stream_->Write(bytes, static_cast<std::uint32_t>(count));
      return position;
    }
    if (static_cast<std::size_t>(buffer_ + kRoom + kSlack - position) < count) {
      position = Flush(position);
    }
    std::memcpy(position, bytes, count);
    return Settle(position + count);
  }

  template <class T>
  std::uint8_t* Sibling(std::uint8_t* position, const T& value) {
    position = Flush(position);
    if constexpr (kIsColorprefs<T>) {
      ColorprefsMarshaller<T>::type::Encode(stream_, value, handler_);
    } else {
      // pagemarks takes its own broker type: the base of the same object, sharing ownership.
      pagemarks::PageNumberSettingsMarshaller::Encode(
          stream_, value, handler_, std::shared_ptr<pagemarks::InterfaceBrokers>(brokers_));
    }
    return position;
  }

 private:
  static constexpr std::size_t kRoom = 4096;
#define JOBSPECI_MAX_FIXED_PARTS(Record, FIELDS) , kMaxFixedParts<Record##Impl>
  static constexpr std::size_t kSlack =
      std::max({JOBSPECI_DROP_FIRST(JOBSPECI_FOR_EACH_RECORD(JOBSPECI_MAX_FIXED_PARTS))});
#undef JOBSPECI_MAX_FIXED_PARTS

  const std::shared_ptr<ByteStream>& stream_;
  const std::shared_ptr<ConnectionHandler>& handler_;
  const std::shared_ptr<InterfaceBrokers>& brokers_;
  std::uint8_t buffer_[kRoom + kSlack];
};

template <class Impl>
std::uint8_t* EncodeFields(Encoder& encoder, const Impl& impl, std::uint8_t* position);

// A present value after its presence byte, or a required one.
template <class T>
std::uint8_t* EncodeValue(Encoder& encoder, const T& value, std::uint8_t* position) {
  if constexpr (kFixedWidth<T> == 1) {
    *position = value ? 0x01 : 0x00;
    return position + 1;
  } else if constexpr (kFixedWidth<T> == 4) {
    StoreLittleEndian32(static_cast<std::uint32_t>(value), position);
    return position + 4;
  } else if constexpr (std::is_same_v<T, std::string>) {
    StoreLittleEndian32(static_cast<std::uint32_t>(value.size()), position);
    return encoder.Bytes(position + 4, value.data(), value.size());
  } else if constexpr (kIsSiblingValue<T>) {
    return encoder.Sibling(position, value);
  } else if constexpr (kIsRecord<T>) {
    return encoder.Settle(EncodeFields(encoder, ImplOf(value), position));
  } else {
    static_assert(kIsSequence<T>);
    StoreLittleEndian32(static_cast<std::uint32_t>(value.size()), position);
    position += 4;
    for (const auto& element : value) position = EncodeValue(encoder, element, position);
    return position;
  }
}

template <class T>
[[gnu::always_inline]] inline std::uint8_t* EncodeField(Encoder& encoder,
                                                        const std::optional<T>& field,
                                                        std::uint8_t* position) {
  if constexpr (kFixedWidth<T> != 0) {
    // The presence byte and the value are written whether or not the field holds one; only the
    // position moves by what the wire holds.
    const bool present = field.has_value();
    position[0] = present ? 0x01 : 0x00;
    if constexpr (kFixedWidth<T> == 1) {
      position[1] = field.value_or(false) ? 0x01 : 0x00;
    } else {
      StoreLittleEndian32(static_cast<std::uint32_t>(field.value_or(T())), position + 1);
    }
    return position + 1 + (present ? kFixedWidth<T> : 0);
  } else {
    *position = field ? 0x01 : 0x00;
    return field ? EncodeValue(encoder, *field, position + 1) : position + 1;
  }
}
template <class T>
[[gnu::always_inline]] inline std::uint8_t* EncodeField(Encoder& encoder, const T& field,
                                                        std::uint8_t* position) {
  return EncodeValue(encoder, field, position);
}

template <class Impl>
std::uint8_t* EncodeFields(Encoder& encoder, const Impl& impl, std::uint8_t* position) {
  return FoldValues(impl, encoder.Settle(position),
                    [&](const FieldInfo&, const auto& field, std::uint8_t* at)
                        JOBSPECI_INLINE_VISITOR { return EncodeField(encoder, field, at); });
}

// --- Decode -------------------------------------------------------------------------------------

// Reads one Decode call's bytes through a cursor over what the stream holds, and hands the
// stream its position before a sibling library reads and at the end. Where the bytes run out,
// the stream itself is asked for them, so that its StreamError, naming what was asked for and
// what remains, reaches the caller with the stream just past the last value read whole.
class Decoder {
 public:
  Decoder(const std::shared_ptr<ByteStream>& stream,
          const std::shared_ptr<ConnectionHandler>& handler,
          const std::shared_ptr<InterfaceBrokers>& brokers)
      : stream_(stream), handler_(handler), brokers_(brokers) {}

  // The cursor at the stream's read position.
  const std::uint8_t* Start() {
    const std::vector<std::uint8_t>& bytes = stream_->Bytes();
    const std::size_t remaining = stream_->Remaining();
    start_ = bytes.data() + (bytes.size() - remaining);
    end_ = start_ + remaining;
    return start_;
  }

  // Moves the stream's read position to the cursor.
  void Hand(const std::uint8_t* position) {
    if (position != start_) stream_->Read(static_cast<std::uint32_t>(position - start_));
    start_ = position;
  }

  std::size_t Left(const std::uint8_t* position) const {
    return static_cast<std::size_t>(end_ - position);
  }

  // `position`, once `count` bytes are known to follow it.
  const std::uint8_t* Need(const std::uint8_t* position, std::size_t count) {
    return Left(position) >= count ? position : Short(position, count);
  }

  template <class T>
  const std::uint8_t* Sibling(const std::uint8_t* position, T& value) {
    Hand(position);
    if constexpr (kIsColorprefs<T>) {
      value = ColorprefsMarshaller<T>::type::Decode(stream_, handler_);
    } else {
      value = pagemarks::PageNumberSettingsMarshaller::Decode(
          stream_, handler_, std::shared_ptr<pagemarks::InterfaceBrokers>(brokers_));
    }
    return Start();
  }

 private:
  [[gnu::noinline, gnu::cold]] const std::uint8_t* Short(const std::uint8_t* position,
                                                         std::size_t count) {
    Hand(position);
    const std::uint8_t* bytes = stream_->Read(static_cast<std::uint32_t>(count));  // throws
    // Reached only if the stream held more than it said: go on from what it handed out.
    start_ = bytes + count;
    end_ = start_ + stream_->Remaining();
    return bytes;
  }

  const std::shared_ptr<ByteStream>& stream_;
  const std::shared_ptr<ConnectionHandler>& handler_;
  const std::shared_ptr<InterfaceBrokers>& brokers_;
  const std::uint8_t* start_ = nullptr;  // where the stream's read position is
  const std::uint8_t* end_ = nullptr;
};

// The fewest bytes a value of type T takes on the wire (a sibling library's value counts as
// none); a sequence reserves room for no more elements than the bytes left can hold, whatever
// count it announces.
template <class T>
constexpr std::size_t MinimumSize();

template <class Storage>
constexpr std::size_t MinimumFieldSize() {
  if constexpr (kIsOptional<Storage>) {
    return 1;
  } else {
    return MinimumSize<Storage>();
  }
}

template <class Impl, class... Members>
constexpr std::size_t MinimumFieldsSize(MemberList<Members...>) {
  return (std::size_t{0} + ... +
          MinimumFieldSize<std::remove_cv_t<
              std::remove_reference_t<decltype(std::declval<const Impl&>().*Members::member)>>>());
}

template <class T>
constexpr std::size_t MinimumSize() {
  if constexpr (kFixedWidth<T> != 0) {
    return kFixedWidth<T>;
  } else if constexpr (std::is_same_v<T, std::string> || kIsSequence<T>) {
    return 4;
  } else if constexpr (kIsSiblingValue<T>) {
    return 0;
  } else {
    return MinimumFieldsSize<ImplType<T>>(typename FieldTable<ImplType<T>>::Members{});
  }
}

template <class Impl>
const std::uint8_t* DecodeFields(Decoder& decoder, Impl& impl, const std::uint8_t* position);

// Decodes into `value`, which holds the default of its type.
template <class T>
const std::uint8_t* DecodeValue(Decoder& decoder, T& value, const std::uint8_t* position) {
  if constexpr (kFixedWidth<T> == 1) {
    position = decoder.Need(position, 1);
    value = *position != 0x00;
    return position + 1;
  } else if constexpr (kFixedWidth<T> == 4) {
    position = decoder.Need(position, 4);
    value = static_cast<T>(FromLittleEndian32(position));
    return position + 4;
  } else if constexpr (std::is_same_v<T, std::string>) {
    position = decoder.Need(position, 4);
    const auto length = static_cast<std::uint32_t>(FromLittleEndian32(position));
    // The length is held against what remains before anything is allocated.
    position = decoder.Need(position + 4, length);
    value.assign(reinterpret_cast<const char*>(position), length);
    return position + length;
  } else if constexpr (kIsSiblingValue<T>) {
    return decoder.Sibling(position, value);
  } else if constexpr (kIsRecord<T>) {
    return DecodeFields(decoder, ImplOf(value), position);
  } else {
    static_assert(kIsSequence<T>);
    using Element = typename T::value_type;
    position = decoder.Need(position, 4);
    const std::int32_t count = FromLittleEndian32(position);
    position += 4;
    // A negative count reads as empty. A count larger than the input fails at the stream, one
    // element at a time; room is reserved only for what the remaining bytes can hold.
    constexpr std::size_t kElementSize = MinimumSize<Element>();
    static_assert(kElementSize > 0);
    if (count > 0) {
      value.reserve(
          std::min(static_cast<std::size_t>(count), decoder.Left(position) / kElementSize));
    }
    for (std::int32_t i = 0; i < count; ++i) {
      position = DecodeValue(decoder, value.emplace_back(), position);
    }
    return position;
  }
}

template <class T>
[[gnu::always_inline]] inline const std::uint8_t* DecodeField(Decoder& decoder,
                                                              std::optional<T>& field,
                                                              const std::uint8_t* position) {
  if constexpr (kFixedWidth<T> != 0) {
    // The presence byte and the value in one check of what remains.
    if (decoder.Left(position) >= 1 + kFixedWidth<T>) {
      if (*position == 0x00) return position + 1;
      if constexpr (kFixedWidth<T> == 1) {
        field = position[1] != 0x00;
      } else {
        field = static_cast<T>(FromLittleEndian32(position + 1));
      }
      return position + 1 + kFixedWidth<T>;
    }
  }
  position = decoder.Need(position, 1);
  if (*position == 0x00) return position + 1;
  if constexpr (std::is_same_v<T, std::string>) {
    // Built once from its bytes, not assigned into an empty text.
    position = decoder.Need(position + 1, 4);
    const auto length = static_cast<std::uint32_t>(FromLittleEndian32(position));
    position = decoder.Need(position + 4, length);
    field.emplace(reinterpret_cast<const char*>(position), length);
    return position + length;
  } else {
    return DecodeValue(decoder, field.emplace(), position + 1);
  }
}
template <class T>
const std::uint8_t* DecodeField(Decoder& decoder, T& field, const std::uint8_t* position) {
  return DecodeValue(decoder, field, position);
}

template <class Impl>
const std::uint8_t* DecodeFields(Decoder& decoder, Impl& impl, const std::uint8_t* position) {
  return FoldValues(impl, position,
                    [&](const FieldInfo&, auto& field, const std::uint8_t* at)
                        JOBSPECI_INLINE_VISITOR { return DecodeField(decoder, field, at); });
}

}  // namespace
}  // namespace detail

// The entry points. A moved-from record handed in is reported and sized and written as a
// default record. Encode measures the whole value first, so that a value the wire cannot carry is
// refused before its first byte is written.
#define JOBSPECI_DEFINE_MARSHALLER(Marshaller, Value)                                 \
  int Marshaller::SizeOf(const Value& value) {                                        \
    constexpr const char* kSizeOf = "zarn::iface::jobspeci::" #Marshaller "::SizeOf"; \
    detail::ReportMovedFromRecords(value, kSizeOf);                                   \
    return detail::SizeAsInt(detail::SizeOfValue(value), kSizeOf);                    \
  }                                                                                   \
  void Marshaller::Encode(std::shared_ptr<ByteStream> stream, const Value& value,     \
                          std::shared_ptr<ConnectionHandler> handler,                 \
                          std::shared_ptr<InterfaceBrokers> brokers) {                \
    constexpr const char* kEncode = "zarn::iface::jobspeci::" #Marshaller "::Encode"; \
    detail::RequireStream(stream, kEncode);                                           \
    detail::ReportMovedFromRecords(value, kEncode);                                   \
    detail::SizeAsInt(detail::SizeOfValue(value), kEncode);                           \
    detail::Encoder encoder(stream, handler, brokers);                                \
    encoder.Flush(detail::EncodeValue(encoder, value, encoder.Start()));              \
  }                                                                                   \
  Value Marshaller::Decode(std::shared_ptr<ByteStream> stream,                        \
                           std::shared_ptr<ConnectionHandler> handler,                \
                           std::shared_ptr<InterfaceBrokers> brokers) {               \
    detail::RequireStream(stream, "zarn::iface::jobspeci::" #Marshaller "::Decode");  \
    Value value;                                                                      \
    detail::Decoder decoder(stream, handler, brokers);                                \
    decoder.Hand(detail::DecodeValue(decoder, value, decoder.Start()));               \
    return value;                                                                     \
  }
JOBSPECI_FOR_EACH_MARSHALLER(JOBSPECI_DEFINE_MARSHALLER)
#undef JOBSPECI_DEFINE_MARSHALLER

}  // namespace zarn::iface::jobspeci

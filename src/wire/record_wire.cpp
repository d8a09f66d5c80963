// The wire form of the records and sequences: SizeOf and Encode, each one walk over the fields
// in declared order, written once for all six records, and the marshallers' entry points. The
// decoder, shared with DecodeObserved and DecodeBytes, is record_decoder.h.
//
// The walks touch the stream in blocks, not per value. bool, int, text, enumeration values,
// presence bytes and sequence counts are sized, written and read in place, in the byte forms
// that linkio fixes (wire_basics.h); Encode gathers them in a buffer of its own and hands the
// stream whole blocks, and Decode reads them through a cursor over what the stream holds. The
// sibling libraries' marshallers (colorprefs, pagemarks) read and write the stream themselves:
// Encode flushes its buffer before each of their calls, and Decode hands the stream its
// position first and takes it back after. The bytes are exactly those of one Write or Read per
// value.
#include "jobspeci/marshallers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "wire/record_decoder.h"
#include "wire/wire_layout.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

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

[[noreturn, gnu::noinline, gnu::cold]] void ThrowSiblingSize(int size, const char* marshaller) {
  throw std::length_error(std::string(marshaller) + "::SizeOf gave " + std::to_string(size) +
                          " bytes, a size that the wire cannot carry");
}

// What a sibling library's marshaller says that it writes for `value`: a negative size is
// refused before anything is written, as the library's own sizes past an int are.
template <class T>
Size SiblingSize(const T& value) {
  if constexpr (kIsColorprefs<T>) {
    const int size = ColorprefsMarshaller<T>::type::SizeOf(value);
    if (size < 0) ThrowSiblingSize(size, "colorprefs' enumeration marshaller");
    return size;
  } else {
    const int size = pagemarks::PageNumberSettingsMarshaller::SizeOf(value);
    if (size < 0) ThrowSiblingSize(size, "pagemarks::PageNumberSettingsMarshaller");
    return size;
  }
}

template <class T>
Size SizeOfValue(const T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kFixedWidth<T> != 0) {
    return kFixedWidth<T>;
  } else if constexpr (kKind == ValueKind::kText) {
    return 4 + static_cast<Size>(value.size());
  } else if constexpr (kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers) {
    return SiblingSize(value);
  } else if constexpr (kKind == ValueKind::kRecord) {
    return SizeOfFields(ImplOrDefault(value));
  } else if constexpr (kKind == ValueKind::kSequence) {
    Size size = 4;
    for (const auto& element : value) size += SizeOfValue(element);
    return size;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that SizeOf does not know");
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

[[noreturn, gnu::noinline, gnu::cold]] void ThrowSiblingWroteOtherSize(Size said,
                                                                       std::size_t written) {
  throw std::length_error("a sibling library's marshaller wrote " + std::to_string(written) +
                          " bytes after its SizeOf said " + std::to_string(said) +
                          ": the stream holds a message that must not be sent");
}

// The most bytes a record writes between two checks of the Encoder's room: all its fields'
// fixed parts (presence bytes, fixed-width values, the lengths of texts and counts of sequences)
// but not the bytes of texts, nested records or sibling values, each of which is checked.
template <class T>
constexpr std::size_t MaxFixedValuePart() {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kFixedWidth<T> != 0) {
    return kFixedWidth<T>;
  } else if constexpr (kKind == ValueKind::kText || kKind == ValueKind::kSequence) {
    return 4;
  } else if constexpr (kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers || kKind == ValueKind::kRecord) {
    return 0;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the encoder does not know");
  }
}
template <class Storage>
struct MaxFixedPart
    : std::integral_constant<std::size_t, (kIsOptional<Storage> ? 1 : 0) +
                                              MaxFixedValuePart<ValueOf<Storage>>()> {};

template <class Impl>
inline constexpr std::size_t kMaxFixedParts =
    SumOverFields<Impl, MaxFixedPart>(typename FieldTable<Impl>::Members{});

// Gathers the bytes of one Encode call and hands them to the stream in blocks. The walk keeps
// the write position in a local and passes it along, so that it stays in a register; every
// function that writes takes the position and returns the new one.
//
// The room rule: the buffer has room for kRoom bytes and a slack of kSlack behind them, which
// holds the fixed parts of any record (kMaxFixedParts: presence bytes, fixed-width values, text
// lengths and sequence counts). The walk checks the room only where a record begins and after
// each text, nested record or sibling value (Settle, which flushes once the position is past
// kRoom), so that between two checks it writes the fixed parts of one record at most, and the
// fixed-width fields, lengths and counts go into the buffer without a check.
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

  // A sibling library's value, written by its marshaller, which must write exactly the size
  // that its SizeOf said: a size that wrapped can come back small and positive, and the peer
  // would then read the bytes after it as fields.
  template <class T>
  std::uint8_t* Sibling(std::uint8_t* position, const T& value) {
    position = Flush(position);
    const Size said = SiblingSize(value);
    const std::size_t before = stream_->Bytes().size();
    if constexpr (kIsColorprefs<T>) {
      ColorprefsMarshaller<T>::type::Encode(stream_, value, handler_);
    } else {
      // pagemarks takes its own broker type: the base of the same object, sharing ownership.
      pagemarks::PageNumberSettingsMarshaller::Encode(
          stream_, value, handler_, std::shared_ptr<pagemarks::InterfaceBrokers>(brokers_));
    }
    const std::size_t written = stream_->Bytes().size() - before;
    if (static_cast<Size>(written) != said) ThrowSiblingWroteOtherSize(said, written);
    return position;
  }

 private:
  static constexpr std::size_t kRoom = 4096;
  static constexpr std::size_t kSlack = [] {
    std::size_t largest = 0;
    ForEachType(Records{}, [&](auto* tag) {
      using Record = std::remove_pointer_t<decltype(tag)>;
      largest = std::max(largest, kMaxFixedParts<ImplType<Record>>);
    });
    return largest;
  }();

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
  } else if constexpr (kValueKind<T> == ValueKind::kText) {
    StoreLittleEndian32(static_cast<std::uint32_t>(value.size()), position);
    return encoder.Bytes(position + 4, value.data(), value.size());
  } else if constexpr (kIsSiblingValue<T>) {
    return encoder.Sibling(position, value);
  } else if constexpr (kValueKind<T> == ValueKind::kRecord) {
    return encoder.Settle(EncodeFields(encoder, ImplOrDefault(value), position));
  } else if constexpr (kValueKind<T> == ValueKind::kSequence) {
    // The count goes into the slack without a check of the room: the record that holds the
    // sequence was settled before its fields, and its fixed parts, this count among them, fit
    // in kSlack; each element settles again before its own fields.
    StoreLittleEndian32(static_cast<std::uint32_t>(value.size()), position);
    position += 4;
    for (const auto& element : value) position = EncodeValue(encoder, element, position);
    return position;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that Encode does not know");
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

}  // namespace
}  // namespace detail

// The entry points. A moved-from record handed in is reported and sized and written as a
// default record. Encode measures the whole value first, so that a value the wire cannot carry is
// refused before its first byte is written.
#define JOBSPECI_DEFINE_MARSHALLER(Marshaller, Value)                                 \
  int Marshaller::SizeOf(const Value& value) {                                        \
    constexpr const char* kSizeOf = "zarn::iface::jobspeci::" #Marshaller "::SizeOf"; \
    internal::ReportMovedFromRecords(value, kSizeOf);                                 \
    return detail::SizeAsInt(detail::SizeOfValue(value), kSizeOf);                    \
  }                                                                                   \
  void Marshaller::Encode(std::shared_ptr<ByteStream> stream, const Value& value,     \
                          std::shared_ptr<ConnectionHandler> handler,                 \
                          std::shared_ptr<InterfaceBrokers> brokers) {                \
    constexpr const char* kEncode = "zarn::iface::jobspeci::" #Marshaller "::Encode"; \
    detail::RequireStream(stream, kEncode);                                           \
    internal::ReportMovedFromRecords(value, kEncode);                                 \
    detail::SizeAsInt(detail::SizeOfValue(value), kEncode);                           \
    detail::Encoder encoder(stream, handler, brokers);                                \
    encoder.Flush(detail::EncodeValue(encoder, value, encoder.Start()));              \
  }                                                                                   \
  Value Marshaller::Decode(std::shared_ptr<ByteStream> stream,                        \
                           std::shared_ptr<ConnectionHandler> handler,                \
                           std::shared_ptr<InterfaceBrokers> brokers) {               \
    detail::RequireStream(stream, "zarn::iface::jobspeci::" #Marshaller "::Decode");  \
    detail::NoObserver nothing;                                                       \
    return detail::DecodeWith<Value>(stream, handler, brokers, nothing);              \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_MARSHALLER(Record##Marshaller, Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) \
  JOBSPECI_DEFINE_MARSHALLER(List##Marshaller, std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_MARSHALLER

}  // namespace zarn::iface::jobspeci

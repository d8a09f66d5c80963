// The wire form of the records and sequences: SizeOf and Encode, each one walk over the fields
// in declared order, written once for all six records, and the marshallers' entry points. The
// decoder, shared with DecodeObserved and DecodeBytes, is record_decoder.h.
//
// The walks touch the stream in blocks, not per value. bool, int, text, enumeration values,
// presence bytes and sequence counts are sized, written and read in place, in the byte forms
// that linkio fixes (wire_basics.h). Encode knows the size before its first byte: it writes the
// whole value in one pass into one block of that size and hands the stream what it wrote, and
// Decode reads through a cursor over what the stream holds. The sibling libraries' marshallers
// (colorprefs, pagemarks) read and write the stream themselves: Encode hands the stream what it
// has written before each of their calls, and Decode hands the stream its position first and
// takes it back after. The bytes are exactly those of one Write or Read per value.
#include "jobspeci/marshallers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"
#include "short_copy.h"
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

// The text of an optional text field, or an empty one where it has none: chosen by a
// conditional move of the pointer, so that sizing and writing a text field take no branch on
// whether it is assigned, which is unpredictable where fields are assigned at random.
const std::string kNoText;
inline const std::string& TextOrNone(const std::optional<std::string>& field) {
  return field.has_value() ? *field : kNoText;
}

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

// The bytes of a value besides its fixed part (kFixedPart), which its record counts with its
// fields' presence bytes: a text's bytes, a sequence's elements, a nested record's fields, a
// sibling library's value; none for a fixed-width value.
template <class T>
Size VariablePart(const T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kFixedWidth<T> != 0) {
    return 0;
  } else if constexpr (kKind == ValueKind::kText) {
    return static_cast<Size>(value.size());
  } else if constexpr (kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers) {
    return SiblingSize(value);
  } else if constexpr (kKind == ValueKind::kRecord) {
    return SizeOfFields(ImplOrSilentlyReadDefault(value));
  } else if constexpr (kKind == ValueKind::kSequence) {
    Size size = 0;
    for (const auto& element : value) size += SizeOfFields(ImplOrSilentlyReadDefault(element));
    return size;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that SizeOf does not know");
  }
}

// What a record's fields take whatever they hold: a presence byte per optional field and the
// fixed part of each required one.
template <class Storage>
struct AlwaysPart
    : std::integral_constant<std::size_t, kIsOptional<Storage> ? 1 : kFixedPart<ValueOf<Storage>>> {
};
template <class Impl>
inline constexpr Size kAlwaysPart =
    SumOverFields<Impl, AlwaysPart>(typename FieldTable<Impl>::Members{});

// A record's size: its AlwaysPart once, then for each assigned optional field its
// fixed part (a load and an add, or a load and a scaled add), and the VariablePart of every
// value. The sum is the walk's state, so that it stays in a register: added up through a
// captured variable, every field paid a store and a reload (bench/NOTES.md).
template <class Impl>
Size SizeOfFields(const Impl& impl) {
  return FoldValues(impl, kAlwaysPart<Impl>,
                    [](const FieldInfo&, const auto& field, Size size) JOBSPECI_INLINE_VISITOR {
                      using Storage = std::decay_t<decltype(field)>;
                      using T = ValueOf<Storage>;
                      if constexpr (kIsOptional<Storage>) {
                        size +=
                            static_cast<Size>(kFixedPart<T>) * static_cast<Size>(field.has_value());
                        if constexpr (kValueKind<T> == ValueKind::kText) {
                          size += static_cast<Size>(TextOrNone(field).size());
                        } else if constexpr (kFixedWidth<T> == 0) {
                          if (field) size += VariablePart(*field);
                        }
                      } else if constexpr (kFixedWidth<T> == 0) {
                        size += VariablePart(field);
                      }
                      return size;
                    });
}

// The size of a whole value: a record, or a sequence with its count.
template <class T>
Size SizeOfValue(const T& value) {
  return static_cast<Size>(kFixedPart<T>) + VariablePart(value);
}

// --- Encode -------------------------------------------------------------------------------------

[[noreturn, gnu::noinline, gnu::cold]] void ThrowSiblingsWroteOtherSize(Size said,
                                                                        std::size_t written) {
  throw std::length_error("Encode wrote " + std::to_string(written) + " bytes where SizeOf said " +
                          std::to_string(said) +
                          ": a sibling library's marshaller wrote other than its SizeOf said, and "
                          "the stream holds a message that must not be sent");
}

// The block that one Encode writes its bytes into, of the size that SizeOf measured: on the
// stack when that is small (every record alone, a ticket of a few page ranges), else one
// allocation. kSlack bytes behind it let a fixed-width field be written whole whether or not it
// is assigned; only the position moves by what the wire holds.
class EncodeBlock {
 public:
  static constexpr std::size_t kSlack = 8;

  // The stack block is left uninitialized: only the bytes before the write position are read.
  // cppcheck-suppress uninitMemberVar
  explicit EncodeBlock(Size size) {
    if (static_cast<std::size_t>(size) > kOnStack) {
      heap_.reset(new std::uint8_t[static_cast<std::size_t>(size) + kSlack]);
      data_ = heap_.get();
    }
  }
  EncodeBlock(const EncodeBlock&) = delete;
  EncodeBlock& operator=(const EncodeBlock&) = delete;

  std::uint8_t* data() { return data_; }

 private:
  static constexpr std::size_t kOnStack = 4096;
  std::uint8_t stack_[kOnStack + kSlack];
  std::unique_ptr<std::uint8_t[]> heap_;
  std::uint8_t* data_ = stack_;
};

// Writes one Encode's bytes into its EncodeBlock in one pass, and hands the stream what it has
// written in as few Writes as the sibling libraries allow: one before each sibling value, whose
// marshaller writes the stream itself, and one at the end. The block holds the whole value, so
// nothing is checked on the way; what the siblings wrote is held against what their SizeOf said
// once, at the end (EncodeWhole). The walk keeps the write position in a local and passes it
// along, so that it stays in a register; every function that writes takes the position and
// returns the new one.
class Encoder {
 public:
  Encoder(const std::shared_ptr<ByteStream>& stream,
          const std::shared_ptr<ConnectionHandler>& handler,
          const std::shared_ptr<InterfaceBrokers>& brokers, std::uint8_t* block)
      : stream_(stream), handler_(handler), brokers_(brokers), written_(block) {}

  // Hands the stream the bytes written since the last hand-over; the walk goes on behind them.
  // One Write takes them: the whole value, refused past an int before its first byte, is fewer.
  void Hand(std::uint8_t* position) {
    if (position != written_) {
      stream_->Write(written_, static_cast<std::uint32_t>(position - written_));
      written_ = position;
    }
  }

  // A sibling library's value, written by its marshaller.
  template <class T>
  std::uint8_t* Sibling(std::uint8_t* position, const T& value) {
    Hand(position);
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
  const std::shared_ptr<ByteStream>& stream_;
  const std::shared_ptr<ConnectionHandler>& handler_;
  const std::shared_ptr<InterfaceBrokers>& brokers_;
  std::uint8_t* written_;  // the first byte that the stream has not been handed yet
};

template <class Impl>
std::uint8_t* EncodeFields(Encoder& encoder, const Impl& impl, std::uint8_t* position);

// A text's length and bytes.
inline std::uint8_t* EncodeText(const std::string& text, std::uint8_t* position) {
  StoreLittleEndian32(static_cast<std::uint32_t>(text.size()), position);
  CopyShort(position + 4, text.data(), text.size());
  return position + 4 + text.size();
}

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
    return EncodeText(value, position);
  } else if constexpr (kIsSiblingValue<T>) {
    return encoder.Sibling(position, value);
  } else if constexpr (kValueKind<T> == ValueKind::kRecord) {
    return EncodeFields(encoder, ImplOrSilentlyReadDefault(value), position);
  } else if constexpr (kValueKind<T> == ValueKind::kSequence) {
    StoreLittleEndian32(static_cast<std::uint32_t>(value.size()), position);
    position += 4;
    for (const auto& element : value)
      position = EncodeFields(encoder, ImplOrSilentlyReadDefault(element), position);
    return position;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that Encode does not know");
  }
}

template <class Storage>
[[gnu::always_inline]] inline std::uint8_t* EncodeField(Encoder& encoder, const Storage& field,
                                                        std::uint8_t* position) {
  using T = ValueOf<Storage>;
  if constexpr (!kIsOptional<Storage>) {
    return EncodeValue(encoder, field, position);
  } else if constexpr (kFixedWidth<T> != 0) {
    // The presence byte and the value are written whether or not the field holds one (the
    // block's slack holds them at its end); only the position moves by what the wire holds.
    // A packed field holds a value whether or not it is assigned (its last, or T()), so it is
    // read as it stands: nothing is chosen and nothing branches.
    static_assert(kIsPackedOptional<Storage>);
    const bool present = field.has_value();
    const T value = *field;
    position[0] = static_cast<std::uint8_t>(present);
    if constexpr (kFixedWidth<T> == 1) {
      position[1] = static_cast<std::uint8_t>(value);
    } else {
      StoreLittleEndian32(static_cast<std::uint32_t>(value), position + 1);
    }
    return position + 1 + kFixedWidth<T> * static_cast<std::size_t>(present);
  } else if constexpr (kValueKind<T> == ValueKind::kText) {
    // The presence byte, the length and the bytes of the text or of none: only the position
    // moves by what the wire holds.
    const bool present = field.has_value();
    position[0] = static_cast<std::uint8_t>(present);
    return EncodeText(TextOrNone(field), position + 1) - 4 * static_cast<std::size_t>(!present);
  } else {
    *position = field ? 0x01 : 0x00;
    return field ? EncodeValue(encoder, *field, position + 1) : position + 1;
  }
}

template <class Impl>
std::uint8_t* EncodeFields(Encoder& encoder, const Impl& impl, std::uint8_t* position) {
  return FoldValues(impl, position,
                    [&](const FieldInfo&, const auto& field, std::uint8_t* at)
                        JOBSPECI_INLINE_VISITOR { return EncodeField(encoder, field, at); });
}

// Measures `value` and refuses it before its first byte when the wire cannot carry it, then
// writes it into one block and hands it to the stream. The sibling libraries' marshallers must
// have written exactly what their SizeOf said, which the measure asked once per value: a size
// that wrapped can come back small and positive, and the peer would then read the bytes after
// it as fields. What the stream grew by says so for all of them at once.
template <class T>
void EncodeWhole(const std::shared_ptr<ByteStream>& stream,
                 const std::shared_ptr<ConnectionHandler>& handler,
                 const std::shared_ptr<InterfaceBrokers>& brokers, const T& value,
                 const char* operation) {
  const Size size = SizeOfValue(value);
  SizeAsInt(size, operation);
  EncodeBlock block(size);
  const std::size_t before = stream->Bytes().size();
  Encoder encoder(stream, handler, brokers, block.data());
  encoder.Hand(EncodeValue(encoder, value, block.data()));
  const std::size_t written = stream->Bytes().size() - before;
  if (static_cast<Size>(written) != size) ThrowSiblingsWroteOtherSize(size, written);
}

}  // namespace
}  // namespace detail

// The entry points. A moved-from record handed in is reported and sized and written as a
// default record. Encode measures the whole value first, so that a value the wire cannot carry is
// refused before its first byte is written, and writes it into a block of that size.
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
    detail::EncodeWhole(stream, handler, brokers, value, kEncode);                    \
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

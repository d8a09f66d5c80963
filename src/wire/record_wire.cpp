// The wire form of the records and sequences: one walk over the fields in declared order,
// written once for all six records, for each of SizeOf, Encode and Decode.
//
// Values are read where they lie and decoded where they go; the stream, handler and brokers
// pointers travel down by reference, and only the outside components' marshallers, whose
// interfaces take them by value, receive copies.
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "colorprefs/colorprefs.h"
#include "jobspeci/marshallers.h"
#include "pagemarks/pagemarks.h"
#include "records/record_impl.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

namespace linkio = proglibs::linkio;

// The marshaller of each colorprefs enumeration.
template <class T>
struct ColorprefsMarshaller {};
#define JOBSPECI_COLORPREFS_MARSHALLER(Name)      \
  template <>                                     \
  struct ColorprefsMarshaller<colorprefs::Name> { \
    using type = colorprefs::Name##Marshaller;    \
  };
JOBSPECI_COLORPREFS_MARSHALLER(RenderingIntent)
JOBSPECI_COLORPREFS_MARSHALLER(BlackpointCompensation)
JOBSPECI_COLORPREFS_MARSHALLER(OverruleEmbeddedProfileIntent)
JOBSPECI_COLORPREFS_MARSHALLER(ForceBlackOverprint)
JOBSPECI_COLORPREFS_MARSHALLER(ImageMoireReduction)
#undef JOBSPECI_COLORPREFS_MARSHALLER

template <class T, class = void>
inline constexpr bool kIsColorprefs = false;
template <class T>
inline constexpr bool kIsColorprefs<T, std::void_t<typename ColorprefsMarshaller<T>::type>> = true;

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

// linkio's text form, a four-byte length and the bytes, measured and written in place:
// StringMarshaller takes its text by value and would copy every text field. Decoding goes
// through StringMarshaller, whose result is moved into place.
Size TextSize(const std::string& text) { return 4 + static_cast<Size>(text.size()); }

void WriteText(ByteStream& stream, const std::string& text) {
  WriteInt32(stream, static_cast<std::int32_t>(text.size()));
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
}

// What one Encode or Decode call hands to every value it writes or reads.
struct WireContext {
  const std::shared_ptr<ByteStream>& stream;
  const std::shared_ptr<ConnectionHandler>& handler;
  const std::shared_ptr<InterfaceBrokers>& brokers;
};

// pagemarks takes its own broker type: the base of the same object, sharing ownership.
std::shared_ptr<pagemarks::InterfaceBrokers> PagemarksBrokers(const WireContext& context) {
  return context.brokers;
}

template <class Impl>
Size SizeOfFields(const Impl& impl);
template <class Impl>
void EncodeFields(const WireContext& context, const Impl& impl);
template <class Impl>
void DecodeFields(const WireContext& context, Impl& impl);

template <class T>
Size SizeOfValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return linkio::BoolMarshaller::SizeOf(value);
  } else if constexpr (std::is_same_v<T, int>) {
    return linkio::IntMarshaller::SizeOf(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TextSize(value);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return pagemarks::PageNumberSettingsMarshaller::SizeOf(value);
  } else if constexpr (kIsColorprefs<T>) {
    return ColorprefsMarshaller<T>::type::SizeOf(value);
  } else if constexpr (kIsRecord<T>) {
    return SizeOfFields(ImplOf(value));
  } else if constexpr (kIsSequence<T>) {
    Size size = 4;
    for (const auto& element : value) size += SizeOfValue(element);
    return size;
  } else {
    return EnumerationMarshaller<T>::SizeOf(value);
  }
}

template <class T>
void EncodeValue(const WireContext& context, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    linkio::BoolMarshaller::Encode(context.stream, value, context.handler);
  } else if constexpr (std::is_same_v<T, int>) {
    linkio::IntMarshaller::Encode(context.stream, value, context.handler);
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteText(*context.stream, value);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettingsMarshaller::Encode(context.stream, value, context.handler,
                                                    PagemarksBrokers(context));
  } else if constexpr (kIsColorprefs<T>) {
    ColorprefsMarshaller<T>::type::Encode(context.stream, value, context.handler);
  } else if constexpr (kIsRecord<T>) {
    EncodeFields(context, ImplOf(value));
  } else if constexpr (kIsSequence<T>) {
    WriteInt32(*context.stream, static_cast<std::int32_t>(value.size()));
    for (const auto& element : value) EncodeValue(context, element);
  } else {
    // This library's enumerations: the bytes of EnumerationMarshaller, without its copies.
    WriteInt32(*context.stream, static_cast<std::int32_t>(value));
  }
}

// Decodes into `value`, which holds the default of its type.
template <class T>
void DecodeInto(const WireContext& context, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    value = linkio::BoolMarshaller::Decode(context.stream, context.handler);
  } else if constexpr (std::is_same_v<T, int>) {
    value = linkio::IntMarshaller::Decode(context.stream, context.handler);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = linkio::StringMarshaller::Decode(context.stream, context.handler);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    value = pagemarks::PageNumberSettingsMarshaller::Decode(context.stream, context.handler,
                                                            PagemarksBrokers(context));
  } else if constexpr (kIsColorprefs<T>) {
    value = ColorprefsMarshaller<T>::type::Decode(context.stream, context.handler);
  } else if constexpr (kIsRecord<T>) {
    DecodeFields(context, ImplOf(value));
  } else if constexpr (kIsSequence<T>) {
    // No room is reserved for the announced count: a count larger than the input fails at the
    // stream, one element at a time, not at an allocation. A negative count reads as empty.
    const std::int32_t count = ReadInt32(*context.stream);
    for (std::int32_t i = 0; i < count; ++i) DecodeInto(context, value.emplace_back());
  } else {
    value = static_cast<T>(ReadInt32(*context.stream));
  }
}

template <class T>
Size SizeOfField(const std::optional<T>& field) {
  return 1 + (field ? SizeOfValue(*field) : 0);
}
template <class T>
Size SizeOfField(const T& field) {
  return SizeOfValue(field);
}

template <class T>
void EncodeField(const WireContext& context, const std::optional<T>& field) {
  const std::uint8_t presence = field ? 0x01 : 0x00;
  context.stream->Write(&presence, 1);
  if (field) EncodeValue(context, *field);
}
template <class T>
void EncodeField(const WireContext& context, const T& field) {
  EncodeValue(context, field);
}

template <class T>
void DecodeField(const WireContext& context, std::optional<T>& field) {
  if (*context.stream->Read(1) != 0x00) DecodeInto(context, field.emplace());
}
template <class T>
void DecodeField(const WireContext& context, T& field) {
  DecodeInto(context, field);
}

template <class Impl>
Size SizeOfFields(const Impl& impl) {
  Size size = 0;
  ForEachField<Impl>([&](const auto& field) {
    size += SizeOfField(impl.*field.member);
    return true;
  });
  return size;
}

template <class Impl>
void EncodeFields(const WireContext& context, const Impl& impl) {
  ForEachField<Impl>([&](const auto& field) {
    EncodeField(context, impl.*field.member);
    return true;
  });
}

template <class Impl>
void DecodeFields(const WireContext& context, Impl& impl) {
  ForEachField<Impl>([&](const auto& field) {
    DecodeField(context, impl.*field.member);
    return true;
  });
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
    detail::EncodeValue(detail::WireContext{stream, handler, brokers}, value);        \
  }                                                                                   \
  Value Marshaller::Decode(std::shared_ptr<ByteStream> stream,                        \
                           std::shared_ptr<ConnectionHandler> handler,                \
                           std::shared_ptr<InterfaceBrokers> brokers) {               \
    detail::RequireStream(stream, "zarn::iface::jobspeci::" #Marshaller "::Decode");  \
    Value value;                                                                      \
    detail::DecodeInto(detail::WireContext{stream, handler, brokers}, value);         \
    return value;                                                                     \
  }
JOBSPECI_FOR_EACH_MARSHALLER(JOBSPECI_DEFINE_MARSHALLER)
#undef JOBSPECI_DEFINE_MARSHALLER

}  // namespace zarn::iface::jobspeci

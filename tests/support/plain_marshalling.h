// SizeOf and Encode written the plain way: every field in declared order, each value read with
// its public has and get accessors and written by its marshaller's by-value interface (linkio,
// colorprefs, pagemarks, the enumeration marshallers). Nothing here shares code with the
// library's own walk, so the wire tests take these bytes as the reference, and the benchmarks
// take this speed as the baseline that the library's in-place walk is measured against.
#ifndef JOBSPECI_TESTS_SUPPORT_PLAIN_MARSHALLING_H
#define JOBSPECI_TESTS_SUPPORT_PLAIN_MARSHALLING_H

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "colorprefs/colorprefs.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"
#include "pagemarks/pagemarks.h"

namespace jobspeci_test::plain {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace linkio = zarn::proglibs::linkio;
namespace pagemarks = zarn::iface::pagemarks;

template <class T>
inline constexpr bool kIsColorprefs =
    std::is_same_v<T, colorprefs::RenderingIntent> ||
    std::is_same_v<T, colorprefs::BlackpointCompensation> ||
    std::is_same_v<T, colorprefs::OverruleEmbeddedProfileIntent> ||
    std::is_same_v<T, colorprefs::ForceBlackOverprint> ||
    std::is_same_v<T, colorprefs::ImageMoireReduction>;

// Every field of the record in declared order; defined once, in plain_marshalling.cpp.
template <class Record>
int SizeOfRecord(const Record& record);
template <class Record>
void EncodeRecord(const std::shared_ptr<ByteStream>& stream, const Record& record);
#define JOBSPECI_PLAIN_DECLARE_RECORD(Record, FIELDS) \
  template <>                                         \
  int SizeOfRecord<Record>(const Record& record);     \
  template <>                                         \
  void EncodeRecord<Record>(const std::shared_ptr<ByteStream>& stream, const Record& record);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_PLAIN_DECLARE_RECORD(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_PLAIN_DECLARE_RECORD

template <class T>
int SizeOf(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return linkio::BoolMarshaller::SizeOf(value);
  } else if constexpr (std::is_same_v<T, int>) {
    return linkio::IntMarshaller::SizeOf(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return linkio::StringMarshaller::SizeOf(value);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return pagemarks::PageNumberSettingsMarshaller::SizeOf(value);
  } else if constexpr (kIsColorprefs<T>) {
    return colorprefs::EnumerationMarshaller<T>::SizeOf(value);
  } else if constexpr (std::is_enum_v<T>) {
    return EnumerationMarshaller<T>::SizeOf(value);
  } else if constexpr (internal::kIsSequence<T>) {
    int size = 4;
    for (const auto& element : value) size += SizeOf(element);
    return size;
  } else {
    return SizeOfRecord(value);
  }
}

template <class T>
void Encode(const std::shared_ptr<ByteStream>& stream, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    linkio::BoolMarshaller::Encode(stream, value, nullptr);
  } else if constexpr (std::is_same_v<T, int>) {
    linkio::IntMarshaller::Encode(stream, value, nullptr);
  } else if constexpr (std::is_same_v<T, std::string>) {
    linkio::StringMarshaller::Encode(stream, value, nullptr);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettingsMarshaller::Encode(stream, value, nullptr, nullptr);
  } else if constexpr (kIsColorprefs<T>) {
    colorprefs::EnumerationMarshaller<T>::Encode(stream, value, nullptr);
  } else if constexpr (std::is_enum_v<T>) {
    EnumerationMarshaller<T>::Encode(stream, value, nullptr);
  } else if constexpr (internal::kIsSequence<T>) {
    // The count: four bytes, least significant first.
    const auto count = static_cast<std::uint32_t>(value.size());
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
        static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
    stream->Write(bytes, 4);
    for (const auto& element : value) Encode(stream, element);
  } else {
    EncodeRecord(stream, value);
  }
}

// The bytes that Encode writes for `value`.
template <class T>
std::vector<std::uint8_t> Bytes(const T& value) {
  auto stream = std::make_shared<ByteStream>();
  Encode(stream, value);
  return stream->Bytes();
}

}  // namespace jobspeci_test::plain

#endif  // JOBSPECI_TESTS_SUPPORT_PLAIN_MARSHALLING_H

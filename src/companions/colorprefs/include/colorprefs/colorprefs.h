// colorprefs: the colour-management enumerations of the sibling interface library.
//
// This is the project's stand-in for the real component. Five enumerations, each with a stream
// operator that writes the enumerator's name ("unknown " and the type's name for a value without
// one) and a marshaller that puts the value on a linkio stream as four bytes, least significant
// first. Any 32-bit value is carried unchanged.
#ifndef COLORPREFS_COLORPREFS_H
#define COLORPREFS_COLORPREFS_H

#include <cstdint>
#include <memory>
#include <ostream>

#include "linkio/linkio.h"

namespace zarn::iface::colorprefs {

// The enumerations: COLORPREFS_ENUMERATION(type name, enumerators from 0 in value order).
#define COLORPREFS_ENUMERATIONS(COLORPREFS_ENUMERATION)                                        \
  COLORPREFS_ENUMERATION(RenderingIntent, RENDERINGINTENT_UNKNOWN, RENDERINGINTENT_PERCEPTUAL, \
                         RENDERINGINTENT_RELATIVE_COLORIMETRIC, RENDERINGINTENT_SATURATION,    \
                         RENDERINGINTENT_ABSOLUTE_COLORIMETRIC)                                \
  COLORPREFS_ENUMERATION(BlackpointCompensation, BLACKPOINTCOMPENSATION_UNKNOWN,               \
                         BLACKPOINTCOMPENSATION_OFF, BLACKPOINTCOMPENSATION_ON)                \
  COLORPREFS_ENUMERATION(OverruleEmbeddedProfileIntent, OVERRULEEMBEDDEDPROFILEINTENT_UNKNOWN, \
                         OVERRULEEMBEDDEDPROFILEINTENT_NO, OVERRULEEMBEDDEDPROFILEINTENT_YES)  \
  COLORPREFS_ENUMERATION(ForceBlackOverprint, FORCEBLACKOVERPRINT_UNKNOWN,                     \
                         FORCEBLACKOVERPRINT_OFF, FORCEBLACKOVERPRINT_ON)                      \
  COLORPREFS_ENUMERATION(ImageMoireReduction, IMAGEMOIREREDUCTION_UNKNOWN,                     \
                         IMAGEMOIREREDUCTION_OFF, IMAGEMOIREREDUCTION_ON)

// The marshaller every enumeration shares.
template <class Enumeration>
struct EnumerationMarshaller {
  static int SizeOf(Enumeration) { return 4; }
  static void Encode(std::shared_ptr<proglibs::linkio::ByteStream> stream, Enumeration value,
                     std::shared_ptr<proglibs::linkio::ConnectionHandler>) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    stream->Write(bytes, 4);
  }
  static Enumeration Decode(std::shared_ptr<proglibs::linkio::ByteStream> stream,
                            std::shared_ptr<proglibs::linkio::ConnectionHandler>) {
    const std::uint8_t* bytes = stream->Read(4);
    const std::uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<Enumeration>(static_cast<std::int32_t>(bits));
  }
};

#define COLORPREFS_DECLARE(Name, ...)                            \
  enum Name : std::int32_t { __VA_ARGS__ };                      \
  std::ostream& operator<<(std::ostream& os, const Name& value); \
  using Name##Marshaller = EnumerationMarshaller<Name>;
COLORPREFS_ENUMERATIONS(COLORPREFS_DECLARE)
#undef COLORPREFS_DECLARE

}  // namespace zarn::iface::colorprefs

#endif  // COLORPREFS_COLORPREFS_H

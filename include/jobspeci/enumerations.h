// The forty-nine enumerations of job-ticket setting values, their text and their wire form.
//
// Every enumeration E (ColorMode, Format, LeafingEdge, ...) is an unscoped enumeration with the
// underlying type std::int32_t; its enumerators carry their type's name as a prefix
// (COLORMODE_MONOCHROME) and are numbered 0, 1, 2, ... in the order of enumerations.def. A
// variable may hold any 32-bit value; only the listed values have a name.
//
// For each E:
//   std::ostream& operator<<(std::ostream&, const E&)    the name, or "unknown E" without one
//   std::string ToString(const E&)                       the same text (to_string.h)
//   E FromString<E>(const std::string&)                  the enumerator of exactly that name
//   std::optional<E> TryFromString<E>(std::string_view)  the same, or nothing without a report
//   std::istream& operator>>(std::istringstream&, E&)    FromString of the stream's whole text
//   EMarshaller                                          SizeOf, Encode, Decode: four bytes
//
// A text that names no enumerator is a contract violation: FromString reports it once through
// the diagnostics log ("Value is not a E: <text>") and returns the enumerator whose value is 0.
// Nothing here throws but the stream's own exceptions.
//
// @code
//   Format format = FromString<Format>("FORMAT_SIZE_A4");  // FORMAT_SIZE_A4, value 1
//   std::cout << format;                                    // FORMAT_SIZE_A4
//   FormatMarshaller::Encode(stream, format, handler);      // 01 00 00 00
// @endcode
//
// Threads: everything here is free of state and safe to call from any thread.
#ifndef JOBSPECI_ENUMERATIONS_H
#define JOBSPECI_ENUMERATIONS_H

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/to_string.h"
#include "jobspeci/wire_basics.h"

namespace zarn::iface::jobspeci {

#define JOBSPECI_ENUMERATION(Name, ...) enum Name : std::int32_t { __VA_ARGS__ };
#include "jobspeci/enumerations.def"

// The enumerator whose name is exactly `text`: same length, same bytes, case-sensitive, nothing
// trimmed. Any other text is reported and gives the enumerator whose value is 0. Provided for the
// forty-nine enumerations only.
template <class Enumeration>
JOBSPECI_EXPORT Enumeration FromString(const std::string& text);

// The enumerator whose name is exactly `text`, as FromString matches it; nothing, and no report,
// for any other text. For input that may well name no enumerator (a user's, a file's):
// @code
//   if (auto format = TryFromString<Format>(text)) use(*format);
// @endcode
template <class Enumeration>
JOBSPECI_EXPORT std::optional<Enumeration> TryFromString(std::string_view text);

// The wire form of an enumeration value: the 32-bit value, least significant byte first, with
// no tag or presence byte. Any value is written and read unchanged. The handler is not used and
// may be empty; an empty stream pointer is refused with std::invalid_argument.
template <class Enumeration>
struct EnumerationMarshaller {
  // Four, whatever the value.
  static int SizeOf(Enumeration) { return 4; }

  // Writes the four bytes of `value`.
  static void Encode(std::shared_ptr<ByteStream> stream, Enumeration value,
                     std::shared_ptr<ConnectionHandler>) {
    detail::RequireStream(stream, "zarn::iface::jobspeci::EnumerationMarshaller::Encode");
    detail::WriteInt32(*stream, static_cast<std::int32_t>(value));
  }

  // Reads four bytes as a value; throws zarn::proglibs::linkio::StreamError when fewer remain.
  static Enumeration Decode(std::shared_ptr<ByteStream> stream,
                            std::shared_ptr<ConnectionHandler>) {
    detail::RequireStream(stream, "zarn::iface::jobspeci::EnumerationMarshaller::Decode");
    return static_cast<Enumeration>(detail::ReadInt32(*stream));
  }
};

#define JOBSPECI_ENUMERATION(Name, ...)                                          \
  JOBSPECI_EXPORT std::ostream& operator<<(std::ostream& os, const Name& value); \
  JOBSPECI_EXPORT std::istream& operator>>(std::istringstream& is, Name& value); \
  using Name##Marshaller = EnumerationMarshaller<Name>;
#include "jobspeci/enumerations.def"

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_ENUMERATIONS_H

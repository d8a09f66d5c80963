// The forty-nine enumerations reached by their type name at run time, and the independent list of
// their enumerators that the tests hold them against.
//
// The registry is the one place where the test names the types: it expands enumerations.def with
// a row macro that keeps only the type name and makes, per type, a table of functions working on
// plain 32-bit values. Everything the tests expect (names, values, counts) comes from
// catalogue.txt, never from the library.
#ifndef JOBSPECI_TESTS_ENUMS_ENUMERATION_REGISTRY_H
#define JOBSPECI_TESTS_ENUMS_ENUMERATION_REGISTRY_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/enumerations.h"
#include "jobspeci/to_string.h"

namespace enums_test {

namespace jobspeci = zarn::iface::jobspeci;
namespace linkio = zarn::proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

// The operations of one enumeration, on values taken as signed 32-bit numbers.
struct EnumerationOps {
  bool underlying_is_int32 = false;
  std::function<std::string(std::int32_t)> to_string;  // ToString
  std::function<std::string(std::int32_t)> insert;     // operator<< into a fresh stream
  std::function<std::int32_t(const std::string&)> from_string;
  // operator>> from a string stream holding `text`; the value starts as `initial`.
  std::function<std::int32_t(const std::string& text, std::int32_t initial)> extract;
  std::function<int(std::int32_t)> size_of;
  std::function<Bytes(std::int32_t)> encode;  // the bytes Encode appends to an empty stream
  std::function<std::int32_t(const Bytes&)> decode;
};

template <class E>
EnumerationOps MakeOps() {
  EnumerationOps ops;
  ops.underlying_is_int32 = std::is_same_v<std::underlying_type_t<E>, std::int32_t>;
  ops.to_string = [](std::int32_t value) { return jobspeci::ToString(static_cast<E>(value)); };
  ops.insert = [](std::int32_t value) {
    std::ostringstream os;
    const E e = static_cast<E>(value);
    os << e;
    return os.str();
  };
  ops.from_string = [](const std::string& text) {
    return static_cast<std::int32_t>(jobspeci::FromString<E>(text));
  };
  ops.extract = [](const std::string& text, std::int32_t initial) {
    std::istringstream is(text);
    E e = static_cast<E>(initial);
    is >> e;
    return static_cast<std::int32_t>(e);
  };
  ops.size_of = [](std::int32_t value) {
    return jobspeci::EnumerationMarshaller<E>::SizeOf(static_cast<E>(value));
  };
  ops.encode = [](std::int32_t value) {
    auto stream = std::make_shared<linkio::ByteStream>();
    jobspeci::EnumerationMarshaller<E>::Encode(stream, static_cast<E>(value), nullptr);
    return stream->Bytes();
  };
  ops.decode = [](const Bytes& bytes) {
    auto stream = std::make_shared<linkio::ByteStream>(bytes);
    return static_cast<std::int32_t>(jobspeci::EnumerationMarshaller<E>::Decode(stream, nullptr));
  };
  return ops;
}

// Type name -> operations, for every row of enumerations.def.
inline const std::map<std::string, EnumerationOps>& Registry() {
  static const std::map<std::string, EnumerationOps> registry = {
#define JOBSPECI_ENUMERATION(Name, ...) {#Name, MakeOps<jobspeci::Name>()},
#include "jobspeci/enumerations.def"
  };
  return registry;
}

// The operations of the type named `type`; throws std::out_of_range if there is none.
inline const EnumerationOps& Ops(const std::string& type) { return Registry().at(type); }

// One line of catalogue.txt.
struct CatalogueEntry {
  std::string type;
  std::int32_t value;
  std::string name;
};

// How GoogleTest shows an entry, in test names among others.
inline void PrintTo(const CatalogueEntry& entry, std::ostream* os) {
  *os << entry.type << ' ' << entry.value << ' ' << entry.name;
}

// Every enumerator of catalogue.txt, in file order.
const std::vector<CatalogueEntry>& Catalogue();

// The lines of catalogue.txt that could not be read, or why the file could not be opened.
const std::vector<std::string>& CatalogueProblems();

// The enumeration names of the catalogue with their enumerator counts.
std::map<std::string, std::int32_t> CatalogueCounts();

// The four bytes of `value`, least significant first, spelt out independently of the library.
inline Bytes LittleEndian(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(u & 0xFFu), static_cast<std::uint8_t>((u >> 8) & 0xFFu),
          static_cast<std::uint8_t>((u >> 16) & 0xFFu), static_cast<std::uint8_t>(u >> 24)};
}

}  // namespace enums_test

#endif  // JOBSPECI_TESTS_ENUMS_ENUMERATION_REGISTRY_H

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
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "jobspeci/enumerations.h"

namespace enums_test {

namespace jobspeci = zarn::iface::jobspeci;
namespace linkio = zarn::proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

// The operations of one enumeration, on values taken as signed 32-bit numbers.
struct EnumerationOps {
  bool underlying_is_int32 = false;
  std::string (*to_string)(std::int32_t) = nullptr;  // ToString
  std::string (*insert)(std::int32_t) = nullptr;     // operator<< into a fresh stream
  std::int32_t (*from_string)(const std::string&) = nullptr;
  std::optional<std::int32_t> (*try_from_string)(const std::string&) = nullptr;  // TryFromString
  // operator>> from a string stream holding `text`; the value starts as `initial`.
  std::int32_t (*extract)(const std::string& text, std::int32_t initial) = nullptr;
  int (*size_of)(std::int32_t) = nullptr;
  Bytes (*encode)(std::int32_t) = nullptr;  // the bytes Encode appends to an empty stream
  std::int32_t (*decode)(const Bytes&) = nullptr;
};

// Type name -> operations, for every row of enumerations.def. Built once, in
// enumeration_registry.cpp.
const std::map<std::string, EnumerationOps>& Registry();

// The operations of the type named `type`; throws std::out_of_range if there is none.
const EnumerationOps& Ops(const std::string& type);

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

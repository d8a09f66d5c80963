// The names of enumeration values, looked up by value (or by name), answering "no name" without
// formatting any text.
//
// This library's names are taken at compile time from the rows of enumerations.def. A row's
// enumerators arrive as the one string the preprocessor makes of them
// ("COLORMODE_COLOR, COLORMODE_MONOCHROME"); SplitNames cuts it at the commas, so the position of
// a name is its enumerator's value, exactly as in the enumeration itself.
#ifndef JOBSPECI_INTERNAL_ENUMERATOR_NAMES_H
#define JOBSPECI_INTERNAL_ENUMERATOR_NAMES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobspeci/enumerations.h"
#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::internal {

constexpr std::size_t CountNames(std::string_view list) {
  std::size_t count = 1;
  for (char c : list) count += c == ',' ? 1 : 0;
  return count;
}

constexpr std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

template <std::size_t Count>
constexpr std::array<std::string_view, Count> SplitNames(std::string_view list) {
  std::array<std::string_view, Count> names{};
  for (std::size_t i = 0; i < Count; ++i) {
    const std::size_t comma = list.find(',');
    names[i] = Trimmed(list.substr(0, comma));
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return names;
}

// Whether every name is the type name in upper case, an underscore and at least one more
// character.
template <std::size_t Count>
constexpr bool EveryNameHasPrefix(const std::array<std::string_view, Count>& names,
                                  std::string_view type) {
  for (std::string_view name : names) {
    if (name.size() <= type.size() + 1 || name[type.size()] != '_') return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
      const char upper =
          type[i] >= 'a' && type[i] <= 'z' ? static_cast<char>(type[i] - 'a' + 'A') : type[i];
      if (name[i] != upper) return false;
    }
  }
  return true;
}

// Whether every name is a plain identifier of upper-case letters, digits and underscores: a row
// that gave an enumerator a value of its own ("NAME = 7") would break the rule that the position
// is the value.
template <std::size_t Count>
constexpr bool EveryNameIsPlain(const std::array<std::string_view, Count>& names) {
  for (std::string_view name : names) {
    if (name.empty()) return false;
    for (char c : name) {
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
  }
  return true;
}

// For each of this library's enumerations: the names of its enumerators in value order, its
// type's name, and the two texts that carry that name.
template <class Enumeration>
struct EnumerationNames;

#define JOBSPECI_ENUMERATION(Name, ...)                                                \
  template <>                                                                          \
  struct EnumerationNames<Name> {                                                      \
    static constexpr auto kNames = SplitNames<CountNames(#__VA_ARGS__)>(#__VA_ARGS__); \
    static constexpr std::string_view kTypeName = #Name;                               \
    static constexpr const char kUnknown[] = "unknown " #Name;                         \
    static constexpr const char kNotAName[] = "Value is not a " #Name ": %s";          \
  };                                                                                   \
  static_assert(EveryNameIsPlain(EnumerationNames<Name>::kNames),                      \
                "every enumerator of " #Name " is a plain name, without \"= value\""); \
  static_assert(EveryNameHasPrefix(EnumerationNames<Name>::kNames, #Name),             \
                "every enumerator of " #Name " begins with its type name in upper case");
#include "jobspeci/enumerations.def"

// This library's forty-nine enumerations as a type list, in the order of enumerations.def.
using Enumerations = WithoutFirst<TypeList<void
#define JOBSPECI_ENUMERATION(Name, ...) , Name
#include "jobspeci/enumerations.def"
                                           >>::type;

// The name of an enumeration's type, of this library's or of colorprefs': "MediaType",
// "RenderingIntent".
template <class Enumeration>
constexpr std::string_view EnumerationTypeName() {
  if constexpr (kIsColorprefs<Enumeration>) {
    return ColorprefsMarshaller<Enumeration>::kName;
  } else {
    return EnumerationNames<Enumeration>::kTypeName;
  }
}

// The names of a colorprefs enumeration's enumerators, in value order. The sibling library names
// its values only through its stream operator, which writes "unknown " and the type's name for a
// value without one; its enumerators are numbered from 0 without gaps, so the names are read
// off once, on first use, up to the first value without one, and never change after.
template <class Enumeration>
const std::vector<std::string>& ColorprefsEnumeratorNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (std::int32_t value = 0; value < 1024; ++value) {
      std::ostringstream os;
      os << static_cast<Enumeration>(value);
      std::string name = std::move(os).str();
      if (name.rfind("unknown ", 0) == 0) break;
      names.push_back(std::move(name));
    }
    return names;
  }();
  return kNames;
}

// The name of the enumerator whose value `value` holds, of this library's enumerations or of
// colorprefs'; nothing for a value that names none.
template <class Enumeration>
std::optional<std::string_view> EnumeratorName(Enumeration value) {
  const auto index = static_cast<std::int32_t>(value);
  if constexpr (kIsColorprefs<Enumeration>) {
    const auto& names = ColorprefsEnumeratorNames<Enumeration>();
    if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
      return std::string_view(names[static_cast<std::size_t>(index)]);
    }
  } else {
    constexpr auto& kNames = EnumerationNames<Enumeration>::kNames;
    if (index >= 0 && static_cast<std::size_t>(index) < kNames.size()) {
      return kNames[static_cast<std::size_t>(index)];
    }
  }
  return std::nullopt;
}

// The enumerator named exactly `name` (same bytes, case-sensitive), of this library's
// enumerations or of colorprefs'; nothing for any other text.
template <class Enumeration>
std::optional<Enumeration> EnumeratorNamed(std::string_view name) {
  auto find = [&](const auto& names) -> std::optional<Enumeration> {
    for (std::size_t value = 0; value < names.size(); ++value) {
      if (names[value] == name) return static_cast<Enumeration>(value);
    }
    return std::nullopt;
  };
  if constexpr (kIsColorprefs<Enumeration>) {
    return find(ColorprefsEnumeratorNames<Enumeration>());
  } else {
    return find(EnumerationNames<Enumeration>::kNames);
  }
}

// The names of an enumeration's enumerators in value order, of this library's or of colorprefs'.
template <class Enumeration>
const auto& EnumeratorNames() {
  if constexpr (kIsColorprefs<Enumeration>) {
    return ColorprefsEnumeratorNames<Enumeration>();
  } else {
    return EnumerationNames<Enumeration>::kNames;
  }
}

// The hint of a message that refuses `name`, which names no enumerator of Enumeration: the
// enumerator that is `name` with its type's prefix ("did you mean PLEXITY_DUPLEX?" for DUPLEX or
// duplex), else the nearest names; empty where neither is.
template <class Enumeration>
std::string EnumeratorHint(std::string_view name) {
  std::string prefixed;
  for (const char c : EnumerationTypeName<Enumeration>()) {
    prefixed += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  prefixed += '_';
  for (const char c : name) prefixed += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (EnumeratorNamed<Enumeration>(prefixed)) return DidYouMean({prefixed});
  return DidYouMean(NearestNames(name, EnumeratorNames<Enumeration>()));
}

// What this library's stream operator writes for `value`: its name, or "unknown E" without one.
template <class Enumeration>
std::string_view EnumeratorText(Enumeration value) {
  static_assert(!kIsColorprefs<Enumeration>, "colorprefs writes its own values' text");
  return EnumeratorName(value).value_or(EnumerationNames<Enumeration>::kUnknown);
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_ENUMERATOR_NAMES_H

// The names of the enumerators, taken at compile time from the rows of enumerations.def.
//
// A row's enumerators arrive as the one string the preprocessor makes of them
// ("COLORMODE_COLOR, COLORMODE_MONOCHROME"); SplitNames cuts it at the commas, so the position of
// a name is its enumerator's value, exactly as in the enumeration itself.
#ifndef JOBSPECI_SRC_ENUMS_ENUMERATION_NAMES_H
#define JOBSPECI_SRC_ENUMS_ENUMERATION_NAMES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "jobspeci/enumerations.h"

namespace zarn::iface::jobspeci::detail {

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

// For each enumeration: its type name, the names of its enumerators in value order, and the
// two texts that carry its name.
template <class Enumeration>
struct EnumerationNames;

#define JOBSPECI_ENUMERATION(Name, ...)                                                \
  template <>                                                                          \
  struct EnumerationNames<Name> {                                                      \
    static constexpr std::string_view kType = #Name;                                   \
    static constexpr auto kNames = SplitNames<CountNames(#__VA_ARGS__)>(#__VA_ARGS__); \
    static constexpr const char kUnknown[] = "unknown " #Name;                         \
    static constexpr const char kNotAName[] = "Value is not a " #Name ": %s";          \
  };                                                                                   \
  static_assert(EveryNameIsPlain(EnumerationNames<Name>::kNames),                      \
                "every enumerator of " #Name " is a plain name, without \"= value\""); \
  static_assert(EveryNameHasPrefix(EnumerationNames<Name>::kNames, #Name),             \
                "every enumerator of " #Name " begins with its type name in upper case");
#include "jobspeci/enumerations.def"

// The name of the enumerator whose value `value` holds; empty for a value that names none (no
// name is empty).
template <class Enumeration>
constexpr std::string_view EnumeratorName(Enumeration value) {
  constexpr auto& kNames = EnumerationNames<Enumeration>::kNames;
  const auto index = static_cast<std::int32_t>(value);
  return index >= 0 && static_cast<std::size_t>(index) < kNames.size()
             ? kNames[static_cast<std::size_t>(index)]
             : std::string_view();
}

// What the stream operator writes for `value`: its name, or "unknown E" without one.
template <class Enumeration>
constexpr std::string_view EnumeratorText(Enumeration value) {
  const std::string_view name = EnumeratorName(value);
  return name.empty() ? std::string_view(EnumerationNames<Enumeration>::kUnknown) : name;
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_ENUMS_ENUMERATION_NAMES_H

#include "colorprefs/colorprefs.h"

#include <string_view>

namespace zarn::iface::colorprefs {
namespace {

// The name of enumerator `value` in `names`, the enumerators as the table spells them
// ("A, B, C"), or an empty view when there is none.
std::string_view NameAt(std::string_view names, std::int32_t value) {
  for (std::int32_t index = 0; value >= 0 && !names.empty(); ++index) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (index == value) return name;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return {};
}

std::ostream& WriteName(std::ostream& os, std::string_view names, std::string_view type,
                        std::int32_t value) {
  const std::string_view name = NameAt(names, value);
  return name.empty() ? os << "unknown " << type : os << name;
}

}  // namespace

#define COLORPREFS_DEFINE(Name, ...)                              \
  std::ostream& operator<<(std::ostream& os, const Name& value) { \
    return WriteName(os, #__VA_ARGS__, #Name, value);             \
  }
COLORPREFS_ENUMERATIONS(COLORPREFS_DEFINE)
#undef COLORPREFS_DEFINE

}  // namespace zarn::iface::colorprefs

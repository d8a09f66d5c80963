// The text of the enumerations: names out, names in, and the report of a text that names none.
#include "jobspeci/enumerations.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "diaglib/diaglib.h"
#include "diagnostics.h"
#include "jobspeci/internal/enumerator_names.h"

namespace zarn::iface::jobspeci {

// Turns enumerators into text and back, for each row of enumerations.def. FromString builds on
// TryFromString and adds a diagnostic when the lookup finds nothing; the stream operators, stamped
// out per row at the end, go through EnumeratorText and FromString.
template <class Enumeration>
std::optional<Enumeration> TryFromString(std::string_view text) {
  return internal::EnumeratorNamed<Enumeration>(text);
}

// Takes a std::string, not a view, because the %s in kNotAName needs the NUL-terminated text of
// c_str().
template <class Enumeration>
Enumeration FromString(const std::string& text) {
  using Names = internal::EnumerationNames<Enumeration>;
  if (const std::optional<Enumeration> value = TryFromString<Enumeration>(text)) return *value;
  diag_log("jobspeci_tostring", __LINE__, "zarn::iface::jobspeci::FromString",
           detail::kDiagnosticsComponent,
           diag_fatal(detail::kDiagnosticsSeverity, detail::kDiagnosticsCode, Names::kNotAName,
                      text.c_str()));
  // Reached only if diag_log returns. Zero is also a valid value, the row's first enumerator, so a
  // caller that must tell failure apart uses TryFromString.
  return static_cast<Enumeration>(0);
}

// The template bodies live here, so other translation units link only against these explicit
// instantiations. Extraction takes the stream's whole text through str(), not the next word, and
// does not move the read position.
#define JOBSPECI_ENUMERATION(Name, ...)                                                    \
  template JOBSPECI_EXPORT Name FromString<Name>(const std::string& text);                 \
  template JOBSPECI_EXPORT std::optional<Name> TryFromString<Name>(std::string_view text); \
  std::ostream& operator<<(std::ostream& os, const Name& value) {                          \
    return os << internal::EnumeratorText(value);                                          \
  }                                                                                        \
  std::istream& operator>>(std::istringstream& is, Name& value) {                          \
    value = FromString<Name>(is.str());                                                    \
    return is;                                                                             \
  }
#include "jobspeci/enumerations.def"

}  // namespace zarn::iface::jobspeci

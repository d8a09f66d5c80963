// The texts of the JSON form: a record's text is a JSON string when its bytes are UTF-8 and
// {"base64": ...} otherwise. Shared by the writer and the reader.
#ifndef JOBSPECI_SRC_JSON_JSON_TEXT_H
#define JOBSPECI_SRC_JSON_JSON_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn::iface::jobspeci::detail {

// The key of the one member of a text's {"base64": ...}.
inline constexpr std::string_view kBase64Key = "base64";

// The members of a pagemarks PageNumberSettings' object, in the order they are written.
inline constexpr std::string_view kPageNumberNames[] = {"enabled", "first_number", "prefix"};

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);

// The length of `text`, valid UTF-8, as the inside of a JSON string (WriteJsonEscaped).
std::size_t JsonEscapedLength(std::string_view text);

// Writes `text`, valid UTF-8, at `out` as the inside of a JSON string: quotes, backslashes and
// control characters escaped as nlohmann/json writes them (\n, \u0001), every other character as
// it is; JsonEscapedLength(text) characters. Returns their end.
char* WriteJsonEscaped(char* out, std::string_view text);

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_JSON_JSON_TEXT_H

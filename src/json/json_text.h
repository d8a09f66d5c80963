// The texts of the JSON form: a record's text is a JSON string when its bytes are UTF-8 and
// {"base64": ...} otherwise. Shared by the writer and the reader.
#ifndef JOBSPECI_SRC_JSON_JSON_TEXT_H
#define JOBSPECI_SRC_JSON_JSON_TEXT_H

#include <cstddef>
#include <optional>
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

// The length of the canonical base64 of `count` bytes: padded, no white space.
constexpr std::size_t Base64Length(std::size_t count) { return (count + 2) / 3 * 4; }

// Writes the canonical base64 of `bytes` at `out`, Base64Length(bytes.size()) characters;
// returns their end.
char* WriteBase64(char* out, std::string_view bytes);

// The bytes of canonical base64 text (padded, no white space, unused bits zero); nothing for
// anything else.
std::optional<std::string> FromBase64(std::string_view text);

// The length of `text`, valid UTF-8, as the inside of a JSON string (WriteJsonEscaped).
std::size_t JsonEscapedLength(std::string_view text);

// Writes `text`, valid UTF-8, at `out` as the inside of a JSON string: quotes, backslashes and
// control characters escaped as nlohmann/json writes them (\n, \u0001), every other character as
// it is; JsonEscapedLength(text) characters. Returns their end.
char* WriteJsonEscaped(char* out, std::string_view text);

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_JSON_JSON_TEXT_H

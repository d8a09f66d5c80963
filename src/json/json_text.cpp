#include "json/json_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jobspeci/internal/shown_text.h"

namespace zarn::iface::jobspeci::detail {

using internal::kHexDigits;

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      code = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      code = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      code = byte & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

namespace {

// The escape of a byte that stands for itself in a JSON string: none.
constexpr std::string_view kUnescaped;

// How a byte is written inside a JSON string: itself (kUnescaped), a short escape, or \u00 and
// two hex digits (an escape of that length, filled in by WriteJsonEscaped).
constexpr std::string_view EscapeOf(unsigned char byte) {
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return byte < 0x20 ? std::string_view("\\u00XX") : kUnescaped;
  }
}

}  // namespace

std::size_t JsonEscapedLength(std::string_view text) {
  std::size_t length = text.size();
  for (const char c : text) {
    const std::string_view escape = EscapeOf(static_cast<unsigned char>(c));
    if (!escape.empty()) length += escape.size() - 1;
  }
  return length;
}

char* WriteJsonEscaped(char* out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const std::string_view escape = EscapeOf(byte);
    if (escape.empty()) {
      *out++ = c;
    } else if (escape.size() == 2) {
      *out++ = escape[0];
      *out++ = escape[1];
    } else {
      constexpr std::string_view kUnicodeEscape = "\\u00";
      out = std::copy(kUnicodeEscape.begin(), kUnicodeEscape.end(), out);
      *out++ = kHexDigits[byte >> 4];
      *out++ = kHexDigits[byte & 0xF];
    }
  }
  return out;
}

}  // namespace zarn::iface::jobspeci::detail

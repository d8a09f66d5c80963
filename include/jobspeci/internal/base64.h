// Canonical base64 (padded, no white space): the one writer and reader of it, for the JSON form's
// texts that are no UTF-8 and for the bytes that the inspector's viewer page carries.
#ifndef JOBSPECI_INTERNAL_BASE64_H
#define JOBSPECI_INTERNAL_BASE64_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn::iface::jobspeci::internal {

inline constexpr char kBase64Digits[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The length of the canonical base64 of `count` bytes.
constexpr std::size_t Base64Length(std::size_t count) { return (count + 2) / 3 * 4; }

// Writes the canonical base64 of `bytes` at `out`, Base64Length(bytes.size()) characters;
// returns their end.
inline char* WriteBase64(char* out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1)
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    *out++ = kBase64Digits[(group >> 18) & 0x3F];
    *out++ = kBase64Digits[(group >> 12) & 0x3F];
    *out++ = left > 1 ? kBase64Digits[(group >> 6) & 0x3F] : '=';
    *out++ = left > 2 ? kBase64Digits[group & 0x3F] : '=';
  }
  return out;
}

// The bytes of canonical base64 text (padded, no white space, unused bits zero); nothing for
// anything else.
inline std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int value = k < 4 - padding ? digit(text[i + k]) : 0;
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>(group >> 16);
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
    if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_BASE64_H

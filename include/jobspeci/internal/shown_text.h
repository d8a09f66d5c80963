// How a text is shown to a person. Whatever the library, its JSON library, its tools and its Python
// module show a person (a value in Diff or the inspector, a key or a fragment of input in a
// message, a file name) passes through the one escape here, so that no byte of it acts on a
// terminal and two different texts never read the same:
//
//   printable ASCII      as it is; a backslash doubled, and in quotes a double quote as \"
//   newline, tab         \n, \t
//   every other byte     \xHH: the other controls, DEL, and every byte from 0x80 on (C1
//                        controls, UTF-8, a byte-order mark, bytes that are no UTF-8 at all)
//
//   AppendQuoted(out, "Satin\x1b[2J")       "Satin\x1b[2J", whole, as values are shown
//   QuotedFragment(a_number_of_60_mb)      "1111111111111111111111111111111111111111"...
//                                          (62914560 bytes), as a message quotes input
//
// The diagnostics log's reports are not shown through here: their text is the contract's own.
#ifndef JOBSPECI_INTERNAL_SHOWN_TEXT_H
#define JOBSPECI_INTERNAL_SHOWN_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarn::iface::jobspeci::internal {

// The digits of hexadecimal text, lower case: the one table of them, for every hexadecimal text
// that the library, its tools and its tests write or read.
inline constexpr char kHexDigits[] = "0123456789abcdef";

// The value of a hexadecimal digit of either case, 0 to 15; -1 for any other character. A digit
// is lower case where kHexDigits[value] is the digit itself.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends `value` in hexadecimal digits, lower case, at least `least` of them (zeros in front):
// AppendHexDigits(out, 0x2a, 4) appends 002a.
inline void AppendHexDigits(std::string& out, std::uint64_t value, std::size_t least = 1) {
  constexpr std::size_t kMostDigits = 16;
  std::size_t digits = 1;
  while (digits < kMostDigits && (value >> (4 * digits)) != 0) ++digits;
  if (least > digits) out.append(least - digits, '0');
  for (std::size_t i = digits; i-- > 0;) out += kHexDigits[(value >> (4 * i)) & 0xF];
}

// `value` in hexadecimal digits, as AppendHexDigits writes them.
inline std::string HexDigits(std::uint64_t value, std::size_t least = 1) {
  std::string digits;
  AppendHexDigits(digits, value, least);
  return digits;
}

// The most characters of a fragment of input that a message shows: past it, the fragment is cut
// and its length given.
inline constexpr std::size_t kMostQuoted = 40;

// Appends `text` escaped; `in_quotes` when it goes between double quotes, which it then escapes
// too. Without them, for a text that is not a value of its own: a record's text on a terminal, or
// a sibling library's text of its value.
inline void AppendEscaped(std::string& out, std::string_view text, bool in_quotes = false) {
  std::size_t plain = 0;  // where the bytes not yet appended begin
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && !(in_quotes && byte == '"')) continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    if (byte == '\\' || byte == '"') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

// Appends `text`, whole, escaped in double quotes: a value as Diff and the inspector show it.
inline void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text, /*in_quotes=*/true);
  out += '"';
}

// `text` escaped, without quotes.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  AppendEscaped(escaped, text);
  return escaped;
}

// `text`, whole, escaped in double quotes.
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

// A fragment of input as a message shows it: escaped, at most kMostQuoted characters of it (an
// escape is not split), and when cut, its length: 1111111111111111111111111111111111111111...
// (62914560 bytes). In quotes, or without them where the fragment is part of something else, as
// a key in a path.
inline std::string Fragment(std::string_view text, bool in_quotes) {
  std::string shown;
  if (in_quotes) shown += '"';
  const std::size_t most = shown.size() + kMostQuoted;
  std::size_t taken = 0;
  for (; taken < text.size(); ++taken) {
    const std::size_t before = shown.size();
    AppendEscaped(shown, text.substr(taken, 1), in_quotes);
    if (shown.size() > most) {
      shown.resize(before);
      break;
    }
  }
  if (in_quotes) shown += '"';
  if (taken < text.size()) {
    shown += "... (";
    shown += std::to_string(text.size());
    shown += " bytes)";
  }
  return shown;
}
inline std::string QuotedFragment(std::string_view text) { return Fragment(text, true); }
inline std::string EscapedFragment(std::string_view text) { return Fragment(text, false); }

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_SHOWN_TEXT_H

// Bytes from hex text, as people paste it from a log or a terminal: plain hex digits, or the
// output of xxd, `od -A x -t x1` or `hexdump -C`.
#ifndef JOBSPECI_TOOLS_INSPECT_HEX_TEXT_H
#define JOBSPECI_TOOLS_INSPECT_HEX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::iface::jobspeci::inspect {

// What is wrong with a hex text, and where: "line 3, column 7: 'g' is not a hex digit". The
// bytes it quotes are escaped (\x01), so that the message stays one line of plain text.
class HexTextError : public std::runtime_error {
 public:
  HexTextError(std::size_t line, std::size_t column, const std::string& reason,
               bool beyond_limit = false);
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  // The text was well formed so far, but stands for more bytes than the limit allows.
  bool beyond_limit() const { return beyond_limit_; }

 private:
  std::size_t line_;
  std::size_t column_;
  bool beyond_limit_;
};

// The bytes that `text` shows. The first line that holds anything tells the layout:
//   - xxd: "00000010: 0102 0304 ...  ....": an offset with a colon, the bytes in groups of any
//     even number of digits, and the character column after two spaces;
//   - od and hexdump: "000010 01 02 03 ..." (`od -A x -t x1`, also with z) or
//     "00000010  01 02 ...  |....|" (`hexdump -C`): an offset of six or more digits, then single
//     bytes, and a column of characters in > < or | |; a line with only an offset closes the dump
//     with its length;
//   - anything else is plain hex: digits in groups of any even length between white space, as
//     `xxd -p` writes them.
// Offsets are hexadecimal; each must follow from the bytes before it (the first may be any,
// as after `xxd -s`). A line "*", which xxd -a, od and hexdump write in place of lines that
// repeat the one before, stands for copies of that line up to the next offset. Upper- and
// lower-case digits, blank lines, CR LF line ends and a UTF-8 byte order mark before the text
// are accepted.
//
// Hex text that does not show the bytes in their order is refused, never read as bytes: od's and
// hexdump's groups of two, four or eight bytes (`od -t x2`, plain `hexdump`), which hold each
// group's bytes in the machine's order, and little-endian groups (`xxd -e`), which the character
// column, wherever there is one, shows up: every character of a column must be the byte below
// it, as the tools write it ('.' for a byte outside printable ASCII). Where nothing shows the
// order, the text is refused too: xxd's groups of four bytes or more (xxd -e writes four unless
// -g says otherwise; two are xxd's own) unless a character column matches them and would not
// match them reversed, and plain hex all in groups of two, four or eight bytes on lines led by a
// blank or of more than one group, as `od -A n -t x2` writes them. Bits (`xxd -b`) are refused
// as bits, and a "*" line in plain hex, whose count of lines no offset gives, with `od -v`.
//
// More than `max_bytes` bytes, the copies of "*" lines included, are refused before they are
// made (beyond_limit()), and copies beyond the memory at hand when they are. Throws HexTextError
// for anything else.
std::vector<std::uint8_t> ParseHexText(std::string_view text, std::size_t max_bytes);

// `text` without the UTF-8 byte order mark that some editors write at its front.
std::string_view WithoutByteOrderMark(std::string_view text);

// The size that `text` writes, as --max-input takes it: a whole number of bytes, or of KiB, MiB
// or GiB with K, M or G after it ("64M"; also in lower case, with B or iB after it, and blanks
// before it), more than 0 and no more than a size_t holds. Throws std::invalid_argument that
// quotes the text, says what is wrong with it and gives the rule.
std::size_t SizeFromText(std::string_view text);

// A size as the inspector's messages write it: "64 MiB", "3 KiB", "575 bytes", "1 byte".
std::string SizeText(std::uint64_t bytes);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_HEX_TEXT_H

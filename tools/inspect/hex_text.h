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

// What is wrong with a hex text, and where: "line 3, column 7: 'g' is not a hex digit".
class HexTextError : public std::runtime_error {
 public:
  HexTextError(std::size_t line, std::size_t column, const std::string& reason);
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }

 private:
  std::size_t line_;
  std::size_t column_;
};

// The bytes that `text` shows. The first line that holds anything tells the layout:
//   - xxd: "00000010: 0102 0304 ...  ....": an offset with a colon, the bytes in groups of any
//     even number of digits, and the character column after two spaces, which is skipped;
//   - od and hexdump: "000010 01 02 03 ..." (`od -A x -t x1`, also with z) or
//     "00000010  01 02 ...  |....|" (`hexdump -C`): an offset of six or more digits, then single
//     bytes; a column of characters in > < or | | is skipped, and a line with only an offset
//     closes the dump with its length;
//   - anything else is plain hex: digits in groups of any even length between white space, as
//     `xxd -p` writes them.
// Offsets are hexadecimal; each must follow from the bytes before it (the first may be any,
// as after `xxd -s`). A line "*", which xxd -a, od and hexdump write in place of lines that
// repeat the one before, stands for copies of that line up to the next offset (at most 16 MiB
// in all). Upper- and lower-case digits, blank lines and CR LF line ends are accepted.
// Throws HexTextError for anything else.
std::vector<std::uint8_t> ParseHexText(std::string_view text);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_HEX_TEXT_H

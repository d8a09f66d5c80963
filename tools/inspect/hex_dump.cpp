/*
 * Builds the dump in one string, line by line, padding the hex of a short last line so that its
 * characters start in the same column as those above.
 */
#include "hex_dump.h"

#include <algorithm>
#include <cstddef>

#include "jobspeci/internal/shown_text.h"

namespace zarn::iface::jobspeci::inspect {

std::string HexDump(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kPerLine = 16;
  // The width of a full line's bytes: eight groups of four digits and the seven spaces between.
  constexpr std::size_t kHexWidth = kPerLine / 2 * 5 - 1;

  std::string text;
  // Counts one line beyond the full ones, at 68 characters each: 17 bytes reserve 136.
  text.reserve((bytes.size() / kPerLine + 1) * (10 + kHexWidth + 2 + kPerLine + 1));
  for (std::size_t start = 0; start < bytes.size(); start += kPerLine) {
    const std::size_t end = std::min(start + kPerLine, bytes.size());
    internal::AppendHexDigits(text, start, 8);
    text += ": ";
    const std::size_t hex_start = text.size();
    for (std::size_t i = start; i < end; ++i) {
      if (i != start && (i - start) % 2 == 0) text += ' ';
      internal::AppendHexDigits(text, bytes[i], 2);
    }
    // Three bytes write "0102 03", 7 characters, so 32 blanks follow; sixteen fill all 39, so the
    // unsigned difference never wraps.
    text.append(hex_start + kHexWidth - text.size(), ' ');
    text += "  ";
    for (std::size_t i = start; i < end; ++i) {
      text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
    }
    text += '\n';
  }
  return text;
}

}  // namespace zarn::iface::jobspeci::inspect

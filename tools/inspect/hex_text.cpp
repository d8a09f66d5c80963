#include "hex_text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zarn::iface::jobspeci::inspect {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The longest piece of the text that a message quotes.
constexpr std::size_t kMostQuoted = 40;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool IsHex(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (DigitValue(c) < 0) return false;
  }
  return true;
}

std::string Hex(std::uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}

// A piece of the text as a message quotes it: printable ASCII as it is, a backslash doubled,
// every other byte as \xHH, and no more than kMostQuoted characters of it.
std::string Quoted(std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kMostQuoted; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      quoted += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += static_cast<char>(byte);
    } else {
      quoted += "\\x";
      quoted += kDigits[byte >> 4];
      quoted += kDigits[byte & 0xF];
    }
  }
  if (text.size() > kMostQuoted) quoted += "...";
  return quoted + "'";
}

// A byte as the character columns of xxd, od and hexdump show it.
char ShownAsCharacter(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A run of characters between blanks, and where in its line it begins (from 0).
struct Token {
  std::string_view text;
  std::size_t column;
};

std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) tokens.push_back({line.substr(start, i - start), start});
  }
  return tokens;
}

bool OpensCharacterColumn(const Token& token) {
  return token.text.front() == '>' || token.text.front() == '|';
}

enum class Layout { kPlain, kXxd, kOffsetColumn, kWords };

// od and plain hexdump write an offset of six or seven digits, then groups of two, four or eight
// bytes as one number each: the number's digits, so the bytes of a group in the machine's order.
bool IsWordGrouped(const std::vector<Token>& tokens) {
  const std::string_view first = tokens.front().text;
  if (tokens.size() < 2 || (first.size() != 6 && first.size() != 7) || !IsHex(first)) {
    return false;
  }
  const std::size_t width = tokens[1].text.size();
  if (width != 4 && width != 8 && width != 16) return false;
  for (std::size_t i = 1; i < tokens.size() && !OpensCharacterColumn(tokens[i]); ++i) {
    if (tokens[i].text.size() != width || !IsHex(tokens[i].text)) return false;
  }
  return true;
}

Layout LayoutOf(const std::vector<Token>& tokens) {
  const std::string_view first = tokens.front().text;
  if (first.size() >= 2 && first.back() == ':' && IsHex(first.substr(0, first.size() - 1))) {
    return Layout::kXxd;
  }
  if (tokens.size() >= 2 && first.size() >= 6 && IsHex(first) && tokens[1].text.size() == 2 &&
      IsHex(tokens[1].text)) {
    return Layout::kOffsetColumn;
  }
  if (IsWordGrouped(tokens)) return Layout::kWords;
  return Layout::kPlain;
}

class Parser {
 public:
  explicit Parser(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  std::vector<std::uint8_t> Parse(std::string_view text) {
    std::optional<Layout> layout;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      line_ = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++line_number_;
      const std::vector<Token> tokens = Tokens(line_);
      if (tokens.empty()) continue;
      if (closed_) Fail(tokens.front().column, "the dump goes on after the line of its length");
      if (!layout) layout = LayoutOf(tokens);
      if (*layout == Layout::kWords) RefuseWords(tokens[1]);
      if (*layout == Layout::kPlain) {
        line_bytes_.clear();
        for (const Token& token : tokens) Digits(token);
      } else if (tokens.size() == 1 && tokens.front().text == "*") {
        if (line_bytes_.empty()) Fail(tokens.front().column, "'*' before any line to repeat");
        repeat_ = true;
      } else if (*layout == Layout::kXxd) {
        XxdLine(tokens.front());
      } else {
        OffsetColumnLine(tokens);
      }
    }
    if (repeat_) Fail(line_.size(), "'*' is not followed by the offset where the repeat ends");
    return std::move(bytes_);
  }

 private:
  [[noreturn]] void Fail(std::size_t column, const std::string& reason,
                         bool beyond_limit = false) const {
    throw HexTextError(line_number_, column + 1, reason, beyond_limit);
  }

  [[noreturn]] void FailBeyondLimit(std::size_t column, const char* what) const {
    Fail(column, std::string(what) + " more bytes than the limit of " + SizeText(max_bytes_), true);
  }

  [[noreturn]] void RefuseWords(const Token& group) const {
    const std::size_t bytes = group.text.size() / 2;
    Fail(group.column, "groups of " + std::to_string(bytes) +
                           " bytes after an offset, as `od -t x" + std::to_string(bytes) +
                           "` and hexdump without -C write them, show each group's bytes in the "
                           "machine's order, not in the dump's; give the output of xxd, "
                           "`od -A x -t x1` or `hexdump -C`");
  }

  // The bytes of a group of an even number of digits.
  void Digits(const Token& token) {
    for (std::size_t i = 0; i < token.text.size(); ++i) {
      if (DigitValue(token.text[i]) < 0) {
        Fail(token.column + i, Quoted(token.text.substr(i, 1)) + " is not a hex digit");
      }
    }
    if (token.text.size() % 2 != 0) {
      Fail(token.column, "an odd number of hex digits (" + std::to_string(token.text.size()) + ")");
    }
    if (token.text.size() / 2 > max_bytes_ - bytes_.size()) {
      FailBeyondLimit(token.column, "the text shows");
    }
    for (std::size_t i = 0; i < token.text.size(); i += 2) {
      const auto high = static_cast<unsigned>(DigitValue(token.text[i]));
      const auto low = static_cast<unsigned>(DigitValue(token.text[i + 1]));
      const auto byte = static_cast<std::uint8_t>(high << 4 | low);
      bytes_.push_back(byte);
      line_bytes_.push_back(byte);
    }
  }

  // The value of an offset column; it must follow from the bytes so far, after the copies a
  // pending "*" stands for.
  void Offset(const Token& token) {
    if (token.text.size() > 16) Fail(token.column, "an offset of more than 16 digits");
    std::uint64_t offset = 0;
    for (const char c : token.text) {
      offset = offset << 4 | static_cast<std::uint64_t>(DigitValue(c));
    }
    if (!base_) {
      base_ = offset;
      return;
    }
    const std::uint64_t expected = bytes_.size();
    const std::uint64_t gap = offset - *base_ - expected;
    const bool follows = offset >= *base_ && offset - *base_ >= expected &&
                         (repeat_ ? gap % line_bytes_.size() == 0 : gap == 0);
    if (!follows) {
      Fail(token.column, "offset " + Hex(offset) + " does not follow from the bytes before it, " +
                             (repeat_ ? "which end, repeated, at " : "which end at ") +
                             Hex(*base_ + expected) +
                             " (offsets are read as hexadecimal, as `od -A x` writes them)");
    }
    if (!repeat_) return;
    repeat_ = false;
    if (gap > max_bytes_ - bytes_.size()) FailBeyondLimit(token.column, "the '*' line stands for");
    // Room for the copies and for the few lines that usually follow, so that they do not double
    // what a long repeat took; many short repeats grow it by doubling, as pushes do.
    const std::size_t needed = bytes_.size() + static_cast<std::size_t>(gap) + kRoomAfterRepeat;
    if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed, 2 * bytes_.capacity()));
    const std::vector<std::uint8_t> line = line_bytes_;
    for (std::uint64_t copy = 0; copy < gap / line.size(); ++copy) {
      bytes_.insert(bytes_.end(), line.begin(), line.end());
    }
  }

  // "00000010: 0102 0304 ...  ....": the groups up to two blanks in a row, then the character
  // column, if any.
  void XxdLine(const Token& first) {
    if (first.text.size() < 2 || first.text.back() != ':' ||
        !IsHex(first.text.substr(0, first.text.size() - 1))) {
      Fail(first.column, "expected an offset and a colon, as xxd writes them");
    }
    Offset({first.text.substr(0, first.text.size() - 1), first.column});
    line_bytes_.clear();
    std::size_t i = first.column + first.text.size();
    if (i < line_.size() && line_[i] == ' ') ++i;
    const std::size_t end = std::min(line_.find("  ", i), line_.size());
    for (const Token& token : Tokens(line_.substr(i, end - i))) {
      Digits({token.text, i + token.column});
    }
    CheckXxdColumn(end);
  }

  // xxd pads the groups of a short line so that its column stands where those of full lines
  // do: after the groups come blanks, then one character per byte. A column whose blanks at the
  // end were lost in a copy is accepted too.
  void CheckXxdColumn(std::size_t start) {
    const std::string_view rest = TrimmedRight(line_.substr(start));
    if (rest.empty()) return;
    const std::string shown = ShownBytes();
    const std::string_view expected = TrimmedRight(shown);
    const bool matches =
        rest.size() >= expected.size() && rest.substr(rest.size() - expected.size()) == expected &&
        std::all_of(rest.begin(), rest.end() - static_cast<std::ptrdiff_t>(expected.size()),
                    IsBlank);
    if (matches) return;
    const std::size_t column = start + rest.find_first_not_of(" \t\v\f\r");
    FailColumn(column, line_.substr(column, start + rest.size() - column), shown,
               ": the hex of `xxd -e` is not in the dump's byte order (give xxd's output without "
               "-e);");
  }

  // ">....<" or "|....|": exactly one character per byte between the marks.
  void CheckDelimitedColumn(const Token& opening) {
    const std::string_view column = TrimmedRight(line_.substr(opening.column));
    const char close = column.front() == '>' ? '<' : '|';
    const std::string shown = ShownBytes();
    if (column.size() >= 2 && column.back() == close &&
        column.substr(1, column.size() - 2) == shown) {
      return;
    }
    FailColumn(opening.column, column, shown, ":");
  }

  [[noreturn]] void FailColumn(std::size_t column, std::string_view found, const std::string& shown,
                               const char* cause) const {
    Fail(column, "the character column " + Quoted(found) + " does not match the hex, which shows " +
                     Quoted(shown) + cause +
                     " after an edit of the hex, delete the column or edit it too");
  }

  std::string ShownBytes() const {
    std::string shown;
    for (const std::uint8_t byte : line_bytes_) shown += ShownAsCharacter(byte);
    return shown;
  }

  // "000010 01 02 ..." with a character column in > < or | | after the bytes, or the offset
  // alone, which closes the dump.
  void OffsetColumnLine(const std::vector<Token>& tokens) {
    if (!IsHex(tokens.front().text)) {
      Fail(tokens.front().column, "expected an offset, as od and hexdump write it");
    }
    Offset(tokens.front());
    line_bytes_.clear();
    std::size_t count = 0;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const Token& token = tokens[i];
      if (OpensCharacterColumn(token)) {
        CheckDelimitedColumn(token);
        break;
      }
      if (token.text.size() != 2 || !IsHex(token.text)) {
        Fail(token.column, "expected a byte of two hex digits, not " + Quoted(token.text));
      }
      Digits(token);
      ++count;
    }
    if (count == 0) closed_ = true;
  }

  static constexpr std::size_t kRoomAfterRepeat = 4096;

  const std::size_t max_bytes_;
  std::string_view line_;
  std::size_t line_number_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> line_bytes_;  // the bytes of the last line, which "*" repeats
  std::optional<std::uint64_t> base_;     // the first offset
  bool repeat_ = false;                   // a "*" waits for the next offset
  bool closed_ = false;                   // a line with only an offset was read
};

}  // namespace

HexTextError::HexTextError(std::size_t line, std::size_t column, const std::string& reason,
                           bool beyond_limit)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + reason),
      line_(line),
      column_(column),
      beyond_limit_(beyond_limit) {}

std::vector<std::uint8_t> ParseHexText(std::string_view text, std::size_t max_bytes) {
  return Parser(max_bytes).Parse(WithoutByteOrderMark(text));
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  if (bytes != 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes != 0 && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace zarn::iface::jobspeci::inspect

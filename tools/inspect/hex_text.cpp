#include "hex_text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zarn::iface::jobspeci::inspect {
namespace {

// The most that the "*" lines of a text may stand for, so that a hostile offset after one costs
// nothing.
constexpr std::uint64_t kMostRepeated = std::uint64_t{16} << 20;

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

enum class Layout { kPlain, kXxd, kOffsetColumn };

Layout LayoutOf(const std::vector<Token>& tokens) {
  const std::string_view first = tokens.front().text;
  if (first.size() >= 2 && first.back() == ':' && IsHex(first.substr(0, first.size() - 1))) {
    return Layout::kXxd;
  }
  if (tokens.size() >= 2 && first.size() >= 6 && IsHex(first) && tokens[1].text.size() == 2 &&
      IsHex(tokens[1].text)) {
    return Layout::kOffsetColumn;
  }
  return Layout::kPlain;
}

class Parser {
 public:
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
  [[noreturn]] void Fail(std::size_t column, const std::string& reason) const {
    throw HexTextError(line_number_, column + 1, reason);
  }

  // The bytes of a group of an even number of digits.
  void Digits(const Token& token) {
    for (std::size_t i = 0; i < token.text.size(); ++i) {
      if (DigitValue(token.text[i]) < 0) {
        Fail(token.column + i, std::string("'") + token.text[i] + "' is not a hex digit");
      }
    }
    if (token.text.size() % 2 != 0) {
      Fail(token.column, "an odd number of hex digits (" + std::to_string(token.text.size()) + ")");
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
    repeated_ += gap;
    if (repeated_ > kMostRepeated) Fail(token.column, "the '*' lines stand for more than 16 MiB");
    const std::vector<std::uint8_t> line = line_bytes_;
    for (std::uint64_t copy = 0; copy < gap / line.size(); ++copy) {
      bytes_.insert(bytes_.end(), line.begin(), line.end());
    }
  }

  // "00000010: 0102 0304 ...  ....": the groups up to two blanks in a row.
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
      if (token.text.front() == '>' || token.text.front() == '|') break;
      if (token.text.size() != 2 || !IsHex(token.text)) {
        Fail(token.column,
             "expected a byte of two hex digits, not '" + std::string(token.text) + "'");
      }
      Digits(token);
      ++count;
    }
    if (count == 0) closed_ = true;
  }

  std::string_view line_;
  std::size_t line_number_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> line_bytes_;  // the bytes of the last line, which "*" repeats
  std::optional<std::uint64_t> base_;     // the first offset
  bool repeat_ = false;                   // a "*" waits for the next offset
  std::uint64_t repeated_ = 0;            // the bytes that "*" lines stood for so far
  bool closed_ = false;                   // a line with only an offset was read
};

}  // namespace

HexTextError::HexTextError(std::size_t line, std::size_t column, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + reason),
      line_(line),
      column_(column) {}

std::vector<std::uint8_t> ParseHexText(std::string_view text) { return Parser().Parse(text); }

}  // namespace zarn::iface::jobspeci::inspect

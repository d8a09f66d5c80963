#include "hex_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "jobspeci/internal/shown_text.h"

namespace zarn::iface::jobspeci::inspect {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The fix that every refusal of a layout gives: the commands whose output is read.
constexpr std::string_view kLayoutsRead = "give the output of xxd, `od -A x -t x1` or `hexdump -C`";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool IsHex(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (internal::HexDigitValue(c) < 0) return false;
  }
  return true;
}

std::string Hex(std::uint64_t value) { return "0x" + internal::HexDigits(value); }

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

// The widths of od's groups, in bytes, as -t x2, x4 and x8 write them: 4, 8 or 16 digits.
bool IsOdGroupWidth(std::size_t digits) { return digits == 4 || digits == 8 || digits == 16; }

// Plain hex that could as well be `od -A n -t x2` (x4, x8), whose groups hold their bytes in the
// machine's order, as xxd's hex, which holds them in the dump's: every group of one of od's
// widths, and either a line of more than one group or lines led by a blank, as od writes them
// (xxd -p writes one group a line, from the start of the line). Lines "*" and od's character
// columns (-t x2z) are no groups. Gives the groups' width in bytes.
std::optional<std::size_t> OdGroupsWithoutOffsets(std::string_view text) {
  std::size_t width = 0;
  bool like_od = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::vector<Token> tokens = Tokens(line);
    if (tokens.empty() || (tokens.size() == 1 && tokens.front().text == "*")) continue;
    std::size_t groups = 0;
    for (const Token& token : tokens) {
      if (groups > 0 && OpensCharacterColumn(token)) break;
      if (width == 0) width = token.text.size();
      if (token.text.size() != width || !IsOdGroupWidth(width) || !IsHex(token.text)) {
        return std::nullopt;
      }
      ++groups;
    }
    like_od = like_od || groups > 1 || tokens.front().column > 0;
  }
  if (!like_od) return std::nullopt;
  return width / 2;
}

// `xxd -e` writes little-endian groups of four bytes unless -g gives another power of two;
// groups of two are xxd's own.
bool IsXxdWordWidth(std::size_t bytes) { return bytes >= 4 && (bytes & (bytes - 1)) == 0; }

// "00000001 00001011 ...": a byte as eight binary digits, as `xxd -b` writes it.
bool IsBits(std::string_view group) {
  return group.size() == 8 && group.find_first_not_of("01") == std::string_view::npos;
}

// A character column `rest` is that of a line whose bytes `shown` shows: blanks, then the
// characters, of which those at the end may be lost (as blanks, in a copy).
bool ColumnShows(std::string_view rest, std::string_view shown) {
  const std::string_view expected = TrimmedRight(shown);
  return rest.size() >= expected.size() && rest.substr(rest.size() - expected.size()) == expected &&
         std::all_of(rest.begin(), rest.end() - static_cast<std::ptrdiff_t>(expected.size()),
                     IsBlank);
}

std::string ShownAsCharacters(const std::vector<std::uint8_t>& bytes) {
  std::string shown;
  for (const std::uint8_t byte : bytes) shown += ShownAsCharacter(byte);
  return shown;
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
    const std::string_view whole = text;
    std::optional<Layout> layout;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      line_ = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++line_number_;
      const std::vector<Token> tokens = Tokens(line_);
      if (tokens.empty()) continue;
      if (closed_) Fail(tokens.front().column, "the dump goes on after the line of its length");
      if (!layout) {
        layout = LayoutOf(tokens);
        if (*layout == Layout::kPlain) RefuseOdGroups(tokens.front(), whole);
      }
      if (*layout == Layout::kWords) RefuseWords(tokens[1]);
      const bool star = tokens.size() == 1 && tokens.front().text == "*";
      if (*layout == Layout::kPlain) {
        if (star) {
          Fail(tokens.front().column,
               "a '*' line without offsets does not tell how many lines it stands for: `od -v` "
               "writes every line");
        }
        line_bytes_.clear();
        for (const Token& token : tokens) Digits(token);
      } else if (star) {
        if (line_bytes_.empty()) Fail(tokens.front().column, "'*' before any line to repeat");
        repeat_ = true;
      } else if (*layout == Layout::kXxd) {
        XxdLine(tokens.front());
      } else {
        OffsetColumnLine(tokens);
      }
    }
    if (repeat_) Fail(line_.size(), "'*' is not followed by the offset where the repeat ends");
    if (xxd_words_ && !order_shown_) {
      throw HexTextError(xxd_words_->line, xxd_words_->column + 1,
                         "groups of " + std::to_string(xxd_words_->bytes) +
                             " bytes without a character column that shows their byte order "
                             "(`xxd -e` writes a group's bytes in the machine's order, `xxd -g " +
                             std::to_string(xxd_words_->bytes) + "` in the dump's); " +
                             std::string(kLayoutsRead));
    }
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
                           "machine's order, not in the dump's; " +
                           std::string(kLayoutsRead));
  }

  // Plain hex that `od -A n` may have written, refused at its first group.
  void RefuseOdGroups(const Token& first, std::string_view text) const {
    const std::optional<std::size_t> bytes = OdGroupsWithoutOffsets(text);
    if (!bytes) return;
    Fail(first.column, "groups of " + std::to_string(*bytes) +
                           " bytes without offsets do not show their byte order (`od -A n -t x" +
                           std::to_string(*bytes) +
                           "` writes a group's bytes in the machine's order, xxd's hex in the "
                           "dump's); " +
                           std::string(kLayoutsRead));
  }

  // The bytes of a group of an even number of digits.
  void Digits(const Token& token) {
    for (std::size_t i = 0; i < token.text.size(); ++i) {
      if (internal::HexDigitValue(token.text[i]) < 0) {
        Fail(token.column + i,
             internal::QuotedFragment(token.text.substr(i, 1)) + " is not a hex digit");
      }
    }
    if (token.text.size() % 2 != 0) {
      Fail(token.column, "an odd number of hex digits (" + std::to_string(token.text.size()) + ")");
    }
    if (token.text.size() / 2 > max_bytes_ - bytes_.size()) {
      FailBeyondLimit(token.column, "the text shows");
    }
    for (std::size_t i = 0; i < token.text.size(); i += 2) {
      const auto high = static_cast<unsigned>(internal::HexDigitValue(token.text[i]));
      const auto low = static_cast<unsigned>(internal::HexDigitValue(token.text[i + 1]));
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
      offset = offset << 4 | static_cast<std::uint64_t>(internal::HexDigitValue(c));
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
    const std::size_t copies = bytes_.size() + static_cast<std::size_t>(gap);
    const std::size_t needed = std::max(copies, copies + kRoomAfterRepeat);
    try {
      if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed, 2 * bytes_.capacity()));
      const std::vector<std::uint8_t> line = line_bytes_;
      for (std::uint64_t copy = 0; copy < gap / line.size(); ++copy) {
        bytes_.insert(bytes_.end(), line.begin(), line.end());
      }
    } catch (const std::bad_alloc&) {
      FailBeyondMemory(token.column, gap);
    } catch (const std::length_error&) {
      FailBeyondMemory(token.column, gap);
    }
  }

  // A limit raised past the memory at hand leaves that memory to refuse what a '*' line asks.
  [[noreturn]] void FailBeyondMemory(std::size_t column, std::uint64_t gap) const {
    Fail(column, "the '*' line stands for " + std::to_string(gap) +
                     " more bytes, more than there is memory for (is the offset after it right?)");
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
    std::vector<Token> groups = Tokens(line_.substr(i, end - i));
    for (Token& group : groups) {
      group.column += i;
      Digits(group);
    }
    if (!groups.empty() && !xxd_words_ && IsXxdWordWidth(groups.front().text.size() / 2)) {
      xxd_words_ = XxdWords{line_number_, groups.front().column, groups.front().text.size() / 2};
    }
    CheckXxdColumn(end, groups);
  }

  // xxd pads the groups of a short line so that its column stands where those of full lines
  // do: after the groups come blanks, then one character per byte. A column whose blanks at the
  // end were lost in a copy is accepted too. A column that matches shows the byte order of
  // groups of four or more bytes where it would not match them reversed, as `xxd -e` shows them.
  void CheckXxdColumn(std::size_t start, const std::vector<Token>& groups) {
    const std::string_view rest = TrimmedRight(line_.substr(start));
    if (rest.empty()) return;
    const std::string shown = ShownAsCharacters(line_bytes_);
    if (ColumnShows(rest, shown)) {
      if (xxd_words_ && !order_shown_) order_shown_ = !ColumnShows(rest, GroupsReversed(groups));
      return;
    }
    const std::size_t column = start + rest.find_first_not_of(" \t\v\f\r");
    if (!groups.empty() &&
        std::all_of(groups.begin(), groups.end(),
                    [](const Token& group) { return IsBits(group.text); }) &&
        ColumnShows(rest, BitsShown(groups))) {
      Fail(groups.front().column,
           "binary digits, as `xxd -b` writes them, are no hex: give xxd's output without -b");
    }
    // A column that shows the groups reversed is `xxd -e`'s; any other, one that an edit of the
    // hex left behind (xxd -r reads the hex and skips the column).
    const bool reversed = std::any_of(groups.begin(), groups.end(),
                                      [](const Token& group) { return group.text.size() > 2; }) &&
                          ColumnShows(rest, GroupsReversed(groups));
    FailColumn(column, line_.substr(column, start + rest.size() - column), shown,
               reversed ? ": the hex of `xxd -e` is not in the dump's byte order (give xxd's "
                          "output without -e)"
                        : ":");
  }

  // The characters that the line's bytes would show were each group's bytes in the other order.
  std::string GroupsReversed(const std::vector<Token>& groups) const {
    std::vector<std::uint8_t> reversed;
    auto group_start = line_bytes_.begin();
    for (const Token& group : groups) {
      const auto group_end = group_start + static_cast<std::ptrdiff_t>(group.text.size() / 2);
      reversed.insert(reversed.end(), std::make_reverse_iterator(group_end),
                      std::make_reverse_iterator(group_start));
      group_start = group_end;
    }
    return ShownAsCharacters(reversed);
  }

  // The characters of the bytes that groups of eight binary digits stand for.
  static std::string BitsShown(const std::vector<Token>& groups) {
    std::vector<std::uint8_t> bytes;
    for (const Token& group : groups) {
      std::uint8_t byte = 0;
      for (const char bit : group.text) byte = static_cast<std::uint8_t>(byte << 1 | (bit - '0'));
      bytes.push_back(byte);
    }
    return ShownAsCharacters(bytes);
  }

  // ">....<" or "|....|": exactly one character per byte between the marks.
  void CheckDelimitedColumn(const Token& opening) {
    const std::string_view column = TrimmedRight(line_.substr(opening.column));
    const char close = column.front() == '>' ? '<' : '|';
    const std::string shown = ShownAsCharacters(line_bytes_);
    if (column.size() >= 2 && column.back() == close &&
        column.substr(1, column.size() - 2) == shown) {
      return;
    }
    FailColumn(opening.column, column, shown, ":");
  }

  // `cause` is ":" where the column was likely left behind by an edit of the hex, and otherwise
  // the cause, which then comes instead of the advice for an edit.
  [[noreturn]] void FailColumn(std::size_t column, std::string_view found, const std::string& shown,
                               const char* cause) const {
    const char* edited = ": after an edit of the hex, delete the column or edit it too";
    Fail(column, "the character column " + internal::QuotedFragment(found) +
                     " does not match the hex, which shows " + internal::QuotedFragment(shown) +
                     (std::string_view(cause) == ":" ? edited : cause));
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
        Fail(token.column,
             "expected a byte of two hex digits, not " + internal::QuotedFragment(token.text));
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
  // xxd's first line of groups of four bytes or more, which `xxd -e` writes reversed.
  struct XxdWords {
    std::size_t line;
    std::size_t column;
    std::size_t bytes;
  };
  std::optional<XxdWords> xxd_words_;
  bool order_shown_ = false;  // a character column matched those groups, and not them reversed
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

std::size_t SizeFromText(std::string_view text) {
  const auto refused = [&](const std::string& fault) {
    return std::invalid_argument(internal::QuotedFragment(text) + " " + fault +
                                 ": give a size like 64M; K, M and G count in 1024s");
  };
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
  if (digits == 0) throw refused("is not a size");
  // The number, checked against the most before each step, and whether it is past the most.
  std::size_t number = 0;
  bool too_large = false;
  for (const char digit : rest.substr(0, digits)) {
    const auto value = static_cast<std::size_t>(digit - '0');
    too_large = too_large || number > (kMost - value) / 10;
    if (!too_large) number = number * 10 + value;
  }
  rest.remove_prefix(digits);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  std::string unit;
  for (const char c : rest) unit += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t factor = 1;
  if (!unit.empty() && unit != "b") {
    const std::string_view prefixes = "kmg";
    const std::size_t prefix = prefixes.find(unit.front());
    const std::string_view suffix = std::string_view(unit).substr(1);
    if (prefix == std::string_view::npos ||
        (!suffix.empty() && suffix != "b" && suffix != "i" && suffix != "ib")) {
      throw refused("is not a size");
    }
    factor = std::size_t{1} << (10 * (prefix + 1));
  }
  if (negative) throw refused("is negative");
  if (too_large || number > kMost / factor) {
    throw refused("is more than " + std::to_string(kMost) + " bytes");
  }
  if (number == 0) throw refused("reads nothing");
  return number * factor;
}

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  if (bytes != 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes != 0 && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace zarn::iface::jobspeci::inspect

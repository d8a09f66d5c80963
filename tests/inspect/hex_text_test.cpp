// The hex text reader: the real output of xxd, od and hexdump for one sample, plain hex in its
// common forms, the errors with their line and column, and the xxd-style dump read back.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hex_dump.h"
#include "hex_text.h"

namespace jobspeci_test {
namespace {

namespace inspect = zarn::iface::jobspeci::inspect;
using zarn::iface::jobspeci::inspect::HexTextError;
using zarn::iface::jobspeci::inspect::ParseHexText;

using Bytes = std::vector<std::uint8_t>;

// As much as the inspector reads unless told otherwise.
constexpr std::size_t kLimit = std::size_t{64} << 20;

// 94 bytes: printable characters that look like hex digits and blanks, so that a character
// column read as bytes shows; a run of zero bytes long enough for "*" lines; an odd length.
Bytes Sample() {
  // The length of 5 is needed because the literal holds zero bytes; without it the string would
  // end after 0x0b. With the 14 characters behind it the head is 19 bytes long.
  const std::string head = std::string("\x01\x0b\x00\x00\x00", 5) + "cafe 0102  |>\n";
  Bytes bytes(head.begin(), head.end());
  // The zeros run from offset 19 to 90, so the 16-byte rows at 0x20, 0x30 and 0x40 are all zero. A
  // dump tool can print the first and put one "*" for the other two.
  bytes.resize(bytes.size() + 72, 0x00);
  // Going over a std::string leaves out the terminating zero that a loop over the literal would
  // add. The total is 19 + 72 + 3 = 94 bytes, which makes the last row 14 bytes long.
  for (const char c : std::string("END")) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

// One way to write Sample() as text. The name becomes part of the test's name, so it has to be
// unique in the table and made of letters, digits and underscores.
struct LayoutCase {
  const char* name;
  const char* text;  // what the tool printed for Sample(), pasted
};

// Each text is what the named command printed for the sample on Debian (xxd 2022-01-14, GNU
// coreutils od 9.1, util-linux hexdump 2.38), trailing blanks included.
const LayoutCase kLayouts[] = {
    {"xxd", R"(00000000: 010b 0000 0063 6166 6520 3031 3032 2020  .....cafe 0102  
00000010: 7c3e 0a00 0000 0000 0000 0000 0000 0000  |>..............
00000020: 0000 0000 0000 0000 0000 0000 0000 0000  ................
00000030: 0000 0000 0000 0000 0000 0000 0000 0000  ................
00000040: 0000 0000 0000 0000 0000 0000 0000 0000  ................
00000050: 0000 0000 0000 0000 0000 0045 4e44       ...........END
)"},
    {"xxd_a", R"(00000000: 010b 0000 0063 6166 6520 3031 3032 2020  .....cafe 0102  
00000010: 7c3e 0a00 0000 0000 0000 0000 0000 0000  |>..............
00000020: 0000 0000 0000 0000 0000 0000 0000 0000  ................
*
00000050: 0000 0000 0000 0000 0000 0045 4e44       ...........END
)"},
    {"xxd_g1", R"(00000000: 01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20  .....cafe 0102  
00000010: 7c 3e 0a 00 00 00 00 00 00 00 00 00 00 00 00 00  |>..............
00000020: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................
00000030: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................
00000040: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................
00000050: 00 00 00 00 00 00 00 00 00 00 00 45 4e 44        ...........END
)"},
    {"xxd_p", R"(010b00000063616665203031303220207c3e0a0000000000000000000000
000000000000000000000000000000000000000000000000000000000000
000000000000000000000000000000000000000000000000000000000000
00454e44
)"},
    {"od", R"(000000 01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20
000010 7c 3e 0a 00 00 00 00 00 00 00 00 00 00 00 00 00
000020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
*
000050 00 00 00 00 00 00 00 00 00 00 00 45 4e 44
00005e
)"},
    {"od_x1z", R"(000000 01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20  >.....cafe 0102  <
000010 7c 3e 0a 00 00 00 00 00 00 00 00 00 00 00 00 00  >|>..............<
000020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  >................<
*
000050 00 00 00 00 00 00 00 00 00 00 00 45 4e 44        >...........END<
00005e
)"},
    {"hexdump_C", R"(00000000  01 0b 00 00 00 63 61 66  65 20 30 31 30 32 20 20  |.....cafe 0102  |
00000010  7c 3e 0a 00 00 00 00 00  00 00 00 00 00 00 00 00  ||>..............|
00000020  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  |................|
*
00000050  00 00 00 00 00 00 00 00  00 00 00 45 4e 44        |...........END|
0000005e
)"},
    // Plain hex as people write it: bytes, words, upper case.
    {"plain_bytes",
     "01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20 7c 3e 0a 00 00 00 00 00\n"
     "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000\n"
     "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000045 4E 44"},
    // xxd in groups of four, which are in byte order; its character column matches.
    {"xxd_g4", R"(00000000: 010b0000 00636166 65203031 30322020  .....cafe 0102  
00000010: 7c3e0a00 00000000 00000000 00000000  |>..............
00000020: 00000000 00000000 00000000 00000000  ................
*
00000050: 00000000 00000000 00000045 4e44      ...........END
)"},
    // Pasted where the blanks at the ends of lines were lost, and after a byte order mark.
    {"xxd_blanks_at_line_ends_lost",
     "\xEF\xBB\xBF"
     "00000000: 010b 0000 0063 6166 6520 3031 3032 2020  .....cafe 0102\n"
     "00000010: 7c3e 0a00 0000 0000 0000 0000 0000 0000  |>..............\n"
     "00000020: 0000 0000 0000 0000 0000 0000 0000 0000  ................\n*\n"
     "00000050: 0000 0000 0000 0000 0000 0045 4e44       ...........END\n"},
    {"crlf_and_blank_lines",
     "\r\n000000 01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20\r\n\r\n"
     "000010 7c 3e 0a 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n"
     "000020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n*\r\n"
     "000050 00 00 00 00 00 00 00 00 00 00 00 45 4e 44\r\n00005e\r\n"},
};

class HexLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HexLayoutTest, GivesTheSampleBack) {
  // All layouts must give the same 94 bytes. Where a "*" follows the row at 0x20 and the next
  // offset is 0x50, the reader has to add 0x50 - 0x30 = 32 bytes itself. A last line with only
  // 00005e states the length, 94, and adds nothing.
  EXPECT_EQ(ParseHexText(GetParam().text, kLimit), Sample());
}

INSTANTIATE_TEST_SUITE_P(Layouts, HexLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HexTextTest, XxdStartingPastTheFirstByteGivesTheBytesShown) {
  // xxd -s 16: the first offset is where the dump begins.
  EXPECT_EQ(ParseHexText("00000010: 7c3e 0a00  |>..\n00000014: 4142  AB\n", kLimit),
            (Bytes{0x7c, 0x3e, 0x0a, 0x00, 0x41, 0x42}));
}

TEST(HexTextTest, TheLimitCountsEveryByteAndTheCopiesOfStarLines) {
  // The limit is inclusive: two bytes under a limit of 2 are accepted.
  EXPECT_EQ(ParseHexText("01 02", 2), (Bytes{1, 2}));
  const char* repeated = "000000 00 00 00 00\n*\n000010 01\n";  // 16 bytes, then one more
  // Four bytes are written out, the star adds twelve to reach 0x10, and the last line has one: 17,
  // just within the limit.
  EXPECT_EQ(ParseHexText(repeated, 17).size(), 17u);
  const struct {
    const char* text;
    std::size_t limit;
    std::size_t line;
    std::size_t column;
  } refused[] = {{"01 02 03", 2, 1, 7}, {repeated, 16, 3, 8}, {repeated, 15, 3, 1}};
  for (const auto& refusal : refused) {
    SCOPED_TRACE(std::string(refusal.text) + " with a limit of " + std::to_string(refusal.limit));
    // Caught by hand, as the test needs the position and the message from the exception.
    // ADD_FAILURE does not return, so the remaining cases still run.
    try {
      ParseHexText(refusal.text, refusal.limit);
      ADD_FAILURE() << "no error";
    } catch (const HexTextError& error) {
      EXPECT_TRUE(error.beyond_limit());
      EXPECT_EQ(error.line(), refusal.line);
      EXPECT_EQ(error.column(), refusal.column);
      // These small limits are named in bytes; the star_too_much case in kErrors expects kLimit as
      // "64 MiB".
      EXPECT_NE(
          std::string(error.what())
              .find("more bytes than the limit of " + std::to_string(refusal.limit) + " bytes"),
          std::string::npos)
          << error.what();
    }
  }
}

TEST(HexTextTest, EmptyTextGivesNoBytes) {
  EXPECT_TRUE(ParseHexText("", kLimit).empty());
  // Blanks, tabs and line ends alone count as empty text, not as an error.
  EXPECT_TRUE(ParseHexText(" \n\t\n", kLimit).empty());
}

TEST(HexTextTest, TheXxdStyleDumpReadsBack) {
  Bytes bytes;
  // The check comes before the push, so each round tests exactly `size` bytes, from the empty dump
  // up to 40.
  for (int size = 0; size <= 40; ++size) {
    EXPECT_EQ(ParseHexText(inspect::HexDump(bytes), kLimit), bytes) << size << " bytes";
    // The factor 53 is odd, so no value comes twice within 256 steps: 7, 60, 113, 166, 219, then
    // 272, which wraps to 16. A lost or swapped byte therefore shows in the comparison.
    bytes.push_back(static_cast<std::uint8_t>(size * 53 + 7));
  }
}

// A text that must be refused, the position the error must give, counted from 1, and a piece of
// its message. The message need not be the whole of it; several cases give only the part that
// matters.
struct ErrorCase {
  const char* name;
  const char* text;
  std::size_t line;
  std::size_t column;
  const char* message;
};

const ErrorCase kErrors[] = {
    {"not_a_digit", "01 02\n03 0g 04\n", 2, 5, "\"g\" is not a hex digit"},
    {"odd_digits", "01 020 03\n", 1, 4, "an odd number of hex digits (3)"},
    {"octal_offsets",  // od without -A x
     "0000000 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n0000020 11\n0000021\n", 2, 1,
     "offset 0x20 does not follow from the bytes before it, which end at 0x10"},
    {"offset_going_back", "00000000: 0102  ..\n00000000: 0304  ..\n", 2, 1,
     "offset 0x0 does not follow from the bytes before it, which end at 0x2"},
    {"star_not_whole_lines", "000000 01 02 03\n*\n000004\n", 3, 1,
     "offset 0x4 does not follow from the bytes before it, which end, repeated, at 0x3"},
    // od -A n: its '*' lines are of no use without the offsets.
    {"star_in_plain_hex", " 01 02\n*\n 03 04\n", 2, 1,
     "a '*' line without offsets does not tell how many lines it stands for: `od -v` writes every "
     "line"},
    {"star_among_digits", "01 * 02\n", 1, 4, "\"*\" is not a hex digit"},
    {"star_last", "00000000: 0102  ..\n*\n", 2, 2, "'*' is not followed by the offset"},
    {"star_too_much", "000000 00 00 00 00\n*\nffffff00 00\n", 3, 1,
     "the '*' line stands for more bytes than the limit of 64 MiB"},
    {"bytes_after_the_length", "000000 01 02\n000002\n000002 03\n", 3, 1,
     "the dump goes on after the line of its length"},
    {"od_word_not_byte", "000000 01 0203 04\n", 1, 11,
     "expected a byte of two hex digits, not \"0203\""},
    {"xxd_line_without_offset", "00000000: 0102  ..\n0304\n", 2, 1,
     "expected an offset and a colon"},
    {"offset_too_long", "00000000000000000: 01\n", 1, 1, "an offset of more than 16 digits"},
    // What the text quotes is escaped and kept short.
    {"control_byte", "01 0b \x01zz\n", 1, 7, "\"\\x01\" is not a hex digit"},
    {"long_word_in_od",
     "000000 01 0b0c0d0e0f101112131415161718191a1b1c1d1e1f2021222324252627282930 03\n", 1, 11,
     "not \"0b0c0d0e0f101112131415161718191a1b1c1d1e\"... (64 bytes)"},
    // Hex that is not in byte order, as od, hexdump and xxd -e print the first 37 bytes of the
    // example ticket, 01 0b 00 00 00 70 72 65 70 ("....prep"...).
    {"od_x2",
     "000000 0b01 0000 7000 6572 7270 7365 2d73 3730\n"
     "000010 0801 0000 6d00 6176 646e 6a69 016b 0016\n000020 0000 6e61 006e\n000025\n",
     1, 8, "groups of 2 bytes after an offset, as `od -t x2` and hexdump without -C write them"},
    {"od_x2_octal_offsets", "0000000 0b01 0000 7000 6572 7270 7365 2d73 3730\n", 1, 9,
     "groups of 2 bytes"},
    {"od_x2z", "000000 0b01 0000 7000 6572 7270 7365 2d73 3730  >.....prepress-07<\n", 1, 8,
     "groups of 2 bytes"},
    {"od_x4", "000000 00000b01 65727000 73657270 37302d73\n", 1, 8,
     "groups of 4 bytes after an offset, as `od -t x4`"},
    {"od_x8", "000000 6572700000000b01 37302d7373657270\n", 1, 8,
     "groups of 8 bytes after an offset, as `od -t x8`"},
    {"xxd_e",
     "00000000: 00000b01 65727000 73657270 37302d73  .....prepress-07\n"
     "00000010: 00000801 61766d00 6a69646e 0016016b  .....mvandijk...\n"
     "00000020: 6e610000       6e                    ..ann\n",
     1, 48,
     "the character column \".....prepress-07\" does not match the hex, which shows "
     "\"....erp.serp70-s\": the hex of `xxd -e` is not in the dump's byte order (give xxd's "
     "output without -e)"},
    // Its right-aligned last group, where the character column is no help.
    {"xxd_e_last_line", "00000020: 00000000       01                    .....\n", 1, 26,
     "the character column \"01                    .....\" does not match the hex, which shows "
     "\"....\""},
    // Bits are no hex: the first bytes of the example ticket as `xxd -b` prints them.
    {"xxd_b",
     "00000000: 00000001 00001011 00000000 00000000 00000000 01110000  .....p\n"
     "00000006: 01110010 01100101 01110000 01110010 01100101 01110011  repres\n",
     1, 11, "binary digits, as `xxd -b` writes them, are no hex: give xxd's output without -b"},
    {"xxd_b_without_printable_bytes",
     "00000000: 00000010 00000000 00000000 00000000 00000000 00000000  ......\n", 1, 11,
     "binary digits, as `xxd -b` writes them"},
    {"xxd_edited", "00000000: 010b 0000 0070 7265 7073 6573 732d 3037  .....prepress-07\n", 1, 52,
     "the character column \".....prepress-07\" does not match the hex, which shows "
     "\".....prepsess-07\": after an edit of the hex, delete the column or edit it too"},
    {"od_x1z_edited",
     "000000 01 0b 00 00 00 71 72 65 70 72 65 73 73 2d 30 37  >.....prepress-07<\n000010\n", 1, 57,
     "the character column \">.....prepress-07<\" does not match the hex, which shows "
     "\".....qrepress-07\": after an edit of the hex, delete the column or edit it too"},
    {"hexdump_C_edited",
     "00000000  01 0b 00 00 00 71 72 65  70 72 65 73 73 2d 30 37  |.....prepress-07|\n", 1, 61,
     "the character column \"|.....prepress-07|\" does not match the hex"},
};

// Each row of kErrors runs as a test of its own, so one failing case does not hide the others.
class HexErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HexErrorTest, SaysWhereAndWhat) {
  const ErrorCase& error = GetParam();
  try {
    ParseHexText(error.text, kLimit);
    // FAIL returns from the test at once, which costs nothing here because each test has a single
    // case. An exception of another type isn't caught below and fails the test too.
    FAIL() << "no error";
  } catch (const HexTextError& thrown) {
    EXPECT_EQ(thrown.line(), error.line);
    EXPECT_EQ(thrown.column(), error.column);
    // Looks for the expected piece anywhere in the message and prints the full text when it is
    // missing.
    EXPECT_NE(std::string(thrown.what()).find(error.message), std::string::npos) << thrown.what();
    EXPECT_EQ(std::string(thrown.what())
                  .rfind("line " + std::to_string(error.line) + ", column " +
                             std::to_string(error.column) + ": ",
                         0),
              0u)
        << thrown.what();
  }
}

// Names each test after its row in place of a running number, so a failure points to the case.
// GoogleTest refuses duplicate names and characters other than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Errors, HexErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& test) { return std::string(test.param.name); });

// What every refusal of a layout gives as the fix.
constexpr const char* kLayoutsRead = "; give the output of xxd, `od -A x -t x1` or `hexdump -C`";

// Hex in groups of more than one byte, where nothing shows whether a group holds its bytes in the
// dump's order or in the machine's, as the tools print a TrayConfiguration with tray_id 2 (02 00
// 00 00, then 16 zero bytes) and two PageRangeSettings, none with a printable byte: no character
// column that a reversed group would fail, no offsets that tell od from xxd.
const ErrorCase kByteOrderUnknown[] = {
    {"xxd_e",
     "00000000: 00000002 00000000 00000000 00000000  ................\n"
     "00000010: 00000000                             ....\n",
     1, 11,
     "groups of 4 bytes without a character column that shows their byte order (`xxd -e` writes a "
     "group's bytes in the machine's order, `xxd -g 4` in the dump's)"},
    {"xxd_e_g8", "00000000: 0000000000000002 0000000000000000  ................\n", 1, 11,
     "groups of 8 bytes without a character column that shows their byte order"},
    // xxd -e of PageRangeSettings 01 00 00 00 01 01 00 00 00 01 02 00 00 00 00 00 00 00 00 00,
    // once refused only for the four bytes it left over, and of one with only its type set
    // (01, then eleven zero bytes), once read as another value.
    {"xxd_e_page_range",
     "00000000: 00000001 00000101 00020100 00000000  ................\n"
     "00000010: 00000000                             ....\n",
     1, 11, "groups of 4 bytes without a character column that shows their byte order"},
    {"xxd_e_page_range_type_only", "00000000: 00000001 00000000 00000000  ............\n", 1, 11,
     "groups of 4 bytes without a character column"},
    {"xxd_e_without_its_column",
     "00000000: 00000002 00000000 00000000 00000000\n00000010: 00000000\n", 1, 11,
     "groups of 4 bytes without a character column"},
    // Its byte order right, but nothing in the text to tell it from xxd -e.
    {"xxd_g4", "00000000: 02000000 00000000 00000000 00000000  ................\n", 1, 11,
     "groups of 4 bytes without a character column"},
    {"od_An_x2", " 0002 0000 0000 0000 0000 0000 0000 0000\n 0000 0000\n", 1, 2,
     "groups of 2 bytes without offsets do not show their byte order (`od -A n -t x2` writes a "
     "group's bytes in the machine's order, xxd's hex in the dump's)"},
    {"od_An_x4", " 00000002 00000000 00000000 00000000\n 00000000\n", 1, 2,
     "groups of 4 bytes without offsets do not show their byte order (`od -A n -t x4`"},
    {"od_An_x8", " 0000000000000002 0000000000000000\n 0000000000000000\n", 1, 2,
     "groups of 8 bytes without offsets do not show their byte order (`od -A n -t x8`"},
    {"od_An_x4z",
     " 00000002 00000000 00000000 00000000  >................<\n"
     " 00000000                             >....<\n",
     1, 2, "groups of 4 bytes without offsets"},
    {"od_An_x2_repeats", " 0000 0000 0000 0000 0000 0000 0000 0000\n*\n 0000 0001\n", 1, 2,
     "groups of 2 bytes without offsets"},
    // Two words of plain hex are as much xxd's hex column as od's.
    {"plain_words", "0200 0000\n0000 0000\n", 1, 1, "groups of 2 bytes without offsets"},
    {"od_x2", "0000000 0002 0000 0000 0000 0000 0000 0000 0000\n0000020 0000 0000\n0000024\n", 1, 9,
     "groups of 2 bytes after an offset, as `od -t x2` and hexdump without -C write them"},
    {"od_x4", "0000000 00000002 00000000 00000000 00000000\n0000020 00000000\n0000024\n", 1, 9,
     "groups of 4 bytes after an offset, as `od -t x4`"},
    {"od_x8", "0000000 0000000000000002 0000000000000000\n0000020 0000000000000000\n0000024\n", 1,
     9, "groups of 8 bytes after an offset, as `od -t x8`"},
};

class HexByteOrderTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HexByteOrderTest, IsRefusedWithTheLayoutsThatAreRead) {
  const ErrorCase& error = GetParam();
  try {
    const Bytes bytes = ParseHexText(error.text, kLimit);
    FAIL() << "read as " << ::testing::PrintToString(bytes);
  } catch (const HexTextError& thrown) {
    const std::string message = thrown.what();
    EXPECT_EQ(message.rfind("line " + std::to_string(error.line) + ", column " +
                                std::to_string(error.column) + ": ",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find(error.message), std::string::npos) << message;
    const std::string fix = kLayoutsRead;
    EXPECT_EQ(message.substr(message.size() - std::min(message.size(), fix.size())), fix)
        << message;
  }
}

INSTANTIATE_TEST_SUITE_P(ByteOrderUnknown, HexByteOrderTest, ::testing::ValuesIn(kByteOrderUnknown),
                         [](const auto& test) { return std::string(test.param.name); });

// The same bytes where their order shows: in single bytes, in xxd's groups of two (`xxd -e`
// writes four unless told), in plain hex of one group a line as `xxd -p` writes it, or with a
// character column that a reversed group would not match.
TEST(HexTextTest, BytesWithoutPrintableCharactersAreReadWhereTheirOrderShows) {
  Bytes tray(20, 0x00);
  tray[0] = 0x02;
  const LayoutCase texts[] = {
      {"xxd",
       "00000000: 0200 0000 0000 0000 0000 0000 0000 0000  ................\n"
       "00000010: 0000 0000                                ....\n"},
      {"xxd_without_its_column",
       "00000000: 0200 0000 0000 0000 0000 0000 0000 0000\n00000010: 0000 0000\n"},
      {"xxd_p", "0200000000000000000000000000000000000000\n"},
      {"xxd_p_c4", "02000000\n00000000\n00000000\n00000000\n00000000\n"},
      {"od_An_x1", " 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n 00 00 00 00\n"},
      {"od_x1", "000000 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n*\n000010 00 00 00 00\n"},
      {"plain_of_mixed_widths", "02 000000 00000000 00000000 00000000 00000000\n"},
  };
  for (const LayoutCase& text : texts) {
    SCOPED_TRACE(text.name);
    EXPECT_EQ(ParseHexText(text.text, kLimit), tray);
  }
  // A group of four whose column shows its order: 41 00 00 00 is "A...", reversed "...A".
  EXPECT_EQ(ParseHexText("00000000: 41000000 00000000  A.......\n", kLimit),
            (Bytes{0x41, 0, 0, 0, 0, 0, 0, 0}));
  // One group settles the whole dump.
  EXPECT_EQ(
      ParseHexText("00000000: 00000000 00000000  ........\n00000008: 41000000  A...\n", kLimit)
          .size(),
      12u);
}

}  // namespace
}  // namespace jobspeci_test

// The hex text reader: the real output of xxd, od and hexdump for one sample, plain hex in its
// common forms, the errors with their line and column, and the xxd-style dump read back.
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

// 94 bytes: printable characters that look like hex digits and blanks, so that a character
// column read as bytes shows; a run of zero bytes long enough for "*" lines; an odd length.
Bytes Sample() {
  const std::string head = std::string("\x01\x0b\x00\x00\x00", 5) + "cafe 0102  |>\n";
  Bytes bytes(head.begin(), head.end());
  bytes.resize(bytes.size() + 72, 0x00);
  for (const char c : std::string("END")) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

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
    {"crlf_and_blank_lines",
     "\r\n000000 01 0b 00 00 00 63 61 66 65 20 30 31 30 32 20 20\r\n\r\n"
     "000010 7c 3e 0a 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n"
     "000020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n*\r\n"
     "000050 00 00 00 00 00 00 00 00 00 00 00 45 4e 44\r\n00005e\r\n"},
};

class HexLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HexLayoutTest, GivesTheSampleBack) { EXPECT_EQ(ParseHexText(GetParam().text), Sample()); }

INSTANTIATE_TEST_SUITE_P(Layouts, HexLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HexTextTest, XxdStartingPastTheFirstByteGivesTheBytesShown) {
  // xxd -s 16: the first offset is where the dump begins.
  EXPECT_EQ(ParseHexText("00000010: 7c3e 0a00  |>..\n00000014: 4142  AB\n"),
            (Bytes{0x7c, 0x3e, 0x0a, 0x00, 0x41, 0x42}));
}

TEST(HexTextTest, EmptyTextGivesNoBytes) {
  EXPECT_TRUE(ParseHexText("").empty());
  EXPECT_TRUE(ParseHexText(" \n\t\n").empty());
}

TEST(HexTextTest, TheXxdStyleDumpReadsBack) {
  Bytes bytes;
  for (int size = 0; size <= 40; ++size) {
    EXPECT_EQ(ParseHexText(inspect::HexDump(bytes)), bytes) << size << " bytes";
    bytes.push_back(static_cast<std::uint8_t>(size * 53 + 7));
  }
}

struct ErrorCase {
  const char* name;
  const char* text;
  std::size_t line;
  std::size_t column;
  const char* message;
};

const ErrorCase kErrors[] = {
    {"not_a_digit", "01 02\n03 0g 04\n", 2, 5, "'g' is not a hex digit"},
    {"odd_digits", "01 020 03\n", 1, 4, "an odd number of hex digits (3)"},
    {"octal_offsets",  // od without -A x
     "0000000 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n0000020 11\n0000021\n", 2, 1,
     "offset 0x20 does not follow from the bytes before it, which end at 0x10"},
    {"offset_going_back", "00000000: 0102  ..\n00000000: 0304  ..\n", 2, 1,
     "offset 0x0 does not follow from the bytes before it, which end at 0x2"},
    {"star_not_whole_lines", "000000 01 02 03\n*\n000004\n", 3, 1,
     "offset 0x4 does not follow from the bytes before it, which end, repeated, at 0x3"},
    {"star_in_plain_hex", "01 02\n*\n", 2, 1, "'*' is not a hex digit"},
    {"star_last", "00000000: 0102  ..\n*\n", 2, 2, "'*' is not followed by the offset"},
    {"star_too_much", "000000 00 00 00 00\n*\nffffff00 00\n", 3, 1,
     "the '*' lines stand for more than 16 MiB"},
    {"bytes_after_the_length", "000000 01 02\n000002\n000002 03\n", 3, 1,
     "the dump goes on after the line of its length"},
    {"od_word_not_byte", "000000 01 0203 04\n", 1, 11,
     "expected a byte of two hex digits, not '0203'"},
    {"xxd_line_without_offset", "00000000: 0102  ..\n0304\n", 2, 1,
     "expected an offset and a colon"},
    {"offset_too_long", "00000000000000000: 01\n", 1, 1, "an offset of more than 16 digits"},
};

class HexErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HexErrorTest, SaysWhereAndWhat) {
  const ErrorCase& error = GetParam();
  try {
    ParseHexText(error.text);
    FAIL() << "no error";
  } catch (const HexTextError& thrown) {
    EXPECT_EQ(thrown.line(), error.line);
    EXPECT_EQ(thrown.column(), error.column);
    EXPECT_NE(std::string(thrown.what()).find(error.message), std::string::npos) << thrown.what();
    EXPECT_EQ(std::string(thrown.what())
                  .rfind("line " + std::to_string(error.line) + ", column " +
                             std::to_string(error.column) + ": ",
                         0),
              0u)
        << thrown.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, HexErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace jobspeci_test

// How texts are shown to a person: the one escape of values and messages, the fragments that
// messages quote, the hexadecimal digits, and the names a message suggests for a misspelt one.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/shown_text.h"

namespace jobspeci_test {
namespace {

using namespace std::string_literals;
using zarn::iface::jobspeci::internal::DidYouMean;
using zarn::iface::jobspeci::internal::Escaped;
using zarn::iface::jobspeci::internal::EscapedFragment;
using zarn::iface::jobspeci::internal::HexDigits;
using zarn::iface::jobspeci::internal::HexDigitValue;
using zarn::iface::jobspeci::internal::NearestNames;
using zarn::iface::jobspeci::internal::Quoted;
using zarn::iface::jobspeci::internal::QuotedFragment;

TEST(ShownText, EveryByteOutsidePrintableAsciiIsEscaped) {
  struct Case {
    std::string text, quoted, escaped;
  };
  const Case cases[] = {
      {"Satin 150", R"("Satin 150")", "Satin 150"},
      {"", R"("")", ""},
      {"a\"b\\c", R"("a\"b\\c")", R"(a"b\\c)"},
      {"\n\t\r", R"("\n\t\x0d")", R"(\n\t\x0d)"},
      {"\0\x1b[2J"s, R"("\x00\x1b[2J")", R"(\x00\x1b[2J)"},
      {"\x7f", R"("\x7f")", R"(\x7f)"},
      // A C1 control, UTF-8, a byte-order mark and bytes that are no UTF-8: byte by byte.
      {"\xc2\x9b"
       "31m",
       R"("\xc2\x9b31m")", R"(\xc2\x9b31m)"},
      {"caf\xc3\xa9", R"("caf\xc3\xa9")", R"(caf\xc3\xa9)"},
      {"\xef\xbb\xbf\xff", R"("\xef\xbb\xbf\xff")", R"(\xef\xbb\xbf\xff)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted);
    EXPECT_EQ(Escaped(c.text), c.escaped);
  }
  // What an escape looks like, written as a text, reads differently from the byte it stands for.
  EXPECT_NE(Escaped("\x1b"), Escaped("\\x1b"));
}

TEST(ShownText, AFragmentPastFortyCharactersIsCutWithItsLength) {
  EXPECT_EQ(QuotedFragment(std::string(40, '7')), '"' + std::string(40, '7') + '"');
  EXPECT_EQ(QuotedFragment(std::string(41, '7')), '"' + std::string(40, '7') + "\"... (41 bytes)");
  EXPECT_EQ(EscapedFragment(std::string(62914560, '1')),
            std::string(40, '1') + "... (62914560 bytes)");
  // An escape is not split: ten bytes of four characters each fill the forty.
  EXPECT_EQ(EscapedFragment(std::string(11, '\x01')),
            std::string(R"(\x01)") + R"(\x01\x01\x01\x01\x01\x01\x01\x01\x01... (11 bytes))");
  EXPECT_EQ(EscapedFragment("abc\x01"), R"(abc\x01)");
}

// Every character's digit value against the table of digits, both cases; the characters beside
// the digits' ranges are none.
TEST(HexDigits, ValueOfEachDigitAndNoneForTheCharactersBesideThem) {
  for (int value = 0; value < 16; ++value) {
    const char lower = zarn::iface::jobspeci::internal::kHexDigits[value];
    const char upper = lower >= 'a' ? static_cast<char>(lower - 'a' + 'A') : lower;
    EXPECT_EQ(HexDigitValue(lower), value) << lower;
    EXPECT_EQ(HexDigitValue(upper), value) << upper;
  }
  for (const char c : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', 'x'}) {
    EXPECT_EQ(HexDigitValue(c), -1) << static_cast<int>(c);
  }
}

TEST(HexDigits, AtLeastTheDigitsAskedForWithZerosInFront) {
  struct Case {
    std::uint64_t value;
    std::size_t least;
    std::string digits;
  };
  const Case cases[] = {
      {0, 1, "0"},
      {0, 2, "00"},
      {0x2a, 4, "002a"},
      {0xabc, 2, "abc"},
      {0x0123456789abcdefu, 16, "0123456789abcdef"},
      {std::numeric_limits<std::uint64_t>::max(), 1, "ffffffffffffffff"},
      {0x10, 20, "00000000000000000010"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexDigits(c.value, c.least), c.digits) << c.digits;
}

TEST(NearestNames, SuggestOnlyWhatIsNear) {
  const std::vector<std::string_view> fields = {"media_type",  "media_name", "media_weight",
                                                "media_color", "oriented",   "media_size"};
  struct Case {
    std::string_view misspelt;
    std::string hint;
  };
  const Case cases[] = {
      {"media_wieght", "did you mean media_weight?"},  // two letters swapped: one edit
      {"media_weigth", "did you mean media_weight?"},
      {"mediaweight", "did you mean media_weight?"},
      {"media_nme", "did you mean media_name?"},
      {"media_tipe", "did you mean media_type or media_size?"},
      {"orinted", "did you mean oriented?"},
      {"media_weight", ""},  // a name is not near to itself
      {"zzzz", ""},
      {"med", ""},  // a third of three letters allows no edit
      {"", ""},
      {"media_XXXXXX", ""},  // more than two edits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DidYouMean(NearestNames(c.misspelt, fields)), c.hint) << c.misspelt;
  }
  // The three nearest at most, given in the candidates' order: a name two edits away is left out
  // for three that are one away, though it comes first.
  const std::vector<std::string_view> many = {"abcdeyz", "abcdefa", "abcdefb", "abcdefgh",
                                              "abcdefc"};
  EXPECT_EQ(DidYouMean(NearestNames("abcdefx", many)), "did you mean abcdefa, abcdefb or abcdefc?");
}

}  // namespace
}  // namespace jobspeci_test

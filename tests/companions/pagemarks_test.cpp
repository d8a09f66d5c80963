// The page-marks stand-in: PageNumberSettings as a value, its order, its text and its wire form.
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "linkio/linkio.h"
#include "pagemarks/pagemarks.h"

namespace {

namespace linkio = zarn::proglibs::linkio;
namespace pagemarks = zarn::iface::pagemarks;
using pagemarks::PageNumberSettings;
using pagemarks::PageNumberSettingsMarshaller;
using Bytes = std::vector<std::uint8_t>;

// Sets all three fields through the setters, so the tests can write a value as one expression.
PageNumberSettings Make(bool enabled, int first_number, std::string prefix) {
  PageNumberSettings value;
  value.setEnabled(enabled);
  value.setFirstNumber(first_number);
  value.setPrefix(std::move(prefix));
  return value;
}

// Goes through the type's own stream operator, which serves both the text checks and the trace
// messages of the order test.
std::string Text(const PageNumberSettings& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

// Distinct values in ascending order: enabled first, then first_number, then prefix, whose bytes
// order as unsigned; neighbours differ in one field at a time.
std::vector<PageNumberSettings> Ascending() {
  // The position in this list is the expected rank, so a new value must differ from all others and
  // go in at its sorted place. "\x80" stands after "b" because its byte counts as 128; as a signed
  // char it would be -128 and come first. The one-NUL prefix is built by count, since the literal
  // "\0" would give an empty string.
  return {
      Make(false, INT_MIN, ""),
      Make(false, INT_MIN, "zzz"),
      Make(false, -1, ""),
      Make(false, 0, ""),
      Make(false, 0, std::string(1, '\0')),
      Make(false, 0, "B"),
      Make(false, 0, "a"),
      Make(false, 0, "ab"),
      Make(false, 0, "b"),
      Make(false, 0, "\x80"),
      Make(false, 1, ""),
      Make(false, INT_MAX, "\xff\xff"),
      Make(true, INT_MIN, ""),
      Make(true, 0, ""),
      Make(true, 3, "p-"),
      Make(true, 3, "p-1"),
      Make(true, INT_MAX, "\xff"),
  };
}

TEST(PageNumberSettingsTest, DefaultsAndAccessors) {
  const PageNumberSettings value;
  EXPECT_FALSE(value.getEnabled());
  EXPECT_EQ(value.getFirstNumber(), 0);
  EXPECT_EQ(value.getPrefix(), "");
  EXPECT_TRUE(value == PageNumberSettings());

  // The prefix is three bytes with a NUL in the middle, so a setter or getter that went through a
  // C string would return just "p".
  const PageNumberSettings set = Make(true, -12, std::string("p\0q", 3));
  EXPECT_TRUE(set.getEnabled());
  EXPECT_EQ(set.getFirstNumber(), -12);
  EXPECT_EQ(set.getPrefix(), std::string("p\0q", 3));

  // Copies are independent values.
  PageNumberSettings copy = set;
  // Changing the copy must leave the original alone, which would fail if the two shared their
  // prefix.
  copy.setPrefix("other");
  EXPECT_EQ(set.getPrefix(), std::string("p\0q", 3));
  // After the move only the new object is looked at, as the contents of the moved-from one are not
  // relied on.
  PageNumberSettings moved = std::move(copy);
  EXPECT_EQ(moved.getPrefix(), "other");
}

TEST(PageNumberSettingsTest, EqualityAndOrderAreLexicographicAndAgree) {
  const std::vector<PageNumberSettings> values = Ascending();
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      SCOPED_TRACE(Text(values[i]) + " vs " + Text(values[j]));
      // Compares all 17 x 17 ordered pairs, so each pair of different values is tested both ways
      // round. Equality must hold just on the diagonal and less-than just above it, which keeps
      // the two operators in agreement.
      EXPECT_EQ(values[i] == values[j], i == j);
      EXPECT_EQ(values[i] < values[j], i < j);
    }
    // An equal value built apart compares equal and not less.
    const PageNumberSettings twin =
        Make(values[i].getEnabled(), values[i].getFirstNumber(), values[i].getPrefix());
    EXPECT_TRUE(values[i] == twin);
    EXPECT_FALSE(values[i] < twin);
    EXPECT_FALSE(twin < values[i]);
  }
}

TEST(PageNumberSettingsTest, StreamText) {
  // The bool is printed as 1 or 0, and the prefix without quotes or escapes. The prefix "a b, c}"
  // therefore ends the text with two braces, its own and the closing one.
  const std::vector<std::pair<PageNumberSettings, std::string>> cases = {
      {Make(true, 3, "p-"), "PageNumberSettings{enabled=1, first_number=3, prefix=p-}"},
      {PageNumberSettings(), "PageNumberSettings{enabled=0, first_number=0, prefix=}"},
      {Make(false, INT_MIN, "a b, c}"),
       "PageNumberSettings{enabled=0, first_number=-2147483648, prefix=a b, c}}"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Text(value), text);

  // The text is appended to what the stream already holds.
  std::ostringstream os;
  // The ";" after the value also needs the operator to return the stream it was given.
  os << "x=" << Make(true, 3, "p-") << ";";
  EXPECT_EQ(os.str(), "x=PageNumberSettings{enabled=1, first_number=3, prefix=p-};");
}

TEST(PageNumberSettingsMarshallerTest, WorkedExampleBytes) {
  auto stream = std::make_shared<linkio::ByteStream>();
  PageNumberSettingsMarshaller::Encode(stream, Make(true, 3, "p-"), nullptr, nullptr);
  // The fixed bytes are 01 for enabled, 03 00 00 00 for the number, 02 00 00 00 for the length of
  // the prefix and then its two characters, 11 bytes in all.
  EXPECT_EQ(stream->Bytes(),
            (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'p', '-'}));
}

class PageNumberSettingsWireTest : public ::testing::TestWithParam<PageNumberSettings> {};

// Builds the expected bytes with the three primitive marshallers, so the test fixes the order of
// the fields, enabled, number and prefix, and shows that nothing is written between them.
TEST_P(PageNumberSettingsWireTest, BoolIntTextThroughLinkioAndBack) {
  const PageNumberSettings& value = GetParam();
  auto expected = std::make_shared<linkio::ByteStream>();
  linkio::BoolMarshaller::Encode(expected, value.getEnabled(), nullptr);
  linkio::IntMarshaller::Encode(expected, value.getFirstNumber(), nullptr);
  linkio::StringMarshaller::Encode(expected, value.getPrefix(), nullptr);

  auto stream = std::make_shared<linkio::ByteStream>();
  PageNumberSettingsMarshaller::Encode(stream, value, nullptr, nullptr);
  EXPECT_EQ(stream->Bytes(), expected->Bytes());
  EXPECT_EQ(PageNumberSettingsMarshaller::SizeOf(value), static_cast<int>(stream->Bytes().size()));
  // The 9 is one byte for the bool, four for the int and four for the length of the prefix.
  EXPECT_EQ(stream->Bytes().size(), 9u + value.getPrefix().size());

  // Decode consumes exactly what Encode wrote.
  const std::uint8_t trailer[] = {0xEE, 0xEE};
  stream->Write(trailer, 2);
  EXPECT_TRUE(PageNumberSettingsMarshaller::Decode(stream, nullptr, nullptr) == value);
  EXPECT_EQ(stream->Remaining(), 2u);
}

TEST_P(PageNumberSettingsWireTest, EveryCutEncodingThrowsStreamError) {
  auto stream = std::make_shared<linkio::ByteStream>();
  PageNumberSettingsMarshaller::Encode(stream, GetParam(), nullptr, nullptr);
  const Bytes& full = stream->Bytes();
  // The cut stops one short of the full size, as the whole encoding would decode. For the prefix
  // "p-" the cuts run from 0 to 10; at 9 the length is complete and announces two bytes, but none
  // follow.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    auto truncated = std::make_shared<linkio::ByteStream>(
        Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(PageNumberSettingsMarshaller::Decode(truncated, nullptr, nullptr),
                 linkio::StreamError)
        << "cut at " << cut;
  }
}

// Uses the ordered list again, so the wire form is tested with extreme numbers, empty prefixes and
// bytes such as NUL, 0x80 and 0xFF.
INSTANTIATE_TEST_SUITE_P(Values, PageNumberSettingsWireTest, ::testing::ValuesIn(Ascending()));

TEST(PageNumberSettingsMarshallerTest, BrokersAndHandlerEmptyOrNotGiveTheSameBytesAndAreNotKept) {
  const PageNumberSettings value = Make(true, -5, "brokers");
  auto handler = std::make_shared<linkio::ConnectionHandler>();
  auto brokers = std::make_shared<pagemarks::InterfaceBrokers>();

  auto bare = std::make_shared<linkio::ByteStream>();
  PageNumberSettingsMarshaller::Encode(bare, value, nullptr, nullptr);
  auto with = std::make_shared<linkio::ByteStream>();
  PageNumberSettingsMarshaller::Encode(with, value, handler, brokers);
  // Equal bytes mean that the handler and the brokers have no influence on the wire form, so
  // either side may pass null.
  EXPECT_EQ(with->Bytes(), bare->Bytes());

  EXPECT_TRUE(PageNumberSettingsMarshaller::Decode(with, handler, brokers) == value);
  // Mixes a null handler with real brokers, so the two arguments are also shown to be independent
  // of each other.
  EXPECT_TRUE(PageNumberSettingsMarshaller::Decode(bare, nullptr, brokers) == value);
  // The counts are back at 1 once the calls are over, so no call kept a shared pointer to the
  // handler, the brokers or the stream.
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(brokers.use_count(), 1);
  EXPECT_EQ(with.use_count(), 1);
}

}  // namespace

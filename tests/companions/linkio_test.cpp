// The IPC stand-in: the byte stream's bounds and the byte forms of the primitive marshallers.
#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "linkio/linkio.h"

namespace {

namespace linkio = zarn::proglibs::linkio;
using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

// Builds a stream from given bytes with nothing read yet, so a decoder can be tested on input that
// no encoder produced.
std::shared_ptr<linkio::ByteStream> Reader(Bytes bytes) {
  return std::make_shared<linkio::ByteStream>(std::move(bytes));
}

// Every run of digits in `text`, as numbers.
std::vector<unsigned long long> NumbersIn(const std::string& text) {
  std::vector<unsigned long long> numbers;
  // The loop header has no increment: each branch moves i itself, by one past a non-digit or to
  // the end of a run. "asked for 1234 bytes, 9 remain" gives 1234 and 9.
  for (std::size_t i = 0; i < text.size();) {
    // The cast is needed because std::isdigit is undefined for a negative char.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    numbers.push_back(std::stoull(text.substr(i, end - i)));
    i = end;
  }
  return numbers;
}

// --- ByteStream ---

TEST(ByteStreamTest, BytesHoldsEveryWriteInOrderAndReadsDoNotRemoveThem) {
  linkio::ByteStream stream;
  EXPECT_TRUE(stream.Bytes().empty());
  EXPECT_EQ(stream.Remaining(), 0u);
  const std::uint8_t first[] = {0x01, 0x02, 0x03};
  const std::uint8_t second[] = {0xFF, 0x00};
  stream.Write(first, 3);
  // A write of zero bytes is allowed and adds nothing, as the five bytes checked below show.
  stream.Write(second, 0);
  stream.Write(second, 2);
  EXPECT_THAT(stream.Bytes(), ElementsAreArray({0x01, 0x02, 0x03, 0xFF, 0x00}));
  EXPECT_EQ(stream.Remaining(), 5u);

  // Read returns a pointer to the first of the two bytes. Only 0x01 is looked at, but both are
  // consumed, so 5 - 2 = 3 remain.
  EXPECT_EQ(*stream.Read(2), 0x01);
  EXPECT_EQ(stream.Remaining(), 3u);
  EXPECT_THAT(stream.Bytes(), ElementsAreArray({0x01, 0x02, 0x03, 0xFF, 0x00}));

  // A write after a read appends behind the unread bytes; reading goes on where it stopped.
  stream.Write(first, 1);
  // Three bytes were unread and one was added, so four remain, while the two read earlier do not
  // count.
  EXPECT_EQ(stream.Remaining(), 4u);
  const std::uint8_t* rest = stream.Read(4);
  EXPECT_THAT(Bytes(rest, rest + 4), ElementsAreArray({0x03, 0xFF, 0x00, 0x01}));
  EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(ByteStreamTest, ReadGivesTheNextBytesFromTheFirst) {
  linkio::ByteStream stream(Bytes{10, 20, 30, 40, 50});
  EXPECT_EQ(stream.Remaining(), 5u);
  const std::uint8_t* two = stream.Read(2);
  EXPECT_EQ(two[0], 10);
  EXPECT_EQ(two[1], 20);
  const std::uint8_t* three = stream.Read(3);
  EXPECT_THAT(Bytes(three, three + 3), ElementsAreArray({30, 40, 50}));
  EXPECT_EQ(stream.Remaining(), 0u);
  stream.Read(0);  // nothing asked, nothing missing
  EXPECT_EQ(stream.Remaining(), 0u);
}

// A case needs consumed to be at most size, or the preparing read itself throws, and asked to be
// more than size - consumed, or the read under test succeeds and the test fails.
struct ShortReadCase {
  std::size_t size;      // bytes the stream holds
  std::size_t consumed;  // bytes read before the short read
  std::uint32_t asked;
};

void PrintTo(const ShortReadCase& c, std::ostream* os) {
  *os << c.size << " bytes, " << c.consumed << " read, " << c.asked << " asked";
}

class ShortReadTest : public ::testing::TestWithParam<ShortReadCase> {};

TEST_P(ShortReadTest, ThrowsNamingBothCountsAndDoesNotMove) {
  const ShortReadCase& c = GetParam();
  Bytes bytes(c.size);
  // The bytes count up from 1, so a read position that moved by even one byte would give different
  // contents in the last check.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  linkio::ByteStream stream(bytes);
  if (c.consumed > 0) stream.Read(static_cast<std::uint32_t>(c.consumed));
  const std::size_t remaining = c.size - c.consumed;

  try {
    stream.Read(c.asked);
    // Reached only if Read returned. FAIL records the failure and leaves the test function, so the
    // checks below do not run.
    FAIL() << "no StreamError";
  } catch (const linkio::StreamError& error) {
    // The message may hold other numbers too, as long as both counts are among them. With 10 bytes
    // held, 1 read and 1234 asked, it must contain 1234 and 9.
    EXPECT_THAT(NumbersIn(error.what()),
                ::testing::IsSupersetOf({static_cast<unsigned long long>(c.asked),
                                         static_cast<unsigned long long>(remaining)}))
        << error.what();
  }
  // A failed read must leave both the position and the contents as they were.
  EXPECT_EQ(stream.Remaining(), remaining);
  EXPECT_EQ(stream.Bytes(), bytes);

  // The position did not move: what remains can still be read, from where it was.
  if (remaining > 0) {
    const std::uint8_t* rest = stream.Read(static_cast<std::uint32_t>(remaining));
    EXPECT_THAT(
        Bytes(rest, rest + remaining),
        ElementsAreArray(bytes.begin() + static_cast<std::ptrdiff_t>(c.consumed), bytes.end()));
  }
  EXPECT_EQ(stream.Remaining(), 0u);
}

// The two huge requests guard the bounds check against overflow. With 2 bytes read and 0xFFFFFFFF
// asked, a 32-bit sum of position and request wraps to 1 and would seem to fit in 5 bytes;
// 0x80000000 turns negative if taken as a signed int.
INSTANTIATE_TEST_SUITE_P(Cases, ShortReadTest,
                         ::testing::Values(ShortReadCase{0, 0, 1}, ShortReadCase{3, 0, 4},
                                           ShortReadCase{10, 1, 1234}, ShortReadCase{6, 6, 2},
                                           ShortReadCase{5, 2, 0xFFFFFFFFu},
                                           ShortReadCase{8, 3, 0x80000000u}));

// The message is compared whole, so a change in the wording of the error has to be made in these
// cases as well.
struct ShortReadMessageCase {
  std::size_t size;
  std::size_t consumed;
  std::uint32_t asked;
  const char* message;
};

void PrintTo(const ShortReadMessageCase& c, std::ostream* os) { *os << c.message; }

class ShortReadMessageTest : public ::testing::TestWithParam<ShortReadMessageCase> {};

// "byte" and "remains" for a count of one, "bytes" and "remain" for any other; the count that
// remains is of the bytes not read yet.
TEST_P(ShortReadMessageTest, WordsAgreeWithTheCounts) {
  const ShortReadMessageCase& c = GetParam();
  // Parentheses make this c.size zero bytes; braces would make a single byte with that value. The
  // contents do not matter here, only the counts.
  linkio::ByteStream stream(Bytes(c.size));
  if (c.consumed > 0) stream.Read(static_cast<std::uint32_t>(c.consumed));
  try {
    stream.Read(c.asked);
    FAIL() << "no StreamError";
  } catch (const linkio::StreamError& error) {
    EXPECT_STREQ(error.what(), c.message);
  }
}

// The cases vary the two counts separately. With 5 bytes held, 4 read and 4 asked, the request is
// plural while a single byte "remains"; with 1 asked of an empty stream it is "1 byte" but "0
// remain".
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortReadMessageTest,
    ::testing::Values(
        ShortReadMessageCase{0, 0, 1, "ByteStream::Read: asked for 1 byte, 0 remain"},
        ShortReadMessageCase{1, 0, 2, "ByteStream::Read: asked for 2 bytes, 1 remains"},
        ShortReadMessageCase{5, 4, 4, "ByteStream::Read: asked for 4 bytes, 1 remains"},
        ShortReadMessageCase{3, 0, 4, "ByteStream::Read: asked for 4 bytes, 3 remain"},
        ShortReadMessageCase{6, 6, 4, "ByteStream::Read: asked for 4 bytes, 0 remain"},
        ShortReadMessageCase{2, 0, 0xFFFFFFFFu,
                             "ByteStream::Read: asked for 4294967295 bytes, 2 remain"}));

// EXPECT_THROW accepts a type derived from the one named, so this holds as long as a handler for
// std::runtime_error would also catch a StreamError.
TEST(ByteStreamTest, StreamErrorIsARuntimeError) {
  linkio::ByteStream stream;
  EXPECT_THROW(stream.Read(1), std::runtime_error);
}

// --- The primitive marshallers ---

TEST(BoolMarshallerTest, OneByteEachWay) {
  for (const bool value : {true, false}) {
    SCOPED_TRACE(value);
    auto stream = std::make_shared<linkio::ByteStream>();
    linkio::BoolMarshaller::Encode(stream, value, nullptr);
    EXPECT_EQ(linkio::BoolMarshaller::SizeOf(value), 1);
    EXPECT_THAT(stream->Bytes(), ElementsAreArray({value ? 0x01 : 0x00}));
    EXPECT_EQ(linkio::BoolMarshaller::Decode(stream, nullptr), value);
    EXPECT_EQ(stream->Remaining(), 0u);
  }
}

// Goes through all 256 byte values, so a decoder that compares with 1 or tests a single bit would
// fail. The second byte must stay unread, which shows that one byte is consumed.
TEST(BoolMarshallerTest, EveryNonZeroByteDecodesTrue) {
  // The counter is an int because a std::uint8_t wraps to 0 after 255 and the loop would never
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    auto stream = Reader(Bytes{static_cast<std::uint8_t>(byte), 0x00});
    EXPECT_EQ(linkio::BoolMarshaller::Decode(stream, nullptr), byte != 0) << "byte " << byte;
    EXPECT_EQ(stream->Remaining(), 1u);
  }
}

struct IntCase {
  int value;
  Bytes bytes;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.value; }

class IntMarshallerTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntMarshallerTest, FourBytesTwosComplementLeastSignificantFirst) {
  const IntCase& c = GetParam();
  auto stream = std::make_shared<linkio::ByteStream>();
  linkio::IntMarshaller::Encode(stream, c.value, nullptr);
  EXPECT_EQ(linkio::IntMarshaller::SizeOf(c.value), 4);
  EXPECT_EQ(stream->Bytes(), c.bytes);
  // Decodes the bytes of the table and not the stream just written, so the same mistake in Encode
  // and Decode cannot cancel out.
  EXPECT_EQ(linkio::IntMarshaller::Decode(Reader(c.bytes), nullptr), c.value);
}

// The values cover both ends of the range and both signs. For instance -256 is 0xFFFFFF00 in two's
// complement, which least significant byte first is 00 FF FF FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntMarshallerTest,
    ::testing::Values(IntCase{0, {0x00, 0x00, 0x00, 0x00}}, IntCase{1, {0x01, 0x00, 0x00, 0x00}},
                      IntCase{80, {0x50, 0x00, 0x00, 0x00}}, IntCase{256, {0x00, 0x01, 0x00, 0x00}},
                      IntCase{0x12345678, {0x78, 0x56, 0x34, 0x12}},
                      IntCase{-1, {0xFF, 0xFF, 0xFF, 0xFF}}, IntCase{-2, {0xFE, 0xFF, 0xFF, 0xFF}},
                      IntCase{-256, {0x00, 0xFF, 0xFF, 0xFF}},
                      IntCase{INT_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
                      IntCase{INT_MIN, {0x00, 0x00, 0x00, 0x80}},
                      IntCase{INT_MIN + 1, {0x01, 0x00, 0x00, 0x80}}));

struct TextCase {
  const char* label;
  std::string value;
  Bytes length;  // the four length bytes
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class StringMarshallerTest : public ::testing::TestWithParam<TextCase> {};

// The expected bytes are put together from the hand-written length and the raw text, so the
// length's byte order is tested independently of the marshaller.
TEST_P(StringMarshallerTest, LengthLeastSignificantFirstThenTheBytes) {
  const TextCase& c = GetParam();
  auto stream = std::make_shared<linkio::ByteStream>();
  linkio::StringMarshaller::Encode(stream, c.value, nullptr);

  Bytes expected = c.length;
  expected.insert(expected.end(), c.value.begin(), c.value.end());
  EXPECT_EQ(stream->Bytes(), expected);
  // SizeOf must count the four length bytes too, so even an empty text has size 4.
  EXPECT_EQ(linkio::StringMarshaller::SizeOf(c.value), static_cast<int>(4 + c.value.size()));

  // Writing does not move the read position, so the same stream can be decoded from its first
  // byte.
  const std::string decoded = linkio::StringMarshaller::Decode(stream, nullptr);
  EXPECT_EQ(decoded.size(), c.value.size());
  EXPECT_EQ(decoded, c.value);
  EXPECT_EQ(stream->Remaining(), 0u);
}

// Texts with NUL bytes show that the length, not a terminator, ends the text. The long ones need
// more than one length byte: 300 is 0x012C, stored as 2C 01 00 00, and 70000 is 0x11170, stored as
// 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringMarshallerTest,
    ::testing::Values(TextCase{"Empty", "", {0, 0, 0, 0}}, TextCase{"Abc", "abc", {3, 0, 0, 0}},
                      TextCase{"NulAndFf", std::string("a\0\xff\0", 4), {4, 0, 0, 0}},
                      TextCase{"OnlyNul", std::string(1, '\0'), {1, 0, 0, 0}},
                      TextCase{"Length300", std::string(300, 'x'), {0x2C, 0x01, 0, 0}},
                      TextCase{"Length70000", std::string(70000, '\xff'), {0x70, 0x11, 0x01, 0}}),
    [](const ::testing::TestParamInfo<TextCase>& param_info) {
      // The label becomes part of the test's name, so it must be unique within the suite and made
      // of letters, digits or underscores.
      return std::string(param_info.param.label);
    });

// The function pointer lets one test body run three different decoders. They share std::string as
// return type, though its value is unused because each case must throw.
struct TruncatedCase {
  const char* label;
  Bytes bytes;
  std::string (*decode)(std::shared_ptr<linkio::ByteStream>);
};

void PrintTo(const TruncatedCase& c, std::ostream* os) { *os << c.label; }

// Turns the result into text only to match the signature that TruncatedCase asks for.
std::string DecodeBool(std::shared_ptr<linkio::ByteStream> s) {
  return std::to_string(linkio::BoolMarshaller::Decode(std::move(s), nullptr));
}
std::string DecodeInt(std::shared_ptr<linkio::ByteStream> s) {
  return std::to_string(linkio::IntMarshaller::Decode(std::move(s), nullptr));
}
std::string DecodeText(std::shared_ptr<linkio::ByteStream> s) {
  return linkio::StringMarshaller::Decode(std::move(s), nullptr);
}

class TruncatedDecodeTest : public ::testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedDecodeTest, ThrowsStreamError) {
  EXPECT_THROW(GetParam().decode(Reader(GetParam().bytes)), linkio::StreamError);
}

// The text cases fail at two different points: "TextLengthCut" has three of the four length bytes,
// while the others have a whole length that announces more than follows. "TextOneByteShort"
// announces five bytes and holds four; "TextHighBitLength" announces 0x80000000, which would be
// negative as a signed int.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedDecodeTest,
    ::testing::Values(
        TruncatedCase{"BoolFromNothing", {}, DecodeBool},
        TruncatedCase{"IntFromThreeBytes", {1, 2, 3}, DecodeInt},
        TruncatedCase{"TextLengthCut", {1, 0, 0}, DecodeText},
        TruncatedCase{"TextOneByteShort", {5, 0, 0, 0, 'a', 'b', 'c', 'd'}, DecodeText},
        TruncatedCase{"TextHostileLength", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, DecodeText},
        TruncatedCase{"TextHighBitLength", {0x00, 0x00, 0x00, 0x80, 'a'}, DecodeText}),
    [](const ::testing::TestParamInfo<TruncatedCase>& param_info) {
      return std::string(param_info.param.label);
    });

// The encodings carry no type or separator, so the decoders must run in the order of the encoders,
// and one that took a byte too many or too few would spoil all that follow.
TEST(PrimitiveMarshallerTest, EachDecodeConsumesExactlyItsEncodingAndLeavesTheRest) {
  auto stream = std::make_shared<linkio::ByteStream>();
  linkio::BoolMarshaller::Encode(stream, true, nullptr);
  linkio::StringMarshaller::Encode(stream, "ab", nullptr);
  linkio::IntMarshaller::Encode(stream, -7, nullptr);
  linkio::StringMarshaller::Encode(stream, "", nullptr);
  linkio::BoolMarshaller::Encode(stream, false, nullptr);
  const std::uint8_t trailer[] = {0xAA, 0xBB};
  stream->Write(trailer, 2);
  // The terms are the bool, "ab" with its length, the int, the empty text, the second bool and the
  // trailer, 18 bytes in total. Each decode below takes its own term off: 17, 11, 7, 3 and finally
  // 2.
  ASSERT_EQ(stream->Bytes().size(), 1u + 6u + 4u + 4u + 1u + 2u);

  EXPECT_TRUE(linkio::BoolMarshaller::Decode(stream, nullptr));
  EXPECT_EQ(stream->Remaining(), 17u);
  EXPECT_EQ(linkio::StringMarshaller::Decode(stream, nullptr), "ab");
  EXPECT_EQ(stream->Remaining(), 11u);
  EXPECT_EQ(linkio::IntMarshaller::Decode(stream, nullptr), -7);
  EXPECT_EQ(stream->Remaining(), 7u);
  // An empty text still consumes its four length bytes, from 7 down to 3.
  EXPECT_EQ(linkio::StringMarshaller::Decode(stream, nullptr), "");
  EXPECT_EQ(stream->Remaining(), 3u);
  EXPECT_FALSE(linkio::BoolMarshaller::Decode(stream, nullptr));
  EXPECT_EQ(stream->Remaining(), 2u);
  const std::uint8_t* rest = stream->Read(2);
  EXPECT_THAT(Bytes(rest, rest + 2), ElementsAreArray({0xAA, 0xBB}));
}

TEST(PrimitiveMarshallerTest, AHandlerIsAcceptedAndNotKept) {
  auto handler = std::make_shared<linkio::ConnectionHandler>();
  auto stream = std::make_shared<linkio::ByteStream>();
  linkio::BoolMarshaller::Encode(stream, true, handler);
  linkio::IntMarshaller::Encode(stream, 5, handler);
  linkio::StringMarshaller::Encode(stream, "h", handler);
  EXPECT_TRUE(linkio::BoolMarshaller::Decode(stream, handler));
  EXPECT_EQ(linkio::IntMarshaller::Decode(stream, handler), 5);
  EXPECT_EQ(linkio::StringMarshaller::Decode(stream, handler), "h");
  // A count of 1 means that only the local pointer is left, so neither the marshallers nor the
  // stream kept a copy of the handler. The next check says the same of the stream.
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(stream.use_count(), 1);
}

}  // namespace

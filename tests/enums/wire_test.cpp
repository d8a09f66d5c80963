// The wire form of the enumerations: four bytes, least significant first, for any 32-bit value.
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "enumeration_registry.h"
#include "jobspeci/enumerations.h"

namespace enums_test {
namespace {

using namespace zarn::iface::jobspeci;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Encodes one value into a fresh stream and returns everything the stream then holds, so an
// expectation on the result checks the number of bytes as well as their content. E is deduced from
// the argument, so a call names only the marshaller.
template <class Marshaller, class E>
Bytes EncodeAlone(E value) {
  auto stream = std::make_shared<ByteStream>();
  Marshaller::Encode(stream, value, nullptr);
  return stream->Bytes();
}

TEST(EnumerationWireTest, WorkedExamples) {
  EXPECT_THAT(EncodeAlone<ColorModeMarshaller>(COLORMODE_COLOR), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(EncodeAlone<FatteningEnableMarshaller>(FATTENINGENABLE_TRUE),
              ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(EncodeAlone<Rotate180Marshaller>(ROTATE180_TRUE), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(EncodeAlone<ColorModeMarshaller>(COLORMODE_MONOCHROME), ElementsAre(1, 0, 0, 0));
  // Every number below 256 sits in the first byte alone: 5 gives 5, 0, 0, 0.
  EXPECT_THAT(EncodeAlone<LeafingEdgeMarshaller>(LEAFINGEDGE_UNKNOWN), ElementsAre(5, 0, 0, 0));
  EXPECT_THAT(EncodeAlone<LayoutNUpMarshaller>(LAYOUTNUP_TRUE), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(EncodeAlone<FormatMarshaller>(FORMAT_SIZE_320X488), ElementsAre(0x28, 0, 0, 0));
  // The cast makes a value that no enumerator names; -1 has all 32 bits set, so all four bytes are
  // 0xFF.
  EXPECT_THAT(EncodeAlone<FormatMarshaller>(static_cast<Format>(-1)),
              ElementsAre(0xFF, 0xFF, 0xFF, 0xFF));
  // Four different bytes show the order: the lowest, 0x78, goes first and the highest, 0x12, last.
  // A swapped pair could not pass.
  EXPECT_THAT(EncodeAlone<FormatMarshaller>(static_cast<Format>(0x12345678)),
              ElementsAre(0x78, 0x56, 0x34, 0x12));
  // INT_MIN is 0x80000000, only the sign bit, which lands in the fourth byte.
  EXPECT_THAT(EncodeAlone<FormatMarshaller>(static_cast<Format>(INT_MIN)),
              ElementsAre(0, 0, 0, 0x80));
}

// The stream starts with two bytes of its own. Each Encode must leave what is there alone and add
// its four at the end, giving 2 + 4 + 4 = 10 bytes in call order.
TEST(EnumerationWireTest, EncodeAppendsAfterWhatTheStreamHolds) {
  auto stream = std::make_shared<ByteStream>(Bytes{0xAA, 0xBB});
  ColorModeMarshaller::Encode(stream, COLORMODE_MONOCHROME, nullptr);
  FormatMarshaller::Encode(stream, FORMAT_SIZE_A4, nullptr);
  EXPECT_THAT(stream->Bytes(), ElementsAre(0xAA, 0xBB, 1, 0, 0, 0, 1, 0, 0, 0));
}

TEST(EnumerationWireTest, SizeOfIsFourForEveryValueOfEveryType) {
  EXPECT_EQ(ColorModeMarshaller::SizeOf(COLORMODE_MONOCHROME), 4);
  for (const auto& [type, ops] : Registry()) {
    // Zero, small numbers, -1 and both ends of the 32-bit range: the size must not shrink or grow
    // with the value.
    for (std::int32_t value : {0, 1, 41, -1, INT_MIN, INT_MAX}) {
      EXPECT_EQ(ops.size_of(value), 4) << type << " " << value;
      // Compares the promised size with the bytes really written, so the two cannot drift apart.
      EXPECT_EQ(static_cast<int>(ops.encode(value).size()), ops.size_of(value)) << type;
    }
  }
}

// Nine bytes hold two values and one stray 0xEE. Remaining goes from 9 to 5 to 1, so the second
// Decode starts exactly where the first stopped.
TEST(EnumerationWireTest, DecodeConsumesExactlyFourBytes) {
  auto stream = std::make_shared<ByteStream>(Bytes{1, 0, 0, 0, 3, 0, 0, 0, 0xEE});
  EXPECT_EQ(ColorModeMarshaller::Decode(stream, nullptr), COLORMODE_MONOCHROME);
  EXPECT_EQ(stream->Remaining(), 5u);
  EXPECT_EQ(PlexityMarshaller::Decode(stream, nullptr), PLEXITY_NONPLEX);
  EXPECT_EQ(stream->Remaining(), 1u);
}

TEST(EnumerationWireTest, AValueWithoutANameIsReadAndWrittenUnchangedWithoutReport) {
  // Created before the first call, so that it covers the decoding, the naming and the encoding
  // below.
  diaglib::ScopedCapture capture;
  auto reader = std::make_shared<ByteStream>(Bytes{7, 0, 0, 0});
  const ColorMode seven = ColorModeMarshaller::Decode(reader, nullptr);
  EXPECT_EQ(static_cast<std::int32_t>(seven), 7);
  EXPECT_EQ(ToString(seven), "unknown ColorMode");
  EXPECT_THAT(EncodeAlone<ColorModeMarshaller>(seven), ElementsAre(7, 0, 0, 0));
  EXPECT_THAT(capture.reports(), IsEmpty());
}

// The result is compared as a signed number: four 0xFF bytes must come back as -1 and not as
// 4294967295.
TEST(EnumerationWireTest, AllOnesDecodesAsMinusOneForEveryType) {
  for (const auto& [type, ops] : Registry()) {
    EXPECT_EQ(ops.decode(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1) << type;
  }
}

TEST(EnumerationWireTest, TooFewBytesThrowAndConsumeNothing) {
  // Tries every length short of a value, 0 to 3 bytes. Remaining must still equal count after the
  // throw, so a caller can tell that nothing was taken.
  for (std::size_t count = 0; count < 4; ++count) {
    SCOPED_TRACE(count);
    auto stream = std::make_shared<ByteStream>(Bytes(count, 0x01));
    EXPECT_THROW(FormatMarshaller::Decode(stream, nullptr), linkio::StreamError);
    EXPECT_EQ(stream->Remaining(), count);
  }
  // After a complete value, the short rest is left where it was.
  auto stream = std::make_shared<ByteStream>(Bytes{2, 0, 0, 0, 9, 9});
  EXPECT_EQ(FormatMarshaller::Decode(stream, nullptr), FORMAT_SIZE_FOLIO);
  // Only the two 9s are left, so this read fails and must leave both in place.
  EXPECT_THROW(FormatMarshaller::Decode(stream, nullptr), linkio::StreamError);
  EXPECT_EQ(stream->Remaining(), 2u);
}

// Encodes the same value once with an empty handler object and once with a null pointer; the bytes
// must agree.
TEST(EnumerationWireTest, AnEmptyHandlerWorksLikeAnyOther) {
  auto handler = std::make_shared<ConnectionHandler>();
  auto with_handler = std::make_shared<ByteStream>();
  auto without = std::make_shared<ByteStream>();
  TabTypeMarshaller::Encode(with_handler, TABTYPE_TAB_SHIFTED, handler);
  TabTypeMarshaller::Encode(without, TABTYPE_TAB_SHIFTED, nullptr);
  EXPECT_THAT(without->Bytes(), ElementsAreArray(with_handler->Bytes()));
  EXPECT_THAT(without->Bytes(), ElementsAre(5, 0, 0, 0));

  auto reader = std::make_shared<ByteStream>(without->Bytes());
  // Passes a null pointer of the handler's own type, where the other tests pass a plain nullptr.
  EXPECT_EQ(TabTypeMarshaller::Decode(reader, std::shared_ptr<ConnectionHandler>()),
            TABTYPE_TAB_SHIFTED);
  EXPECT_EQ(reader->Remaining(), 0u);
}

TEST(EnumerationWireTest, NoCallKeepsACopyOfTheStreamOrHandler) {
  auto stream = std::make_shared<ByteStream>();
  auto handler = std::make_shared<ConnectionHandler>();
  // The counts are taken before any call and compared after each one; a copy kept by a marshaller
  // would leave a count higher.
  const long stream_uses = stream.use_count();
  const long handler_uses = handler.use_count();

  FoldMethodMarshaller::Encode(stream, FOLDMETHOD_Z_FOLD, handler);
  EXPECT_EQ(stream.use_count(), stream_uses);
  EXPECT_EQ(handler.use_count(), handler_uses);

  EXPECT_EQ(FoldMethodMarshaller::Decode(stream, handler), FOLDMETHOD_Z_FOLD);
  EXPECT_EQ(stream.use_count(), stream_uses);
  EXPECT_EQ(handler.use_count(), handler_uses);

  // The Decode above has used up the only value, so this one throws. The counts must also be back
  // to their start when a call leaves by exception.
  EXPECT_THROW(FoldMethodMarshaller::Decode(stream, handler), linkio::StreamError);
  EXPECT_EQ(stream.use_count(), stream_uses);
  EXPECT_EQ(handler.use_count(), handler_uses);
}

}  // namespace
}  // namespace enums_test

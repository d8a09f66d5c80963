// The colour-preferences stand-in: the five enumerations, their names and their four-byte form.
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "colorprefs/colorprefs.h"

namespace {

namespace colorprefs = zarn::iface::colorprefs;
namespace linkio = zarn::proglibs::linkio;
using Bytes = std::vector<std::uint8_t>;

// An enumerator with the text it is expected to stream as. `name` points at a string literal in
// the tables below, so copies of an entry stay valid after the vector they came from is gone.
template <class E>
struct Named {
  E value;
  const char* name;
};

// Each enumeration with its marshaller, its type name and its enumerators in declared order.
template <class E, class M>
struct Enumeration {
  using Type = E;
  using Marshaller = M;
};

// A case is used only as a type: the typed tests reach its members through `TypeParam` and make no
// object of it. `Type` needs no qualification here because the base is a concrete specialization.
struct RenderingIntentCase
    : Enumeration<colorprefs::RenderingIntent, colorprefs::RenderingIntentMarshaller> {
  // Serves twice: as the suffix of the typed suite's name and inside the text expected for unnamed
  // numbers, "[unknown RenderingIntent]".
  static constexpr const char* kName = "RenderingIntent";
  // The position in this list is the number the test expects, so the order matters:
  // RENDERINGINTENT_SATURATION stands at index 3 and must equal 3. The list's length is taken as
  // the first number without a name, here 5.
  static std::vector<Named<Type>> Enumerators() {
    return {{colorprefs::RENDERINGINTENT_UNKNOWN, "RENDERINGINTENT_UNKNOWN"},
            {colorprefs::RENDERINGINTENT_PERCEPTUAL, "RENDERINGINTENT_PERCEPTUAL"},
            {colorprefs::RENDERINGINTENT_RELATIVE_COLORIMETRIC,
             "RENDERINGINTENT_RELATIVE_COLORIMETRIC"},
            {colorprefs::RENDERINGINTENT_SATURATION, "RENDERINGINTENT_SATURATION"},
            {colorprefs::RENDERINGINTENT_ABSOLUTE_COLORIMETRIC,
             "RENDERINGINTENT_ABSOLUTE_COLORIMETRIC"}};
  }
};

struct BlackpointCompensationCase : Enumeration<colorprefs::BlackpointCompensation,
                                                colorprefs::BlackpointCompensationMarshaller> {
  static constexpr const char* kName = "BlackpointCompensation";
  // Three entries, so 0 to 2 are named and 3 is the first number expected to stream as unknown.
  static std::vector<Named<Type>> Enumerators() {
    return {{colorprefs::BLACKPOINTCOMPENSATION_UNKNOWN, "BLACKPOINTCOMPENSATION_UNKNOWN"},
            {colorprefs::BLACKPOINTCOMPENSATION_OFF, "BLACKPOINTCOMPENSATION_OFF"},
            {colorprefs::BLACKPOINTCOMPENSATION_ON, "BLACKPOINTCOMPENSATION_ON"}};
  }
};

struct OverruleEmbeddedProfileIntentCase
    : Enumeration<colorprefs::OverruleEmbeddedProfileIntent,
                  colorprefs::OverruleEmbeddedProfileIntentMarshaller> {
  static constexpr const char* kName = "OverruleEmbeddedProfileIntent";
  static std::vector<Named<Type>> Enumerators() {
    return {{colorprefs::OVERRULEEMBEDDEDPROFILEINTENT_UNKNOWN,
             "OVERRULEEMBEDDEDPROFILEINTENT_UNKNOWN"},
            {colorprefs::OVERRULEEMBEDDEDPROFILEINTENT_NO, "OVERRULEEMBEDDEDPROFILEINTENT_NO"},
            {colorprefs::OVERRULEEMBEDDEDPROFILEINTENT_YES, "OVERRULEEMBEDDEDPROFILEINTENT_YES"}};
  }
};

struct ForceBlackOverprintCase
    : Enumeration<colorprefs::ForceBlackOverprint, colorprefs::ForceBlackOverprintMarshaller> {
  static constexpr const char* kName = "ForceBlackOverprint";
  static std::vector<Named<Type>> Enumerators() {
    return {{colorprefs::FORCEBLACKOVERPRINT_UNKNOWN, "FORCEBLACKOVERPRINT_UNKNOWN"},
            {colorprefs::FORCEBLACKOVERPRINT_OFF, "FORCEBLACKOVERPRINT_OFF"},
            {colorprefs::FORCEBLACKOVERPRINT_ON, "FORCEBLACKOVERPRINT_ON"}};
  }
};

struct ImageMoireReductionCase
    : Enumeration<colorprefs::ImageMoireReduction, colorprefs::ImageMoireReductionMarshaller> {
  static constexpr const char* kName = "ImageMoireReduction";
  static std::vector<Named<Type>> Enumerators() {
    return {{colorprefs::IMAGEMOIREREDUCTION_UNKNOWN, "IMAGEMOIREREDUCTION_UNKNOWN"},
            {colorprefs::IMAGEMOIREREDUCTION_OFF, "IMAGEMOIREREDUCTION_OFF"},
            {colorprefs::IMAGEMOIREREDUCTION_ON, "IMAGEMOIREREDUCTION_ON"}};
  }
};

// The helpers are static and the base class depends on the type parameter, so the test bodies call
// them through `TestFixture::`.
template <class C>
class ColorPrefsEnumerationTest : public ::testing::Test {
 protected:
  // The number is not checked against the enumerators, which lets the tests make values that have
  // no name, such as -1.
  static typename C::Type Make(std::int32_t number) {
    return static_cast<typename C::Type>(number);
  }

  // The brackets are streamed around the value so that the comparison covers the whole output
  // between them, and each call starts from a new stream.
  static std::string Text(typename C::Type value) {
    std::ostringstream os;
    os << "[" << value << "]";
    return os.str();
  }
};

using ColorPrefsEnumerations = ::testing::Types<RenderingIntentCase, BlackpointCompensationCase,
                                                OverruleEmbeddedProfileIntentCase,
                                                ForceBlackOverprintCase, ImageMoireReductionCase>;

class EnumerationNames {
 public:
  // The index that GoogleTest passes is ignored; the suites are told apart by name, as in
  // ColorPrefsEnumerationTest/ForceBlackOverprint.
  template <class C>
  static std::string GetName(int) {
    return C::kName;
  }
};

TYPED_TEST_SUITE(ColorPrefsEnumerationTest, ColorPrefsEnumerations, EnumerationNames);

TYPED_TEST(ColorPrefsEnumerationTest, EnumeratorsCountFromZeroAndStreamTheirNames) {
  using E = typename TypeParam::Type;
  // Fails the build, not the run, if an enumeration's underlying type is anything but a signed
  // 32-bit integer.
  static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>);
  const auto enumerators = TypeParam::Enumerators();
  for (std::size_t i = 0; i < enumerators.size(); ++i) {
    SCOPED_TRACE(enumerators[i].name);
    EXPECT_EQ(static_cast<std::int32_t>(enumerators[i].value), static_cast<std::int32_t>(i));
    EXPECT_EQ(TestFixture::Text(enumerators[i].value),
              std::string("[") + enumerators[i].name + "]");
  }
}

TYPED_TEST(ColorPrefsEnumerationTest, AValueWithoutANameStreamsAsUnknownType) {
  const auto count = static_cast<std::int32_t>(TypeParam::Enumerators().size());
  const std::string expected = std::string("[unknown ") + TypeParam::kName + "]";
  // With three enumerators the list starts 3, 4, 5; with five it starts 5, 6, 5, where the repeat
  // does no harm.
  for (const std::int32_t number :
       {count, count + 1, 5, -1, 100, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()}) {
    // The fixed numbers could be named ones in a longer enumeration: with six enumerators, 5 would
    // have a name and is passed over.
    if (number >= 0 && number < count) continue;
    EXPECT_EQ(TestFixture::Text(TestFixture::Make(number)), expected) << number;
  }
}

TYPED_TEST(ColorPrefsEnumerationTest, WritesFourBytesLeastSignificantFirst) {
  using M = typename TypeParam::Marshaller;
  // 0x01020304 has four different bytes, so any wrong order shows. Negative numbers go out in
  // two's complement: -300 is 0xFFFFFED4, hence D4 FE FF FF.
  const std::vector<std::pair<std::int32_t, Bytes>> cases = {
      {0, {0x00, 0x00, 0x00, 0x00}},
      {1, {0x01, 0x00, 0x00, 0x00}},
      {2, {0x02, 0x00, 0x00, 0x00}},
      {0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-300, {0xD4, 0xFE, 0xFF, 0xFF}},
      {std::numeric_limits<std::int32_t>::min(), {0x00, 0x00, 0x00, 0x80}},
      {std::numeric_limits<std::int32_t>::max(), {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [number, bytes] : cases) {
    SCOPED_TRACE(number);
    const auto value = TestFixture::Make(number);
    EXPECT_EQ(M::SizeOf(value), 4);
    // A new stream for each case, so that `Bytes()` holds this value alone.
    auto stream = std::make_shared<linkio::ByteStream>();
    M::Encode(stream, value, nullptr);
    EXPECT_EQ(stream->Bytes(), bytes);

    // Decode gives the value back unchanged and reads nothing behind it.
    const std::uint8_t trailer = 0x5A;
    // Appended only after the comparison of the bytes, which it would otherwise upset. The stream
    // then holds five bytes; Decode takes four and one remains.
    stream->Write(&trailer, 1);
    EXPECT_EQ(static_cast<std::int32_t>(M::Decode(stream, nullptr)), number);
    EXPECT_EQ(stream->Remaining(), 1u);
  }
}

TYPED_TEST(ColorPrefsEnumerationTest, MarshallerDecodeOfTooFewBytesThrows) {
  using M = typename TypeParam::Marshaller;
  // One byte short of the four that a value takes.
  auto stream = std::make_shared<linkio::ByteStream>(Bytes{0x01, 0x00, 0x00});
  EXPECT_THROW(M::Decode(stream, nullptr), linkio::StreamError);
  // The failed read must consume nothing: all three bytes are still there after the throw.
  EXPECT_EQ(stream->Remaining(), 3u);
}

}  // namespace

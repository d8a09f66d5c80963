// The text in pieces: joined, the pieces are exactly toString and ToCompactString, of records
// and of sequences; and a text far larger than a piece comes out in pieces of bounded size.
#include "jobspeci/internal/text_pieces.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/realistic_ticket.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

using internal::TextForm;

template <class Value>
std::vector<std::string> PiecesOf(const Value& value, TextForm form) {
  std::vector<std::string> pieces;
  internal::WriteTextInPieces(value, form,
                              [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

template <class Value>
class TextPiecesTest : public ::testing::Test {};

TYPED_TEST_SUITE(TextPiecesTest, AllRecordsAndSequences, RecordTypeNames);

TYPED_TEST(TextPiecesTest, JoinedAreTheTextAndTheCompactText) {
  std::mt19937 random(5);
  for (int i = 0; i < 10; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    EXPECT_EQ(Joined(PiecesOf(value, TextForm::kFull)), ToString(value));
    EXPECT_EQ(Joined(PiecesOf(value, TextForm::kCompact)), ToCompactString(value));
  }
}

TEST(TextPieces, ALargeTextComesInPiecesOfBoundedSize) {
  const TicketSettings ticket = RealisticTicket(1000);
  const std::string text = ticket.toString();
  ASSERT_GT(text.size(), 1u << 20);
  const std::vector<std::string> pieces = PiecesOf(ticket, TextForm::kFull);
  EXPECT_EQ(Joined(pieces), text);
  EXPECT_GT(pieces.size(), 16u);
  for (const std::string& piece : pieces) EXPECT_LE(piece.size(), std::size_t{64} << 10);
}

}  // namespace
}  // namespace jobspeci_test

// Cards 2 and 3: fields, echoes, and the end of the deck at each.
#include <string>

#include "driver/card_deck.h"
#include "deck/plot_cards.h"
#include "deck/cards.h"

namespace kestrel {
namespace {

using testing::card;
using testing::status_of;

using CardTitlesTest = testing::DriverTest;

// Card 2 holds the x label in columns 1-20, XMIN 21-30, XMAX 31-40, the y label 41-60, YMIN 61-70
// and YMAX 71-80. Each label is copied as twenty columns, blank-padded.
TEST_F(CardTitlesTest, Card2FieldsAndEcho) {
  deck({card({{1, "  X AXIS (DAYS)"},
              {21, "1."},
              {31, "100"},
              {41, "HEIGHT"},
              {61, "-1"},
              {71, "1.E3"}})});
  Card2 c2;
  // Characters past the twentieth are set beforehand, to show read_card2 writes no more than
  // twenty.
  c2.xlabel[20] = c2.ylabel[22] = 'Q';  // what an earlier shortn left
  read_card2(c2);
  EXPECT_EQ(std::string(c2.xlabel.data(), 20), "  X AXIS (DAYS)     ");
  EXPECT_EQ(std::string(c2.ylabel.data(), 20), "HEIGHT              ");
  EXPECT_EQ(c2.xlabel[20], 'Q');
  EXPECT_EQ(c2.ylabel[22], 'Q');
  EXPECT_FLOAT_EQ(c2.xmin, 1.f);
  EXPECT_FLOAT_EQ(c2.xmax, 100.f);
  EXPECT_FLOAT_EQ(c2.ymin, -1.f);
  EXPECT_FLOAT_EQ(c2.ymax, 1000.f);
  // The echo is a single listing line: each label followed by its two limits in an E format.
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "  X AXIS (DAYS)         0.E+01    0.E+03"
                           "HEIGHT                 -0.E+01    0.E+04"});
}

// The title is exactly columns 1-80. Text past column 80 is dropped, title[80] is untouched, and
// the echo is those 80 columns.
TEST_F(CardTitlesTest, Card3KeepsItsEightyColumnsAndEchoesThem) {
  std::string title(80, ' ');
  title.replace(0, 9, " A TITLE ");
  title.replace(70, 10, "0123456789");
  deck({title + "IGNORED"});
  Card3 c3;
  c3.title[80] = 'Z';
  read_card3(c3);
  EXPECT_EQ(std::string(c3.title.data(), 80), title);
  EXPECT_EQ(c3.title[80], 'Z');
  EXPECT_EQ(listing(), std::vector<std::string>{title});
}

TEST_F(CardTitlesTest, EndOfDeckAtCard2AndCard3) {
  // Running out at card 2 or card 3 ends the run with 134 and the END KESTREL line, whose status
  // field reads -2 or -3.
  const std::pair<int, const char*> cases[] = {{2, "      -2"}, {3, "      -3"}};
  for (const auto& [which, tail] : cases) {
    SCOPED_TRACE(which);
    fresh_listing();
    deck({});
    Card2 c2;
    Card3 c3;
    const int status = status_of([&] {
      if (which == 2) read_card2(c2);
      else read_card3(c3);
    });
    EXPECT_EQ(status, 134);
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 24), "0********  END  KESTREL ");
    EXPECT_EQ(lines.back().substr(96), tail);
  }
}

TEST_F(CardTitlesTest, MalformedAxisValueIsAReadError) {
  deck({card({{21, "1..5"}})});
  Card2 c2;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(status_of([&] { read_card2(c2); }), 134);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 1"), std::string::npos) << err;
  EXPECT_NE(err.find("21-30"), std::string::npos) << err;
  EXPECT_TRUE(listing().empty());
}

}  // namespace
}  // namespace kestrel

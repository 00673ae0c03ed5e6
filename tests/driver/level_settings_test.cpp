#include "driver/level_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contour/contyr.h"
#include "deck/cards.h"
#include "support/recording.h"

namespace kestrel {
namespace {

namespace rec = ncarg::recording;

const std::string kNcl = R"(CPGETI("NCL - NUMBER OF CONTOUR LEVELS"))";

std::string pai(int i) {
  return R"(CPSETI("PAI - PARAMETER ARRAY INDEX",)" + std::to_string(i) + ")";
}
std::vector<std::string> heavy(int i) {
  return {pai(i), R"(CPSETR("CLL - CONTOUR LINE LINE WIDTH",2))",
          R"(CPSETI("CLU",3))"};
}
std::vector<std::string> odd(int i, const char* w) {
  return {pai(i), std::string(R"(CPSETR("CLL",)") + w + ")",
          R"(CPSETI("CLU",1))"};
}
void add(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class LevelSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset();
    p.on = {false, false, true, true, true, true};
  }
  void levels(int ncl) { rec::preset_cp_int("NCL", ncl); }
  Pppp p;
  Contyr contyr;
};

TEST_F(LevelSettings, FiveLevels) {
  levels(5);
  level_settings(p, contyr, false, true);
  std::vector<std::string> expected = {kNcl};
  add(expected, heavy(2));
  add(expected, heavy(4));
  for (int i : {1, 3, 5}) add(expected, odd(i, "0.5"));
  EXPECT_EQ(rec::calls(), expected);
}

TEST_F(LevelSettings, SixLevelsTheLastIsHeavyAndLabelled) {
  levels(6);
  p.on[0] = true;  // heavy odd-numbered lines
  level_settings(p, contyr, false, true);
  std::vector<std::string> expected = {kNcl};
  add(expected, heavy(6));
  add(expected, heavy(2));
  add(expected, heavy(4));
  for (int i : {1, 3, 5}) add(expected, odd(i, "2"));
  EXPECT_EQ(rec::calls(), expected);
}

TEST_F(LevelSettings, NoLabelsSaidOnStandardOutputOnlyWhenAsked) {
  for (bool say : {true, false}) {
    SCOPED_TRACE(say);
    rec::reset();
    levels(3);
    p.on[5] = false;
    ::testing::internal::CaptureStdout();
    level_settings(p, contyr, false, say);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, say ? " NO LABELS\n" : "");
    std::vector<std::string> expected = {kNcl};
    add(expected, heavy(2));
    for (int i : {1, 3}) add(expected, odd(i, "0.5"));
    for (int i : {1, 2, 3}) add(expected, {pai(i), R"(CPSETI("CLU",1))"});
    EXPECT_EQ(rec::calls(), expected);
  }
}

TEST_F(LevelSettings, ZeroLevelLeftOutOnlyWithNozero) {
  struct Case {
    int izero;
    bool nozero;
    bool left_out;
  };
  for (const Case c : {Case{3, true, true}, Case{3, false, false},
                       Case{-1, true, false}, Case{0, true, false}}) {
    SCOPED_TRACE(c.izero);
    rec::reset();
    levels(4);
    contyr.izero = c.izero;
    level_settings(p, contyr, c.nozero, true);
    const auto& calls = rec::calls();
    const std::vector<std::string> tail = {
        pai(3), R"(CPSETI("CLU",0))", R"(CPSETR("CLL",0))"};
    const bool ends_so =
        calls.size() >= 3 &&
        std::vector<std::string>(calls.end() - 3, calls.end()) == tail;
    EXPECT_EQ(ends_so, c.left_out);
  }
}

}  // namespace
}  // namespace kestrel

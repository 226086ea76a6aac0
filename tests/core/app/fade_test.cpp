/*
 * Checks the opacity curve of the fades at chosen times, and its conversion to a byte.
 */
#include "app/fade.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavi {
namespace {

TEST(FadeTest, EasesInAndOutAndEndsExactly) {
  EXPECT_DOUBLE_EQ(fade_opacity(fade_in_main, 0), 0);
  EXPECT_DOUBLE_EQ(fade_opacity(fade_in_main, 0.31), 0.5);
  // 0.155 s is a quarter of 0.62 s, and the first half of the curve is 4t³, so the opacity is
  // 0.0625.
  EXPECT_DOUBLE_EQ(fade_opacity(fade_in_main, 0.155), 4 * 0.25 * 0.25 * 0.25);
  EXPECT_DOUBLE_EQ(fade_opacity(fade_in_main, 0.62), 1);
  EXPECT_DOUBLE_EQ(fade_opacity(fade_in_main, 5), 1);  // a late step catches up
  EXPECT_DOUBLE_EQ(fade_opacity(fade_out_splash, 0.42), 0);
  EXPECT_DOUBLE_EQ(fade_opacity(fade_out_splash, 0.21), 0.5);
  // A fade is done from its exact end time on.
  EXPECT_FALSE(fade_done(fade_in_splash, 0.419));
  EXPECT_TRUE(fade_done(fade_in_splash, 0.42));
}

// Values outside 0 to 1 are clamped, and 0.5 gives 127.5, which rounds up to 128. NaN has to end
// as 0 too.
TEST(FadeTest, RoundsOpacityToAByte) {
  EXPECT_EQ(alpha_byte(0.5), 128);
  EXPECT_EQ(alpha_byte(1.2), 255);
  EXPECT_EQ(alpha_byte(-1), 0);
  EXPECT_EQ(alpha_byte(1), 255);
  EXPECT_EQ(alpha_byte(0.3), 77);  // 76.5 rounds away from zero
  EXPECT_EQ(alpha_byte(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace tavi

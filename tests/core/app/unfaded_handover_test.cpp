#include "hub_fixture.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using testing_fakes::hub_enter;
using testing_fakes::HubFixture;

// A windowing system that shows every window opaque: a window shown transparent is
// drawn off the screen until its fade-in begins, and a fade-out hides it at its end.
class UnfadedHandoverTest : public HubFixture {
protected:
  void SetUp() override { host.fades_show = false; }
};

TEST_F(UnfadedHandoverTest, TheMainWindowGoesOnTheScreenWhenItsFadeInBegins) {
  start();
  runtime.run_until(1);
  host.clear();
  app->on_page_loaded("splash");  // T: drawn off the screen until its page has drawn
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.end()),  // after splashInit
            (std::vector<std::string>{"eval splash splashIn()", "alpha splash 0",
                                      "draw_off_screen splash", "when_drawn splash"}));
  EXPECT_FALSE(host.visible.contains("splash"));

  // Its first frame: the splash goes on the screen and its fade-in begins.
  host.clear();
  runtime.run_until(1.05);
  host.draw_frames();
  EXPECT_EQ(host.log, (std::vector<std::string>{"show_no_activate splash", "focus splash",
                                                "fade splash 0.42 0->1"}));
  host.finish_fades();

  host.clear();
  runtime.run_until(1.1);
  call("ready");  // R: the main window is drawn, off the screen
  EXPECT_EQ(host.log, (std::vector<std::string>{"alpha main 0", "draw_off_screen main",
                                                "focus splash",
                                                "eval splash splashDone && splashDone()"}));
  EXPECT_FALSE(host.visible.contains("main"));

  // H: the splash shows opaque to the end of its fade-out, then goes.
  host.clear();
  runtime.run_until(3.8);
  EXPECT_EQ(host.log, std::vector<std::string>{"fade splash 0.42 1->0"});
  host.clear();
  host.finish_fades();
  EXPECT_EQ(host.log, (std::vector<std::string>{"alpha splash 0", "hide splash", "destroy splash"}));

  // H + 0.3: the main window's fade-in begins; it goes on the screen, then takes the focus.
  host.clear();
  runtime.run_until(4.1);
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"alpha main 0", "draw_off_screen main",
                                      "show_no_activate main", "focus main",
                                      std::string("eval main ") + hub_enter,
                                      "fade main 0.62 0->1"}));
  EXPECT_TRUE(host.visible.contains("main"));
}

// The frame wait moves only the splash's appearance: the hand-over keeps its times,
// counted from the splash page's load.
TEST_F(UnfadedHandoverTest, AReadyBeforeTheFirstFrameStartsTheHandOverAtTheLoad) {
  start();
  runtime.run_until(0.5);
  call("ready");
  runtime.run_until(1);
  host.clear();
  app->on_page_loaded("splash");  // T, and R
  EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.end()),
            (std::vector<std::string>{"eval splash splashIn()", "alpha splash 0",
                                      "draw_off_screen splash", "when_drawn splash",
                                      "alpha main 0", "draw_off_screen main", "focus splash",
                                      "eval splash splashDone && splashDone()"}));

  host.clear();
  runtime.run_until(1.2);
  host.draw_frames();
  EXPECT_EQ(host.log, (std::vector<std::string>{"show_no_activate splash", "focus splash",
                                                "fade splash 0.42 0->1"}));
  host.finish_fades();

  host.clear();
  runtime.run_until(3.79);
  EXPECT_TRUE(host.log.empty());
  runtime.run_until(3.8);
  EXPECT_EQ(host.log, std::vector<std::string>{"fade splash 0.42 1->0"});
}

TEST_F(UnfadedHandoverTest, ASplashWhoseFirstFrameComesAfterItGaveWayNeverShows) {
  start();
  runtime.run_until(1);
  app->on_page_loaded("splash");
  call("ready");
  runtime.run_until(3.8);  // the splash's fade-out has begun
  host.clear();
  host.draw_frames();
  EXPECT_TRUE(host.log.empty());
  EXPECT_FALSE(host.visible.contains("splash"));
}

TEST_F(UnfadedHandoverTest, ATrayClickUnderTheSplashShowsTheMainWindowOpaque) {
  start();
  runtime.run_until(1);
  app->on_page_loaded("splash");
  host.draw_frames();
  call("ready");
  host.clear();
  app->on_tray_icon_event(TrayIconEvent::left_click_released);
  EXPECT_TRUE(host.logged("show main"));
  EXPECT_TRUE(host.visible.contains("main"));
  runtime.run_until(10);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "show main"), 1);
}

}  // namespace
}  // namespace tavi

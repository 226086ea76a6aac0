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
  app->on_page_loaded("splash");  // T: the splash's fade-in begins at once
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.end()),  // after splashInit
            (std::vector<std::string>{"alpha splash 0", "draw_off_screen splash",
                                      "show_no_activate splash", "focus splash",
                                      "eval splash splashIn()", "fade splash 0.42 0->1"}));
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

TEST_F(UnfadedHandoverTest, ATrayClickUnderTheSplashShowsTheMainWindowOpaque) {
  start();
  runtime.run_until(1);
  app->on_page_loaded("splash");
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

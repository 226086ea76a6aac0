/*
 * Follows a start from the splash to the main window on a simulated clock. Two events drive it:
 * the splash page's load (T) and the page's "ready" call (R); they may come in either order, and
 * the splash fades out only after both. Tray clicks, links, a closed splash and a fallback at 9
 * seconds can end the wait early. The fake host logs each window action in order, so most checks
 * compare that log, and fades finish only when a test calls finish_fades().
 */
#include "hub_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavi {
namespace {

using testing_fakes::hub_enter;
using testing_fakes::HubFixture;

constexpr const char* init_script =
    R"(splashInit({"arch":"Windows","build":"","version":"1.1.5"}))";

class HandoverTest : public HubFixture {
protected:
  // Moves the clock first, so timers due by then have fired before the page reports its load.
  void load_splash_at(double t) {
    runtime.run_until(t);
    app->on_page_loaded("splash");
  }
  void ready_at(double t) {
    runtime.run_until(t);
    call("ready");
  }
  // The log from this moment on.
  std::vector<std::string> log_from(double t) {
    runtime.run_until(t);
    host.clear();
    return host.log;
  }
  // Returns what was logged between the present moment and t; the earlier log is lost. Calling it
  // for a time just before a deadline and then for the deadline itself pins the moment down.
  std::vector<std::string> happened_until(double t) {
    host.clear();
    runtime.run_until(t);
    return host.log;
  }
};

TEST_F(HandoverTest, NormalStartMovesThroughEveryMoment) {
  start();
  EXPECT_EQ(host.log, (std::vector<std::string>{"create main", "create splash", "create tray",
                                                "tray shown"}));
  EXPECT_TRUE(host.visible.empty());

  // Steps before the splash page loaded wait for it.
  runtime.run_until(0.2);
  call("splash", {"Checking your account", "", 0});
  // The quotes and the backslash show that texts are escaped when they are put into the script.
  call("splash", {"Looking \"for\" updates", "a\\b", 0.5});
  EXPECT_TRUE(host.scripts("splash").empty());

  host.clear();
  // The held steps run in their order, after the page is initialised and before it appears.
  load_splash_at(1.0);  // T
  EXPECT_EQ(host.log, (std::vector<std::string>{
                          std::string("eval splash ") + init_script,
                          R"(eval splash splashStep("Checking your account", "", 0))",
                          R"(eval splash splashStep("Looking \"for\" updates", "a\\b", 0.5))",
                          "eval splash splashIn()", "alpha splash 0", "show_no_activate splash",
                          "focus splash", "fade splash 0.42 0->1"}));

  host.clear();
  runtime.run_until(1.05);
  call("splash", {"Checking plug-ins", "", 0.75});  // shown at once now
  EXPECT_EQ(host.scripts("splash"),
            std::vector<std::string>{R"(splashStep("Checking plug-ins", "", 0.75))"});

  host.clear();
  // The main window is shown already, but fully transparent, and the focus goes back to the
  // splash, which is still in front.
  ready_at(1.1);  // R
  EXPECT_EQ(host.log, (std::vector<std::string>{"alpha main 0", "show_no_activate main",
                                                "focus splash",
                                                "eval splash splashDone && splashDone()"}));

  // H = max(T + 2.8, R + 0.5) = 3.8
  EXPECT_TRUE(happened_until(3.79).empty());
  EXPECT_EQ(happened_until(3.8), std::vector<std::string>{"fade splash 0.42 1->0"});
  host.clear();
  host.finish_fades();  // the fade-out ends: the splash goes
  EXPECT_TRUE(host.logged("destroy splash"));
  EXPECT_FALSE(host.exists("splash"));

  // H + 0.3: the main window takes over; it is already shown, so only focus and fade.
  EXPECT_TRUE(happened_until(4.09).empty());
  // Nothing is shown again here, since the window has been on the screen at alpha 0 since "ready".
  EXPECT_EQ(happened_until(4.1), (std::vector<std::string>{
                                     "focus main", std::string("eval main ") + hub_enter,
                                     "fade main 0.62 0->1"}));
  // H + 0.92: the fade ends fully opaque.
  host.clear();
  host.finish_fades();
  EXPECT_EQ(host.log, std::vector<std::string>{"alpha main 255"});

  // The fallback finds the hand-over done; a later "ready" changes nothing.
  EXPECT_TRUE(happened_until(10).empty());
  ready_at(11);
  EXPECT_TRUE(host.log.empty());
}

struct ReadyCase {
  double load;
  double ready;
  double fade_out;  // when the splash starts fading out
};

class ReadyTimingTest : public HandoverTest, public testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyTimingTest, SplashGivesWayAtTheRightMoment) {
  const ReadyCase& c = GetParam();
  start();
  // When "ready" comes first it must not show the main window; the later load then has to carry
  // out both steps.
  if (c.ready < c.load) {
    ready_at(c.ready);
    EXPECT_FALSE(host.logged("show_no_activate main"));  // waits for the splash page
    load_splash_at(c.load);
  } else {
    load_splash_at(c.load);
    ready_at(c.ready);
  }
  EXPECT_TRUE(host.logged("eval splash splashDone && splashDone()"));
  // With load 1.0 and ready 1.1 the later of 3.8 and 1.6 counts; with ready 6.0 it is the later of
  // 3.8 and 6.5.
  EXPECT_TRUE(happened_until(c.fade_out - 0.001).empty());
  EXPECT_EQ(happened_until(c.fade_out), std::vector<std::string>{"fade splash 0.42 1->0"});
}

INSTANTIATE_TEST_SUITE_P(Moments, ReadyTimingTest,
                         testing::Values(ReadyCase{1.0, 1.1, 3.8},   // 2.8 s after the load
                                         ReadyCase{1.0, 6.0, 6.5},   // 0.5 s after "ready"
                                         ReadyCase{2.0, 0.5, 4.8}),  // "ready" first
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HandoverTest, TwoReadyCallsHandOverOnce) {
  start();
  load_splash_at(1);
  ready_at(1.5);
  ready_at(1.6);
  // Past the main window's fade-in at 4.1 and short of the fallback at 9. The log has not been
  // cleared since the start, so the counts cover the whole run.
  runtime.run_until(8);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "eval splash splashDone && splashDone()"),
            1);
  EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(),
                          [](const std::string& l) { return l.starts_with("fade main"); }),
            1);
}

TEST_F(HandoverTest, TrayClickDuringTheSplashShowsTheMainWindowAtOnce) {
  start();
  load_splash_at(1);
  ready_at(1.2);
  host.clear();
  runtime.run_until(2);
  // At 2 s the hand-over is still waiting for 3.8. The click drops the splash without a fade and
  // sets alpha 255, because "ready" had left the main window transparent.
  app->on_tray_icon_event(TrayIconEvent::left_click_released);
  EXPECT_EQ(host.log, (std::vector<std::string>{"destroy splash", "alpha main 255", "restore main",
                                                "show main", "focus main",
                                                std::string("eval main ") + hub_enter}));
  // The hand-over task wakes and does nothing.
  EXPECT_TRUE(happened_until(10).empty());
}

TEST_F(HandoverTest, SplashClosedBeforeReadyShowsTheMainWindowOnReady) {
  start();
  load_splash_at(1);
  // False lets the window close; the test then destroys it, as the host would.
  EXPECT_FALSE(app->on_window_event("splash", WindowEvent::close_requested));  // not kept
  host.destroy("splash");
  host.clear();
  // With no splash left to wait for, "ready" shows the main window at once.
  ready_at(2);
  EXPECT_TRUE(host.logged("show main"));
  EXPECT_TRUE(host.logged(std::string("eval main ") + hub_enter));
}

TEST_F(HandoverTest, WithoutTheSplashPageTheFallbackShowsTheMainWindowAt9Seconds) {
  start();
  // "ready" alone is not enough while the splash page has not loaded, so only the fallback can end
  // this wait.
  ready_at(2);
  EXPECT_TRUE(happened_until(8.999999).empty());
  std::vector<std::string> at_nine = happened_until(9);
  ASSERT_FALSE(at_nine.empty()) << "no fallback at 9 s";
  EXPECT_EQ(at_nine.front(), "destroy splash");
  EXPECT_TRUE(host.logged("show main"));
  // The splash page loading late changes nothing.
  host.clear();
  app->on_page_loaded("splash");
  ready_at(12);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(HandoverTest, HiddenStartShowsNothingUntilAsked) {
  write_settings(R"({"menuBar": false})");
  start(/*hidden=*/true);
  // No splash is created, and the tray icon appears although the file says false: otherwise
  // nothing would lead to the hidden window.
  EXPECT_EQ(host.log, (std::vector<std::string>{"create main", "create tray", "tray shown"}));
  call("splash", {"Checking your account", "", 0});
  ready_at(3);
  EXPECT_TRUE(happened_until(20).empty());  // no fallback either
  EXPECT_TRUE(host.visible.empty());

  app->on_tray_icon_event(TrayIconEvent::other);
  EXPECT_TRUE(host.visible.empty());
  app->on_tray_icon_event(TrayIconEvent::left_click_released);
  EXPECT_TRUE(host.visible.contains("main"));
  EXPECT_TRUE(host.logged(std::string("eval main ") + hub_enter));
}

TEST_F(HandoverTest, StartWithALinkShowsTheMainWindowAtOnce) {
  // The link is handed to the system and the main window appears without waiting for "ready". The
  // later load, step and "ready" must then leave no trace, even past the fallback's time.
  start(false, "tavihub://signin?code=1");
  EXPECT_EQ(system.links, std::vector<std::string>{"tavihub://signin?code=1"});
  EXPECT_FALSE(host.exists("splash"));
  EXPECT_TRUE(host.visible.contains("main"));
  host.clear();
  app->on_page_loaded("splash");
  call("splash", {"Checking your account", "", 0});
  ready_at(3);
  runtime.run_until(20);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(HandoverTest, StaleComesEverySixHours) {
  start(true);
  const std::string stale =
      R"((function(m){window.__hubEmit && window.__hubEmit(m.n, m.d)})({"d":null,"n":"stale"}))";
  struct Moment {
    double seconds;
    long events;
  };
  // Six hours are 21600 s. The counts add up because the log is never cleared: none just before,
  // one at 21600, two at 43200, and still two at 13 hours.
  for (Moment moment : {Moment{21599.999999, 0}, Moment{21600, 1}, Moment{43199.999999, 1},
                        Moment{43200, 2}, Moment{13 * 3600, 2}}) {
    runtime.run_until(moment.seconds);
    EXPECT_EQ(std::ranges::count(host.scripts("main"), stale), moment.events) << moment.seconds;
  }
}

TEST_F(HandoverTest, SecondLaunchFollowsItsArguments) {
  start(true);
  app->on_second_instance({"hub", "--background"});
  EXPECT_TRUE(host.visible.empty());
  // A link is followed even beside "--background", and its scheme is recognised in capitals but
  // passed on unchanged.
  app->on_second_instance({"hub", "--background", "TAVIHUB://signin?code=2"});
  EXPECT_EQ(system.links, std::vector<std::string>{"TAVIHUB://signin?code=2"});
  // Hidden first, so that only the plain launch below can make it visible.
  host.hide("main");
  app->on_second_instance({"hub"});
  EXPECT_TRUE(host.visible.contains("main"));
}

}  // namespace
}  // namespace tavi

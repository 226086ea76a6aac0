/*
 * Checks what a start creates before any page loads or time passes: the two hidden windows with
 * their sizes and scripts, the signed-out tray menu, and the failure when the main window cannot
 * be made.
 */
#include "hub_fixture.h"
#include "page/page_scripts.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using testing_fakes::HubFixture;

class SetupTest : public HubFixture {};

TEST_F(SetupTest, NormalStartCreatesBothWindowsHidden) {
  start();
  EXPECT_EQ(system.marker_holds, 1);
  EXPECT_EQ(system.registrations, 1);
  ASSERT_EQ(host.created.size(), 2u);
  const WindowSpec& main = host.created[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "index.html");
  EXPECT_EQ(main.title, "Tavilab Hub");
  EXPECT_EQ(std::tie(main.width, main.height, main.min_width, main.min_height),
            std::make_tuple(1040, 680, 960, 620));
  EXPECT_TRUE(main.resizable);
  EXPECT_TRUE(main.page_calls);
  EXPECT_EQ(main.init_script, page_shim_script());
  const WindowSpec& splash = host.created[1];
  EXPECT_EQ(splash.label, "splash");
  EXPECT_EQ(splash.page, "splash.html");
  EXPECT_EQ(std::tie(splash.width, splash.height), std::make_tuple(660, 400));
  EXPECT_FALSE(splash.resizable);
  // Only the main window's page may call the hub.
  EXPECT_FALSE(splash.page_calls);
  EXPECT_EQ(splash.init_script, splash_mark_script());
  EXPECT_TRUE(host.visible.empty());
  EXPECT_EQ(host.tray_menu, tray_menu({}));
}

TEST_F(SetupTest, AMainWindowThatCannotBeMadeIsFatal) {
  host.refuse_main = true;
  // Built by hand instead of through start(), so that the test can look at the failed status
  // itself.
  HubApp hub(host, runtime, services(), false);
  Status set_up = hub.setup_app(std::nullopt, false);
  ASSERT_FALSE(set_up.ok());
  EXPECT_EQ(set_up.error().message(), "the main window could not be created");
  // The tray comes after the windows, so a failed start leaves no icon behind.
  EXPECT_FALSE(host.tray_exists);
}

}  // namespace
}  // namespace tavi

#include "hub_fixture.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using testing_fakes::hub_enter;
using testing_fakes::HubFixture;

struct LoadCase {
  const char* name;
  bool hidden;
  std::optional<std::string> link;
  bool tray_click_first;  // the main window shown from the tray before the page loads
  bool entered;           // whether the loaded page gets the enter script
};

class MainPageLoadTest : public HubFixture {};
class MainPageLoadCases : public MainPageLoadTest, public testing::WithParamInterface<LoadCase> {};

// The script sent with a show that came before the page runs in no page of the hub's:
// the page's load makes up for it, and only once the window has been shown.
TEST_P(MainPageLoadCases, TheLoadedPageEntersOnceItsWindowHasBeenShown) {
  const LoadCase& c = GetParam();
  start(c.hidden, c.link);
  if (c.tray_click_first) app->on_tray_icon_event(TrayIconEvent::left_click_released);
  host.clear();
  app->on_page_loaded("main");
  EXPECT_EQ(host.scripts("main"), c.entered ? std::vector<std::string>{hub_enter}
                                            : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Starts, MainPageLoadCases,
    testing::Values(LoadCase{"normal", false, std::nullopt, false, false},
                    LoadCase{"hidden", true, std::nullopt, false, false},
                    LoadCase{"with_a_link", false, "tavihub://signin?code=1", false, true},
                    LoadCase{"hidden_then_tray", true, std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainPageLoadTest, ALoadBeforeTheHandOverLeavesTheEnterToIt) {
  start();
  app->on_page_loaded("main");
  app->on_page_loaded("splash");
  call("ready");
  runtime.run_until(10);
  EXPECT_EQ(host.scripts("main"), std::vector<std::string>{hub_enter});
}

}  // namespace
}  // namespace tavi

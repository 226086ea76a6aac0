/*
 * Checks the tray from the page's "status" call to the menu and back. The call's arguments are
 * read into a status, the status alone determines the whole menu, and a pick either acts in the
 * hub or is sent to the page as a "menu" event. The menu tests use entry positions, and separators
 * count as entries.
 */
#include "app/tray.h"
#include "hub_fixture.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using testing_fakes::HubFixture;

struct StatusCase {
  std::string argument;  // the "status" call's arguments, as JSON
  TrayStatus status;
};

class StatusParsingTest : public testing::TestWithParam<StatusCase> {};

// A member of the wrong type counts as absent and does not spoil the others.
TEST_P(StatusParsingTest, ReadsEachMemberLeniently) {
  EXPECT_EQ(read_tray_status(nlohmann::json::parse(GetParam().argument).get<CallArgs>()),
            GetParam().status)
      << GetParam().argument;
}

// "updates" must be written as an integer: 2.0 and 2e0 are parsed as floating-point numbers and
// dropped, although their value is whole. The largest and smallest 64-bit signed values are kept
// and one above the largest is dropped, not wrapped. Negative counts are kept here; the menu deals
// with them.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusParsingTest,
    testing::Values(StatusCase{"[]", {}}, StatusCase{"[{}]", {}}, StatusCase{"[5]", {}},
                    StatusCase{R"([{"name":"Ada","updates":2,"busy":true}])", {"Ada", 2, true}},
                    StatusCase{R"([{"name":"","updates":-3}])", {"", -3, false}},
                    StatusCase{R"([{"name":7,"updates":2.5,"busy":"yes"}])", {}},
                    StatusCase{R"([{"name":null,"updates":2.0}])", {}},
                    StatusCase{R"([{"updates":2e0}])", {}},
                    StatusCase{R"([{"updates":"2"}])", {}},
                    StatusCase{R"([{"updates":9223372036854775807}])",
                               {std::nullopt, 9223372036854775807, false}},
                    StatusCase{R"([{"updates":9223372036854775808}])", {}},
                    StatusCase{R"([{"updates":-9223372036854775808}])",
                               {std::nullopt, INT64_MIN, false}},
                    StatusCase{R"([{"updates":1e30}])", {}}));

// Without a name only opening and quitting are enabled.
TEST(TrayMenuTest, SignedOut) {
  EXPECT_EQ(tray_menu({}), (TrayMenu{{"head", "Not signed in", false},
                                     TrayEntry::separator(),
                                     {"open", "Open Tavilab Hub", true},
                                     {"installed", "My Plugins", false},
                                     TrayEntry::separator(),
                                     {"check", "Check for Updates", false},
                                     {"updateAll", "Update All", false},
                                     TrayEntry::separator(),
                                     {"settings", "Settings…", false},
                                     TrayEntry::separator(),
                                     {"quit", "Quit Tavilab Hub", true}}));
}

TEST(TrayMenuTest, SignedInWithUpdates) {
  TrayMenu menu = tray_menu({"Ada", 2, false});
  EXPECT_EQ(menu[0], (TrayEntry{"head", "Signed in as Ada", false}));
  EXPECT_EQ(menu[3], (TrayEntry{"installed", "My Plugins", true}));
  EXPECT_EQ(menu[5], (TrayEntry{"check", "Check for Updates", true}));
  EXPECT_EQ(menu[6], (TrayEntry{"updateAll", "Update All (2)", true}));
  EXPECT_EQ(menu[8], (TrayEntry{"settings", "Settings…", true}));
}

TEST(TrayMenuTest, BusyAndEdgeValues) {
  EXPECT_EQ(tray_menu({"Ada", 0, true})[5], (TrayEntry{"check", "Checking…", false}));
  // A count below one adds no number to the label and leaves the entry disabled.
  EXPECT_EQ(tray_menu({"Ada", -1, false})[6], (TrayEntry{"updateAll", "Update All", false}));
  // An empty name is still a name: being signed in depends on its presence, not its text.
  TrayMenu empty_name = tray_menu({"", 0, false});
  EXPECT_EQ(empty_name[0].label, "Signed in as ");
  EXPECT_TRUE(empty_name[3].enabled);
}

class TrayTest : public HubFixture {
protected:
  // A hidden start leaves no window visible, so a window that appears later was shown by the pick
  // under test.
  void SetUp() override { start(true); }
  std::string emitted_menu(std::string_view id) {
    return R"((function(m){window.__hubEmit && window.__hubEmit(m.n, m.d)})({"d":")" +
           std::string(id) + R"(","n":"menu"}))";
  }
};

TEST_F(TrayTest, StatusRebuildsTheMenu) {
  EXPECT_EQ(host.tray_menu, tray_menu({}));  // the first menu
  data("status", {{{"name", "Ada"}, {"updates", 3}}});
  EXPECT_EQ(host.tray_menu, tray_menu({"Ada", 3, false}));
  // A call without arguments does not keep the last status; it returns the menu to signed out.
  data("status");
  EXPECT_EQ(host.tray_menu, tray_menu({}));
}

TEST_F(TrayTest, PicksActOrReachThePage) {
  app->on_tray_menu_pick("check");
  EXPECT_TRUE(host.visible.empty());  // a check runs in the background
  EXPECT_EQ(host.scripts("main").back(), emitted_menu("check"));

  // The heading is no action, so picking it shows nothing.
  app->on_tray_menu_pick("head");
  EXPECT_TRUE(host.visible.empty());

  host.clear();
  app->on_tray_menu_pick("installed");
  EXPECT_TRUE(host.visible.contains("main"));
  EXPECT_EQ(host.scripts("main").back(), emitted_menu("installed"));

  // Hidden again, so that "open" has to show the window itself.
  host.hide("main");
  host.clear();
  app->on_tray_menu_pick("open");
  EXPECT_TRUE(host.visible.contains("main"));
  // "open" is handled in the hub alone, so the page gets no menu event.
  for (const std::string& script : host.scripts("main")) EXPECT_EQ(script.find("menu"), std::string::npos);

  app->on_tray_menu_pick("quit");
  EXPECT_EQ(host.exit_code, 0);
}

}  // namespace
}  // namespace tavi

/*
 * Checks how the settings file is read, merged, written and answered, and how its "menuBar" member
 * decides the tray icon. The tests send "setSettings" and "settings" calls to a started hub, or
 * use its settings object directly, then compare three things: the answer, the file's text and the
 * state of the fake system and host. A change is merged over what a load returns, so a file that
 * cannot be read counts as the defaults there too. Suites whose file must exist before the hub
 * starts call start() in the test body instead of in SetUp.
 */
#include "app/settings.h"
#include "file_stand_ins.h"
#include "hub_fixture.h"
#include "json_depth.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavi {
namespace {

using testing_fakes::HubFixture;

class SettingsTest : public HubFixture {
protected:
  void SetUp() override { start(); }
  // Adds the members that are computed for an answer and not taken from the file. "openAtLogin" is
  // read from the fake system at the time of this call, so build the expectation after the change
  // under test.
  nlohmann::json answer_with(nlohmann::json settings) {
    settings["backend"] = "https://api.example.test";
    settings["openAtLogin"] = system.login_on;
    settings["platform"] = "win";
    settings["root"] = (folder.path() / "vst3").string();
    settings["version"] = "1.1.5";
    return settings;
  }
};

TEST_F(SettingsTest, NoFileAnswersTheDefaults) {
  EXPECT_EQ(data("settings"), answer_with({{"formats", {{"au", false}, {"vst3", true}}}}));
  // Reading alone must not create the file.
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(SettingsTest, UnusableFilesGiveTheDefaultsAndAreReplaced) {
  // In turn: text that is no JSON, JSON that is no object, an empty file and an object cut short.
  // The hub is already running, so each load has to read the file afresh to see the new text.
  for (std::string text : {"not json", "[1,2]", "", "{\"a\":"}) {
    write_settings(text);
    EXPECT_EQ(app->settings().load_settings(),
              nlohmann::json({{"formats", {{"au", false}, {"vst3", true}}}}))
        << text;
  }
  // The outer braces are the argument list, the next ones its first argument, the innermost one
  // member. The file still holds the last text of the loop, so this change has to replace an
  // unusable file.
  data("setSettings", {{{"sounds", true}}});
  EXPECT_EQ(nlohmann::json::parse(read_settings())["sounds"], true);
}

TEST_F(SettingsTest, TheFileHasItsExactForm) {
  // The names are chosen for the byte order of the output: "Big" comes first because capitals sort
  // below small letters, and "é" comes after "zeta" because its UTF-8 bytes are above ASCII. The
  // stored "au":true is corrected on loading, so it is written back as false with "vst3" beside
  // it.
  write_settings(R"({"zeta":{"b":[],"a":{}},"formats":{"au":true},"Big":1})");
  // An "openAtLogin" that is not a boolean is left out of the file as well.
  data("setSettings", {{{"sounds", false}, {"é", "ü"}, {"list", {1, "two"}}, {"openAtLogin", 7}}});
  EXPECT_EQ(read_settings(),
            "{\n"
            "  \"Big\": 1,\n"
            "  \"formats\": {\n"
            "    \"au\": false,\n"
            "    \"vst3\": true\n"
            "  },\n"
            "  \"list\": [\n"
            "    1,\n"
            "    \"two\"\n"
            "  ],\n"
            "  \"sounds\": false,\n"
            "  \"zeta\": {\n"
            "    \"a\": {},\n"
            "    \"b\": []\n"
            "  },\n"
            "  \"é\": \"ü\"\n"
            "}");
  EXPECT_FALSE(std::filesystem::exists(settings_file().string() + ".tmp"));
}

TEST_F(SettingsTest, FormatsAreForcedAndComputedMembersWin) {
  // A patch is merged after the loaded formats were forced, so its own "formats" reaches the file
  // as given, and only the answer shows the forced value. "root" likewise is stored, but the
  // computed one covers it in the answer.
  nlohmann::json answer = data("setSettings", {{{"formats", {{"au", true}}},
                                                {"root", "/elsewhere"},
                                                {"version", "9"},
                                                {"platform", "mac"},
                                                {"backend", "local"}}});
  EXPECT_EQ(answer, answer_with({{"formats", {{"au", false}, {"vst3", true}}}}));
  nlohmann::json stored = nlohmann::json::parse(read_settings());
  EXPECT_EQ(stored["formats"], nlohmann::json({{"au", true}}));
  EXPECT_EQ(stored["root"], "/elsewhere");
}

// The merge goes one level deep: {"a":1,"b":2} followed by {"c":3} leaves only "c".
TEST_F(SettingsTest, NestedObjectsAreReplacedWhole) {
  data("setSettings", {{{"ui", {{"a", 1}, {"b", 2}}}}});
  data("setSettings", {{{"ui", {{"c", 3}}}}});
  EXPECT_EQ(data("settings")["ui"], nlohmann::json({{"c", 3}}));
}

TEST_F(SettingsTest, OpenAtLoginGoesToTheSystemAndNeverToTheFile) {
  nlohmann::json answer = data("setSettings", {{{"openAtLogin", true}, {"sounds", false}}});
  EXPECT_TRUE(system.login_on);
  EXPECT_EQ(answer["openAtLogin"], true);
  EXPECT_EQ(answer["sounds"], false);
  EXPECT_FALSE(nlohmann::json::parse(read_settings()).contains("openAtLogin"));

  // A value that is not a boolean leaves the system's setting as it was, while the rest of the
  // patch is still stored.
  data("setSettings", {{{"openAtLogin", "yes"}, {"autoUpdate", true}}});
  EXPECT_TRUE(system.login_on);
  EXPECT_EQ(data("settings")["autoUpdate"], true);

  EXPECT_EQ(data("setSettings", {{{"openAtLogin", false}}})["openAtLogin"], false);
}

// The system is asked before anything is written, so its refusal leaves the file byte for byte the
// same, including "sounds" from the same patch.
TEST_F(SettingsTest, RefusedOpenAtLoginStoresNothing) {
  data("setSettings", {{{"sounds", true}}});
  std::string before = read_settings();
  system.refuse_login = true;
  // Empties the log, so that the tray check below sees only what the refused call did.
  host.clear();
  EXPECT_EQ(call("setSettings", {{{"openAtLogin", true}, {"sounds", false}}}),
            R"x({"code":"error","error":"Windows didn’t let the Hub change Open at Login: Permission denied (os error 13)","ok":false})x");
  EXPECT_EQ(read_settings(), before);
  EXPECT_FALSE(host.logged("tray shown") || host.logged("tray hidden"));
}

// A string argument, or none at all, acts like an empty patch.
TEST_F(SettingsTest, ArgumentThatIsNotAnObjectStoresTheSettingsUnchanged) {
  data("setSettings", {{{"sounds", true}}});
  EXPECT_EQ(data("setSettings", {"sounds"})["sounds"], true);
  EXPECT_EQ(data("setSettings")["sounds"], true);
}

TEST_F(SettingsTest, MenuBarDecidesTheTrayIcon) {
  data("setSettings", {{{"menuBar", false}}});
  EXPECT_FALSE(host.tray_visible);
  data("setSettings", {{{"sounds", true}}});
  EXPECT_FALSE(host.tray_visible);  // the merged settings still hold false
  // Only the boolean false hides the icon; any other type counts as shown.
  data("setSettings", {{{"menuBar", "no"}}});
  EXPECT_TRUE(host.tray_visible);
  data("setSettings", {{{"menuBar", false}}});
  data("setSettings", {{{"menuBar", true}}});
  EXPECT_TRUE(host.tray_visible);
}

TEST_F(SettingsTest, ReadersNeverSeeHalfAFile) {
  std::string big(100000, 'x');
  // The member is in the file before the reader starts, so a load without it can only mean that
  // the reader met a missing or partial file and fell back on the defaults.
  app->settings().merge_settings({{"payload", big}});
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::thread reader([&] {
    while (!done) {
      if (!app->settings().load_settings().contains("payload")) ++torn;
    }
  });
  for (int i = 0; i < 20; ++i) {
    app->settings().merge_settings({{"payload", big + std::to_string(i)}});
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(SettingsTest, ChangesAtOnceKeepEachOthersMembers) {
  std::vector<std::thread> writers;
  // Eight writers add ten members each under names of their own, from "w0-0" to "w7-9". If
  // loading, merging and writing were not one step, two writers could start from the same state
  // and the later write would drop the other's member.
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([this, i] {
      for (int j = 0; j < 10; ++j) {
        app->settings().merge_settings({{"w" + std::to_string(i) + "-" + std::to_string(j), j}});
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  nlohmann::json stored = nlohmann::json::parse(read_settings());
  EXPECT_EQ(stored.size(), 81u);  // every member, and "formats"
}

class SettingsDepthTest : public HubFixture, public testing::WithParamInterface<std::size_t> {};

// A file nested deeper than the bound is not JSON: the hub starts on the defaults, and the
// next change writes an object.
TEST_P(SettingsDepthTest, DeeperThanTheBoundGivesTheDefaults) {
  const bool read = nesting::within_bound(GetParam());
  // The enclosing object is one level itself, so the arrays get one level less and the whole text
  // is nested exactly as deep as the parameter.
  write_settings(R"({"deep":)" + nesting::arrays(GetParam() - 1) + R"(,"menuBar":false})");
  start();
  // The file says false and the defaults show the icon, so a visible icon means the file was not
  // read.
  EXPECT_EQ(host.tray_visible, !read);
  EXPECT_EQ(app->settings().load_settings().contains("deep"), read);

  data("setSettings", {{{"sounds", true}}});
  nlohmann::json stored = nlohmann::json::parse(read_settings());
  EXPECT_EQ(stored["sounds"], true);
  EXPECT_EQ(stored.contains("deep"), read);
}

INSTANTIATE_TEST_SUITE_P(Depths, SettingsDepthTest, nesting::depths(), nesting::name);

class SettingsStandInTest : public HubFixture, public testing::WithParamInterface<stand_ins::StandIn> {};

// Anything in the file's place but a regular file within the bound is a file that cannot
// be read: the hub starts on the defaults at once, and the next change writes a file.
TEST_P(SettingsStandInTest, CountsAsAFileThatCannotBeRead) {
  std::filesystem::create_directories(settings_file().parent_path());
  // The returned object stays in scope to the end of the test, so whatever it owns lasts through
  // the start and the later write.
  const stand_ins::Held held = GetParam().make(settings_file(), R"({"menuBar":false})", max_settings_file_bytes);
  start();
  EXPECT_EQ(host.tray_visible, !GetParam().read);
  EXPECT_EQ(app->settings().load_settings().contains("menuBar"), GetParam().read);

  data("setSettings", {{{"sounds", true}}});
  nlohmann::json stored = nlohmann::json::parse(read_settings());
  EXPECT_EQ(stored["sounds"], true);
  EXPECT_EQ(stored.contains("menuBar"), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(StandIns, SettingsStandInTest, stand_ins::cases(), stand_ins::name);

// Such a file would read back as the defaults and lose every member: it is never written.
TEST_F(SettingsTest, AChangeBeyondTheBoundIsNotStored) {
  data("setSettings", {{{"sounds", false}}});
  const std::string before = read_settings();
  // The payload alone fills the bound; its name, the quotes and the other members push the text
  // over it. The call still answers, with the settings as they were.
  nlohmann::json answer = data("setSettings", {{{"payload", std::string(max_settings_file_bytes, 'x')}}});
  EXPECT_EQ(answer["sounds"], false);
  EXPECT_FALSE(answer.contains("payload"));
  EXPECT_EQ(read_settings(), before);
  EXPECT_FALSE(std::filesystem::exists(settings_file().string() + ".tmp"));
}

struct StartCase {
  std::string file;
  bool hidden;
  bool shown;
};

class MenuBarAtStartTest : public HubFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(MenuBarAtStartTest, DecidesTheTrayIcon) {
  write_settings(GetParam().file);
  start(GetParam().hidden);
  EXPECT_EQ(host.tray_visible, GetParam().shown);
}

// Only a false in a normal start hides the icon. A hidden start shows it regardless, and 0 or a
// missing member is not the boolean false.
INSTANTIATE_TEST_SUITE_P(Starts, MenuBarAtStartTest,
                         testing::Values(StartCase{R"({"menuBar": false})", false, false},
                                         StartCase{R"({"menuBar": false})", true, true},
                                         StartCase{R"({"menuBar": 0})", false, true},
                                         StartCase{"{}", false, true}));

// A hidden start shows the icon although "menuBar" is false; every later "setSettings",
// whatever its patch, applies the rule to the merged settings and hides it.
class MenuBarAfterHiddenStartTest : public HubFixture, public testing::WithParamInterface<const char*> {};

TEST_P(MenuBarAfterHiddenStartTest, AnySetSettingsHidesTheIcon) {
  write_settings(R"({"menuBar": false})");
  start(true);
  // Without a visible icon here, the check after the call would prove nothing.
  ASSERT_TRUE(host.tray_visible);
  data("setSettings", nlohmann::json::parse(GetParam()));
  EXPECT_FALSE(host.tray_visible);
  EXPECT_TRUE(host.logged("tray hidden"));
}

// Each text is a whole argument list, so "[]" is a call without arguments and ["sounds"] one whose
// argument is no object.
INSTANTIATE_TEST_SUITE_P(Patches, MenuBarAfterHiddenStartTest,
                         testing::Values(R"([{"sounds": true}])", "[{}]", R"(["sounds"])", "[]",
                                         R"([{"openAtLogin": true}])", R"([{"menuBar": false}])"));

}  // namespace
}  // namespace tavi

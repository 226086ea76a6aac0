/*
 * Follows a page's call from its text to its answer, and the scripts that go back to the page. The
 * first tests feed the parser and the script writers directly. DispatcherTest then starts a whole
 * hub on fakes, sends calls by name and compares the JSON answer, the addresses opened and the log
 * of the window host. Those fakes collect entries over time, so tests clear the host where only
 * later entries matter.
 */
#include "app/page_call.h"
#include "base/script_text.h"
#include "hub_fixture.h"
#include "json_depth.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

namespace tavi {
namespace {

using testing_fakes::HubFixture;

// A number, and an index past the end, both read as an empty string, so a caller cannot tell them
// from a real "".
TEST(ArgString, TakesOnlyStrings) {
  CallArgs args = {5, "a"};
  EXPECT_EQ(arg_string(args, 0), "");
  EXPECT_EQ(arg_string(args, 1), "a");
  EXPECT_EQ(arg_string(args, 2), "");
}

// The rejection is compared as the complete message, so a change of wording in the parser shows up
// here.
struct InvocationCase {
  std::string text;
  std::string rejection;  // empty: accepted
};

class ReadHubCallTest : public testing::TestWithParam<InvocationCase> {};

TEST_P(ReadHubCallTest, RejectsMalformedInvocations) {
  Result<HubCall> call = read_hub_call(GetParam().text);
  if (GetParam().rejection.empty()) {
    EXPECT_TRUE(call.ok());
  } else {
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.error().message(), GetParam().rejection);
  }
}

// Extra keys are accepted. Text that breaks off and valid JSON that is not an object get the same
// message, while a missing key and a value of the wrong type are told apart.
INSTANTIATE_TEST_SUITE_P(
    Invocations, ReadHubCallTest,
    testing::Values(
        InvocationCase{R"({"call":"library","args":[]})", ""},
        InvocationCase{R"({"call":"x","args":[1,{"a":[null]}],"more":1})", ""},
        InvocationCase{R"({"args":[]})",
                       "invalid args `call` for command `hub`: command hub missing required key call"},
        InvocationCase{R"({"call":5,"args":[]})",
                       "invalid args `call` for command `hub`: expected a string"},
        InvocationCase{R"({"call":"x"})",
                       "invalid args `args` for command `hub`: command hub missing required key args"},
        InvocationCase{R"({"call":"x","args":{}})",
                       "invalid args `args` for command `hub`: expected an array"},
        InvocationCase{R"([1])", "invalid args for command `hub`: expected a JSON object"},
        InvocationCase{R"({"call":)", "invalid args for command `hub`: expected a JSON object"}));

class ReadHubCallDepthTest : public testing::TestWithParam<std::size_t> {};

// The invocation's object and its "args" count as two levels of the text.
TEST_P(ReadHubCallDepthTest, DeeperThanTheBoundIsNotAnObject) {
  // Two levels are taken off for the object and its "args", so a depth of 5 puts three nested
  // arrays inside. The parameter is unsigned and must be at least 2, or the subtraction would
  // wrap.
  const std::string text = R"({"call":"x","args":[)" + nesting::arrays(GetParam() - 2) + "]}";
  Result<HubCall> call = read_hub_call(text);
  if (nesting::within_bound(GetParam())) {
    ASSERT_TRUE(call.ok());
    // However deep they go, the nested arrays are a single argument.
    EXPECT_EQ(call->args.size(), 1u);
  } else {
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.error().message(), "invalid args for command `hub`: expected a JSON object");
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ReadHubCallDepthTest, nesting::depths(), nesting::name);

TEST(ScriptText, WritesNumbersInTheShortestPlainForm) {
  EXPECT_EQ(js_number(0), "0");
  EXPECT_EQ(js_number(1), "1");
  EXPECT_EQ(js_number(0.5), "0.5");
  EXPECT_EQ(js_number(0.75), "0.75");
  EXPECT_EQ(js_number(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(js_number(1e21), "1000000000000000000000");
  EXPECT_EQ(js_number(1e-7), "0.0000001");
  EXPECT_EQ(js_number(-2.5), "-2.5");
  EXPECT_EQ(js_number(std::numeric_limits<double>::infinity()), "0");
}

TEST(ScriptText, EscapesStepTextsAsJsonLiterals) {
  SplashStep step{"a\"b\\c\b\t\n\f\r\x01\x1f é/", "", 1};
  EXPECT_EQ(splash_step_script(step),
            "splashStep(\"a\\\"b\\\\c\\b\\t\\n\\f\\r\\u0001\\u001f é/\", \"\", 1)");
}

// nlohmann::json keeps object keys sorted, so "id" comes before "pct" although it was given
// second. The test for window.__hubEmit makes the script do nothing in a page that has not defined
// it.
TEST(ScriptText, EventsBecomeOneCallOfHubEmit) {
  EXPECT_EQ(page_event_script("progress", {{"pct", 5}, {"id", "x"}}),
            R"((function(m){window.__hubEmit && window.__hubEmit(m.n, m.d)})({"d":{"id":"x","pct":5},"n":"progress"}))");
}

class DispatcherTest : public HubFixture {
protected:
  void SetUp() override { start(); }
};

// A difference in case or a blank at either end makes a name unknown. "library" is unknown as
// well, because this fixture starts without that row. "hover" shows the answer of a known call
// with no data.
TEST_F(DispatcherTest, MatchesNamesExactly) {
  for (std::string name : {"Settings", "settings ", " settings", "lens", "", "library"}) {
    EXPECT_EQ(call(name), nlohmann::json({{"code", "error"},
                                          {"error", "Unknown call " + name},
                                          {"ok", false}})
                              .dump())
        << name;
  }
  EXPECT_EQ(call("hover"), R"({"data":null,"ok":true})");
}

// The return value says whether the command was taken, not whether it succeeded: "hub" with a
// malformed body returns true and then answers with a rejection.
TEST_F(DispatcherTest, AnswersOnlyTheCommandHub) {
  bool answered = false;
  EXPECT_FALSE(app->handle_invoke("hubs", "{}", [&](bool, std::string) { answered = true; }));
  EXPECT_TRUE(app->handle_invoke("hub", "{}", [&](bool resolved, std::string) {
    answered = true;
    EXPECT_FALSE(resolved);
  }));
  // The answer may still be waiting in the fake runtime, so pending work is run before the flag is
  // checked.
  runtime.run_pending();
  EXPECT_TRUE(answered);
}

// An error that a row returns keeps its own message and code. A thrown exception does not: its
// text "x" is replaced by the general message.
TEST_F(DispatcherTest, RowsAddedLaterAnswerThroughTheSameTable) {
  app->calls().add("library", [](const CallArgs& args) -> Result<nlohmann::json> {
    if (args.empty()) return HubError::with_code("Please sign in again.", "auth");
    return args[0];
  });
  EXPECT_EQ(call("library"), R"({"code":"auth","error":"Please sign in again.","ok":false})");
  // The outer braces are the argument list and the inner ones a single object, which comes back
  // with its keys sorted.
  EXPECT_EQ(call("library", {{{"b", 1}, {"a", 2}}}), R"({"data":{"a":2,"b":1},"ok":true})");
  app->calls().add("boom", [](const CallArgs&) -> Result<nlohmann::json> {
    throw std::runtime_error("x");
  });
  EXPECT_EQ(call("boom"),
            R"({"code":"error","error":"Something went wrong in the Hub.","ok":false})");
}

// Whatever a call throws, the page's promise gets the same failure answer.
TEST_F(DispatcherTest, CallsThatThrowAnythingAnswerAsFailures) {
  // Neither this type nor the int and the text derive from std::exception, so a handler for that
  // class alone would let them through.
  struct NotAnException {};
  const std::map<std::string, std::function<void()>> throwers = {
      {"std::exception", [] { throw std::logic_error("x"); }},
      {"int", [] { throw 7; }},
      {"text", [] { throw "x"; }},
      {"other class", [] { throw NotAnException{}; }},
  };
  for (const auto& [what, thrower] : throwers) {
    app->calls().add("boom", [thrower](const CallArgs&) -> Result<nlohmann::json> {
      thrower();
      // Not reached, since each thrower throws, but the lambda has to return a result.
      return nlohmann::json(nullptr);
    });
    EXPECT_EQ(call("boom"), R"({"code":"error","error":"Something went wrong in the Hub.","ok":false})")
        << what;
  }
}

TEST_F(DispatcherTest, OpenWebOpensOnlySecureAddresses) {
  for (nlohmann::json args : {nlohmann::json::array({"https://tavilab.com/x"}),
                              nlohmann::json::array({"http://tavilab.com"}),
                              nlohmann::json::array({"HTTPS://tavilab.com"}),
                              nlohmann::json::array({"file:///etc"}), nlohmann::json::array(),
                              nlohmann::json::array({5})}) {
    EXPECT_EQ(data("openWeb", args), nullptr);
  }
  EXPECT_EQ(system.opened, std::vector<std::string>{"https://tavilab.com/x"});
}

TEST_F(DispatcherTest, OpenFolderMakesTheMakersFolder) {
  EXPECT_EQ(data("openFolder"), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "vst3" / "Tavilab"));
  EXPECT_EQ(system.opened, std::vector<std::string>{(folder.path() / "vst3" / "Tavilab").string()});
}

// A plain file with the folder's name makes it impossible to create the folder, so the root above
// it is opened instead.
TEST_F(DispatcherTest, OpenFolderFallsBackToTheRoot) {
  std::filesystem::create_directories(folder.path() / "vst3");
  std::ofstream(folder.path() / "vst3" / "Tavilab") << "a file in the way";
  data("openFolder");
  EXPECT_EQ(system.opened, std::vector<std::string>{(folder.path() / "vst3").string()});
}

TEST_F(DispatcherTest, WindowActionsReachTheMainWindow) {
  host.clear();
  for (std::string action : {"min", "drag", "", "other"}) data("window", {action});
  // A number reads as an empty action, which does nothing, like an unknown one.
  data("window", {5});
  EXPECT_EQ(host.log, (std::vector<std::string>{"minimise main", "drag main"}));
  host.destroy("main");
  host.clear();
  data("window", {"min"});
  data("window", {"close"});  // acts without a main window: hides nothing, quits nothing
  EXPECT_TRUE(host.log.empty());
}

// With the menu bar setting on, both the page's close call and the system's close request hide the
// window and the hub keeps running. With it off, the same call quits with code 0.
TEST_F(DispatcherTest, ClosingHidesOrQuitsByMenuBar) {
  host.show("main");
  data("window", {"close"});
  EXPECT_FALSE(host.visible.contains("main"));
  EXPECT_FALSE(host.exit_code);

  host.show("main");
  // True reports the request as handled by the hub. The page also gets its leave script, as the
  // last one sent.
  EXPECT_TRUE(app->on_window_event("main", WindowEvent::close_requested));
  EXPECT_EQ(host.scripts("main").back(), "window.hubLeave && hubLeave()");
  EXPECT_FALSE(host.visible.contains("main"));

  data("setSettings", {{{"menuBar", false}}});
  data("window", {"close"});
  EXPECT_EQ(host.exit_code, 0);
}

// Only the main window's focus is passed on: three events lead to two scripts. Comparing the end
// of each script leaves out the wrapper around the event, which has its own test.
TEST_F(DispatcherTest, FocusOfTheMainWindowGoesToThePage) {
  host.clear();
  app->on_window_event("main", WindowEvent::focused);
  app->on_window_event("main", WindowEvent::unfocused);
  app->on_window_event("splash", WindowEvent::focused);
  std::vector<std::string> scripts = host.scripts("main");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_TRUE(scripts[0].ends_with(R"(({"d":true,"n":"focus"}))"));
  EXPECT_TRUE(scripts[1].ends_with(R"(({"d":false,"n":"focus"}))"));
}

TEST_F(DispatcherTest, SplashReadsItsArgumentsLeniently) {
  app->on_page_loaded("splash");
  // Drops what loading the page sent, so that the list holds just the scripts of the three calls.
  host.clear();
  // A detail that is not a text becomes "", and a missing number becomes 0. The text "0.5" in the
  // last call is not converted and counts as 0 too.
  data("splash", {"Text", 5});
  data("splash", {"Text", "Detail", 1});
  data("splash", {"Text", "Detail", "0.5"});
  EXPECT_EQ(host.scripts("splash"),
            (std::vector<std::string>{R"(splashStep("Text", "", 0))",
                                      R"(splashStep("Text", "Detail", 1))",
                                      R"(splashStep("Text", "Detail", 0))"}));
}

}  // namespace
}  // namespace tavi

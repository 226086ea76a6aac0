// The Chromium switches join the engine's arguments in the one place Qt WebEngine reads
// them from: QTWEBENGINE_CHROMIUM_FLAGS when it is set, else after "--webEngineArgs".
#include "engine_arguments.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
constexpr char flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char timers[] = "--disable-background-timer-throttling";

// An unset variable (nullopt) and one that is set but empty ("") are different cases: the first
// puts the switch in the arguments, the second puts it in the variable after a space.
struct Case {
  const char* name;
  Args given;
  std::optional<std::string> flags_before;
  Args expected;
  std::optional<std::string> flags_after;
};

Args made(const Args& given) {
  std::vector<std::string> storage = given;
  // The pointers lead into storage, which must live until the return has copied the texts into new
  // strings.
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  EngineCommandLine engine(static_cast<int>(argv.size()), argv.data());
  // As with main's argv, a null pointer that argc does not count ends the list: with the variable
  // unset, {"hub"} gives argc 3 and four entries, and the return drops the last.
  EXPECT_EQ(engine.argv.size(), static_cast<size_t>(engine.argc) + 1);
  EXPECT_EQ(engine.argv.back(), nullptr);
  return Args(engine.argv.begin(), engine.argv.end() - 1);
}

TEST(EngineCommandLine, JoinsTheArgumentsTheEngineReads) {
  const Case cases[] = {
      {"no marker: one added at the end", {"hub", "--background"}, std::nullopt,
       {"hub", "--background", "--webEngineArgs", timers}, std::nullopt},
      {"a marker given: right after it", {"hub", "--WebEngineArgs", "--x", "tavihub:a"}, std::nullopt,
       {"hub", "--WebEngineArgs", timers, "--x", "tavihub:a"}, std::nullopt},
      {"only the program", {"hub"}, std::nullopt, {"hub", "--webEngineArgs", timers}, std::nullopt},
      {"the variable set: joined to it", {"hub", "--webEngineArgs", "--x"}, "--disable-gpu",
       {"hub", "--webEngineArgs", "--x"}, std::string("--disable-gpu ") + timers},
      {"the variable set and empty", {"hub"}, "", {"hub"}, std::string(" ") + timers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The environment is shared by the whole process, so each row sets or clears the variable
    // before made() runs; otherwise it would start from what the previous row left.
    if (c.flags_before) qputenv(flags, QByteArray::fromStdString(*c.flags_before));
    else qunsetenv(flags);
    EXPECT_EQ(made(c.given), c.expected);
    if (c.flags_after) EXPECT_EQ(qgetenv(flags).toStdString(), *c.flags_after);
    else EXPECT_FALSE(qEnvironmentVariableIsSet(flags));
  }
  qunsetenv(flags);
}

}  // namespace

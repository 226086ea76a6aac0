/*
 * Checks how command lines are read, in two tables of cases. The first covers a starting copy,
 * where read_start_options yields the elevated job, the hidden start and the link. The second
 * covers a later launch, where later_launch_action picks what the running copy does. Each row
 * becomes a test of its own, and PrintTo shows its arguments when it fails.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

// An elevated job that is absent differs from an empty one: without the switch it is nullopt, and
// with the switch but nothing after it, "".
struct StartCase {
  CommandLine args;
  std::optional<std::string> elevated_job;
  bool start_hidden;
  std::optional<std::string> launch_link;
};

// GoogleTest finds this overload through the type's namespace and uses it in its messages.
void PrintTo(const StartCase& c, std::ostream* os) {
  for (const auto& arg : c.args) *os << arg << ' ';
}

class StartOptionsTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartOptionsTest, ReadsTheCommandLine) {
  const StartCase& c = GetParam();
  StartOptions options = read_start_options(c.args);
  EXPECT_EQ(options.elevated_job, c.elevated_job);
  EXPECT_EQ(options.start_hidden, c.start_hidden);
  EXPECT_EQ(options.launch_link, c.launch_link);
}

// The elevated switch counts only directly after the program's name and only in lower case. A link
// needs the scheme with its colon, in any case, and is handed on as written; of two links the
// first wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartOptionsTest,
    testing::Values(
        StartCase{{"hub"}, std::nullopt, false, std::nullopt},
        StartCase{{"hub", "--elevated", "eyJ"}, "eyJ", false, std::nullopt},
        StartCase{{"hub", "--elevated"}, "", false, std::nullopt},
        StartCase{{"hub", "--Elevated", "x"}, std::nullopt, false, std::nullopt},
        StartCase{{"hub", "x", "--elevated"}, std::nullopt, false, std::nullopt},
        // the elevated copy looks at nothing else
        StartCase{{"hub", "--elevated", "--background"}, "--background", false, std::nullopt},
        StartCase{{"hub", "tavihub:signin?code=1", "--background"}, std::nullopt, true,
                  "tavihub:signin?code=1"},
        StartCase{{"hub", "--BACKGROUND"}, std::nullopt, false, std::nullopt},
        StartCase{{"hub", "TaviHub:SignIn?code=A"}, std::nullopt, false, "TaviHub:SignIn?code=A"},
        StartCase{{"hub", "tavihub:"}, std::nullopt, false, "tavihub:"},
        StartCase{{"hub", "tavihub"}, std::nullopt, false, std::nullopt},
        StartCase{{"hub", "tavihub:one", "tavihub:two"}, std::nullopt, false, "tavihub:one"},
        // the program's own path counts like every other entry
        StartCase{{"tavihub:path"}, std::nullopt, false, "tavihub:path"}));

// The link is a plain string here, empty for each action but finish_sign_in.
struct LaterCase {
  CommandLine args;
  LaterLaunch::Action action;
  std::string link;
};

void PrintTo(const LaterCase& c, std::ostream* os) {
  for (const auto& arg : c.args) *os << arg << ' ';
}

class LaterLaunchTest : public testing::TestWithParam<LaterCase> {};

TEST_P(LaterLaunchTest, DecidesWhatTheRunningCopyDoes) {
  const LaterCase& c = GetParam();
  LaterLaunch later = later_launch_action(c.args);
  EXPECT_EQ(later.action, c.action);
  EXPECT_EQ(later.link, c.link);
}

using Action = LaterLaunch::Action;
// A link outranks the background switch, and that switch outranks showing the window. An unknown
// switch, a switch in other case and an empty command line all show the main window.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaterLaunchTest,
    testing::Values(LaterCase{{"hub", "--background", "TAVIHUB:x"}, Action::finish_sign_in, "TAVIHUB:x"},
                    LaterCase{{"hub", "--background"}, Action::keep_windows, ""},
                    LaterCase{{"hub"}, Action::show_main_window, ""},
                    LaterCase{{}, Action::show_main_window, ""},
                    LaterCase{{"hub", "--other"}, Action::show_main_window, ""},
                    LaterCase{{"hub", "--Background"}, Action::show_main_window, ""}));

}  // namespace
}  // namespace tavi

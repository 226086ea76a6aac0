/*
 * Runs programs with raised rights through a fake pkexec and checks both ways of starting: one
 * waits and returns the program's exit code, the other returns while the installer may still be
 * running. The command given to fake_pkexec decides whether the program really runs or with which
 * code pkexec itself ends. The arguments it received are read back from the pkexec-args file.
 */
#include "elevation.h"

#include "posix_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A stand-in pkexec on PATH: records its arguments, then exits with its own code
// or runs the program as the real one does after a granted prompt.
class ElevatedRun : public ::testing::Test {
 protected:
  TempFolder folder;
  testing::FakePrograms fakes;
  const fs::path program = folder / "hub";

  // The arguments are recorded before the given command runs, because a command that starts with
  // exec never returns to the script.
  void fake_pkexec(const std::string& then) {
    fakes.add("pkexec", testing::record_arguments(folder / "pkexec-args") + "\n" + then);
  }
};

TEST_F(ElevatedRun, GivesTheProgramsExitCode) {
  testing::write_script(program, "exit 3");
  // exec replaces the shell with the program, so the program's exit code becomes that of pkexec;
  // "$@" passes each argument on unsplit.
  fake_pkexec("exec \"$@\"");
  auto code = system_elevated_runner().run_and_wait(program, {"--elevated", "eyJyZW1vdmUiOltdfQ"});
  ASSERT_TRUE(std::holds_alternative<int>(code)) << std::get<OsError>(code).text;
  EXPECT_EQ(std::get<int>(code), 3);
  EXPECT_EQ(testing::read_file(folder / "pkexec-args"),
            program.string() + "\n--elevated\neyJyZW1vdmUiOltdfQ\n");
}

TEST_F(ElevatedRun, AnExitCodeThatCannotBeReadCountsAsOne) {
  // With SIGCHLD ignored the system reaps the child itself: the wait for it fails.
  struct IgnoredChildSignal {
    // The destructor restores the old handler even when an ASSERT leaves the test early; otherwise
    // later tests in this process could not wait for their children.
    void (*before)(int) = std::signal(SIGCHLD, SIG_IGN);
    ~IgnoredChildSignal() { std::signal(SIGCHLD, before); }
  } ignored;
  testing::write_script(program, "exit 0");
  fake_pkexec("exec \"$@\"");
  auto code = system_elevated_runner().run_and_wait(program, {"--elevated", "x"});
  ASSERT_TRUE(std::holds_alternative<int>(code)) << std::get<OsError>(code).text;
  // The program ended with 0, so the 1 shows that an unreadable code is not taken for success.
  EXPECT_EQ(std::get<int>(code), 1);
}

TEST_F(ElevatedRun, ADismissedOrRefusedPromptIsAFailure) {
  testing::write_script(program, "exit 0");
  struct Case {
    int pkexec_code;
    std::string text;
  };
  // pkexec ends with 126 when the prompt is dismissed and with 127 when authorization is refused.
  // Both become errors (125 is ECANCELED, 13 is EACCES) and are not passed on as the program's own
  // exit code.
  for (const Case& c : {Case{126, "Operation canceled (os error 125)"},
                        Case{127, "Permission denied (os error 13)"}}) {
    fake_pkexec("exit " + std::to_string(c.pkexec_code));
    auto code = system_elevated_runner().run_and_wait(program, {"--elevated", "x"});
    auto* error = std::get_if<OsError>(&code);
    ASSERT_NE(error, nullptr) << c.pkexec_code;
    EXPECT_EQ(error->text, c.text);
  }
}

TEST_F(ElevatedRun, StartsTheInstallerWithItsArgumentsWithoutWaiting) {
  const fs::path release = folder / "release";
  // Runs until released, or until the test's folder is gone.
  testing::write_script(program, "while [ -d '" + folder.path().string() + "' ] && [ ! -e '" +
                                     release.string() + "' ]; do sleep 0.05; done; rm -f '" +
                                     release.string() + "'");
  fake_pkexec("exec \"$@\"");
  // The release file is written only further down, so a start that waited for the installer to end
  // would never return.
  ASSERT_TRUE(std::holds_alternative<Done>(start_installer_elevated(program, "/P /UPDATE /R")));
  ASSERT_TRUE(testing::wait_for_file(folder / "pkexec-args"));
  // The single argument string arrives split at its spaces, as three arguments.
  EXPECT_EQ(testing::read_file(folder / "pkexec-args"), program.string() + "\n/P\n/UPDATE\n/R\n");
  // The script deletes this file as its last step, so the loop below holds the test until the
  // script is finished with the folder.
  testing::write_file(release, "");
  while (fs::exists(release)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(ElevatedRun, TheInstallerStartFailsWhenPkexecEndsBeforeRunningIt) {
  testing::write_script(program, "exit 0");
  struct Case {
    std::string pkexec;
    std::string text;
  };
  // The first case ends only after 0.3 seconds, so a single check right after the start would miss
  // it. A code other than 126 and 127 is named in the text.
  for (const Case& c : {Case{"sleep 0.3; exit 126", "Operation canceled (os error 125)"},
                        Case{"exit 127", "Permission denied (os error 13)"},
                        Case{"exit 3", "pkexec ended with code 3"}}) {
    fake_pkexec(c.pkexec);
    auto started = start_installer_elevated(program, "/P /UPDATE /R");
    auto* error = std::get_if<OsError>(&started);
    ASSERT_NE(error, nullptr) << c.pkexec;
    EXPECT_EQ(error->text, c.text);
  }
}

TEST_F(ElevatedRun, AnInstallerThatRanAndEndedWellIsStarted) {
  testing::write_script(program, "exit 0");
  // Without exec the shell stays as the parent and ends with the program's 0. An ended pkexec is
  // thus no failure by itself; its code decides.
  fake_pkexec("sleep 0.3; \"$@\"");
  testing::expect_done(start_installer_elevated(program, "/P /UPDATE /R"));
}

}  // namespace
}  // namespace tavi::platform

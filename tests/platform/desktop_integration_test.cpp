/*
 * Registers a small script as the tavihub link handler and as a login program, then reads the
 * outcome from the files themselves and through xdg-mime, desktop-file-validate and GIO. The
 * fixture tests share the process-wide XDG data and config folders, so each begins and ends by
 * emptying them, and a test that needs earlier content writes it before it registers. The quoting
 * test stands apart from the fixture and launches real programs from generated entries. The login
 * failure test makes its change in a forked child, which sends the error back through a pipe.
 */
#include "desktop_integration.h"

#include "desktop_entry_linux.h"
#include "posix_test_support.h"

#include <algorithm>
#include <gio/gdesktopappinfo.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;

// The run's XDG data and config folders, where GLib looks (it reads them once per process),
// emptied before and after each test, and a program file to register.
class DesktopIntegration : public ::testing::Test {
 protected:
  TempFolder root;
  const fs::path data = g_get_user_data_dir();
  const fs::path config = g_get_user_config_dir();
  // Desktop-specific lists such as gnome-mimeapps.list are looked up by this variable and take
  // precedence over mimeapps.list, so it is unset to leave one list that decides the default.
  ScopedVariable desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
  const fs::path program = root / "bin" / "tavilab-hub";

  void SetUp() override {
    empty_folders();
    // The program has to exist and be executable: GIO refuses an entry whose Exec names a program
    // it cannot find.
    testing::write_script(program, "exit 0");
  }
  void TearDown() override { empty_folders(); }
  void empty_folders() const {
    // The config folder goes as a whole, so a test that needs the folder itself must create it.
    // Folders that are already missing are no error for remove_all.
    for (const fs::path& folder : {data / "applications", data / "icons", config})
      fs::remove_all(folder);
  }

  // The file name doubles as the desktop ID, the name that mimeapps.list stores and xdg-mime
  // prints.
  fs::path application_entry() const { return data / "applications/com.tavilab.hub.desktop"; }
  fs::path autostart_entry() const { return config / "autostart/com.tavilab.hub.desktop"; }
  fs::path mimeapps() const { return config / "mimeapps.list"; }
};

TEST_F(DesktopIntegration, RegistersTheLinkSchemeAsXdgMimeSeesIt) {
  testing::expect_done(register_program(program.string()));

  const std::string entry = testing::read_file(application_entry());
  // The newlines on both sides pin a complete line, so a longer value or a key that merely ends in
  // Exec does not match.
  EXPECT_NE(entry.find("\nExec=" + program.string() + " %u\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/tavihub;\n"), std::string::npos) << entry;
  // The validator prints nothing for a valid entry, and 2>&1 brings in what it writes to standard
  // error.
  EXPECT_EQ(
      testing::run_command("desktop-file-validate '" + application_entry().string() + "' 2>&1"),
      "");
  EXPECT_EQ(testing::run_command("xdg-mime query default x-scheme-handler/tavihub"),
            "com.tavilab.hub.desktop\n");
}

// The PNG's own width and height, from its header chunk.
std::pair<int, int> png_size(const std::string& png) {
  // Reads four bytes, most significant first: 00 00 01 00 gives 256. The cast keeps bytes from
  // 0x80 up from turning negative, and a file that is too short ends the loop early instead of
  // reading past its end.
  auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4 && i < png.size(); ++i)
      value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
  };
  // Eight signature bytes, a four-byte chunk length and the four-byte chunk type come first, which
  // puts the width at 16 and the height at 20.
  return {number(16), number(20)};
}

TEST_F(DesktopIntegration, InstallsTheIconGroupIntoTheUsersIconTheme) {
  testing::expect_done(register_program(program.string()));

  const std::string entry = testing::read_file(application_entry());
  EXPECT_NE(entry.find("\nIcon=com.tavilab.hub\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nComment=Tavilab Hub for Windows\n"), std::string::npos) << entry;
  std::vector<int> sizes;
  for (const auto& folder : fs::directory_iterator(data / "icons/hicolor")) {
    // stoi stops at the x, so "48x48" gives 48. Building the name again from that number then
    // catches a folder such as "48x32".
    const int size = std::stoi(folder.path().filename().string());
    EXPECT_EQ(folder.path().filename(), std::to_string(size) + "x" + std::to_string(size));
    const std::string png = testing::read_file(folder.path() / "apps/com.tavilab.hub.png");
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << folder.path();
    EXPECT_EQ(png_size(png), std::pair(size, size)) << folder.path();
    sizes.push_back(size);
  }
  // A directory iterator promises no order, so the sizes are sorted before they are compared.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST_F(DesktopIntegration, IconsThatCannotBeInstalledLeaveTheLinkRegistered) {
  // A plain file in this place makes creating any folder below it fail with ENOTDIR.
  testing::write_file(data / "icons", "a file where the icon themes would be");
  const OsStatus status = register_program(program.string());
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  EXPECT_EQ(std::get<OsError>(status).code, ENOTDIR);
  // Registration reports the icon error, yet the entry and the default are in place: an error from
  // it does not mean that nothing changed.
  EXPECT_TRUE(fs::exists(application_entry()));
  EXPECT_EQ(testing::run_command("xdg-mime query default x-scheme-handler/tavihub"),
            "com.tavilab.hub.desktop\n");
}

TEST_F(DesktopIntegration, TakesOverTheLinkSchemeAndKeepsOtherAssociations) {
  testing::write_file(
      mimeapps(),
      "[Added Associations]\ntext/plain=editor.desktop;\n\n"
      "[Default Applications]\nx-scheme-handler/tavihub=old.desktop\n"
      "text/html=browser.desktop\n\n[Removed Associations]\nimage/png=viewer.desktop\n");
  testing::expect_done(register_program(program.string()));
  // The old default is replaced on its own line, while the added association goes to the end of
  // its group. The other keys, the removed associations and the order of the groups stay the same.
  EXPECT_EQ(testing::read_file(mimeapps()),
            "[Added Associations]\ntext/plain=editor.desktop;\n"
            "x-scheme-handler/tavihub=com.tavilab.hub.desktop;\n\n"
            "[Default Applications]\nx-scheme-handler/tavihub=com.tavilab.hub.desktop\n"
            "text/html=browser.desktop\n\n[Removed Associations]\nimage/png=viewer.desktop\n");
}

TEST_F(DesktopIntegration, AddsTheDefaultWhereTheFileHasNone) {
  struct Case {
    std::string before, after;
  };
  // Added associations form a list, whose items end in a semicolon; the default is written as a
  // single name without one.
  const std::string added = "x-scheme-handler/tavihub=com.tavilab.hub.desktop;\n";
  const std::string made_default = "x-scheme-handler/tavihub=com.tavilab.hub.desktop\n";
  // An empty file gets both groups, the defaults first. A file with one of the groups gets its key
  // at the end of that group and the missing group at the end of the file. In the last case the
  // key lands before the blank line that precedes [Other], not after it.
  for (const Case& c : std::initializer_list<Case>{
           {"", "[Default Applications]\n" + made_default + "\n[Added Associations]\n" + added},
           {"[Added Associations]\na/b=x.desktop;\n",
            "[Added Associations]\na/b=x.desktop;\n" + added + "\n[Default Applications]\n" +
                made_default},
           {"[Default Applications]\na/b=x.desktop\n\n[Other]\n",
            "[Default Applications]\na/b=x.desktop\n" + made_default +
                "\n[Other]\n\n[Added Associations]\n" + added},
       }) {
    testing::write_file(mimeapps(), c.before);
    testing::expect_done(register_program(program.string()));
    EXPECT_EQ(testing::read_file(mimeapps()), c.after) << c.before;
  }
}

// GIO would start afresh from a file it cannot read; that file stays as it was.
TEST_F(DesktopIntegration, LeavesAMimeappsListItCannotReadAsItWas) {
  // The last line has no equals sign, so the whole file fails to parse, although the lines before
  // it are well formed.
  const std::string text = "[Default Applications]\ntext/html=browser.desktop\nnot a key\n";
  testing::write_file(mimeapps(), text);
  const OsStatus status = register_program(program.string());
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  EXPECT_EQ(std::get<OsError>(status).text,
            "Key file contains line \u201cnot a key\u201d which is not a key-value pair, group, "
            "or comment (os error 1)");
  EXPECT_EQ(testing::read_file(mimeapps()), text);
}

TEST_F(DesktopIntegration, AProgramThatIsNotThereIsNotMadeTheLinkHandler) {
  // The folder "gone" is never created, so the path names no program.
  const OsStatus status = register_program((root / "gone" / "tavilab-hub").string());
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  EXPECT_EQ(std::get<OsError>(status).text,
            "GIO finds no program to start in " + application_entry().string());
  // The list was removed in SetUp, so its absence shows that registration stopped before it wrote
  // any association.
  EXPECT_FALSE(fs::exists(mimeapps()));
}

// The quoted form, and GIO starting the very program from the entry.
TEST(ExecArgument, QuotesOnlyWhatTheDesktopEntryRulesNeed) {
  struct Case {
    std::string name, exec_in_opt;
  };
  TempFolder folder;
  // A space or another reserved character puts the whole argument in quotes. Within them only the
  // double quote, dollar sign, backquote and backslash take a backslash, so the name with
  // it's;&|<> is quoted but otherwise unchanged.
  for (const Case& c : std::initializer_list<Case>{
           {"tavilab/hub", "/opt/tavilab/hub"},
           {"my hub/hub", "\"/opt/my hub/hub\""},
           {"say \"hi\"/hub", "\"/opt/say \\\"hi\\\"/hub\""},
           {"$HOME/`id`/hub", "\"/opt/\\$HOME/\\`id\\`/hub\""},
           {"back\\slash/hub", "\"/opt/back\\\\slash/hub\""},
           {"it's;&|<>/hub", "\"/opt/it's;&|<>/hub\""},
       }) {
    EXPECT_EQ(exec_argument("/opt/" + c.name), c.exec_in_opt);
    // The names are taken literally as folders on disk. If any step expanded $HOME or ran `id`,
    // GIO would look for a different path and the launch would fail.
    const fs::path program = folder / c.name;
    const fs::path record = folder / "started";
    testing::write_script(program, testing::record_arguments(record));
    // Key files have string escapes of their own beneath the Exec quoting. Parsing this text back
    // undoes both layers, so an error in either one shows up.
    const std::string text =
        desktop_entry_text({{"Type", "Application"},
                            {"Name", "Hub"},
                            {"Exec", exec_argument(program.string()) + " %u"}});
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(
        g_key_file_load_from_data(file, text.c_str(), text.size(), G_KEY_FILE_NONE, nullptr));
    // This gives null when the Exec line cannot be parsed or its program is not found, so a
    // wrongly quoted path already stops here.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_keyfile(file);
    g_key_file_free(file);
    ASSERT_NE(info, nullptr) << text;
    // The %20 must reach the program undecoded. The list only borrows the literal, so freeing its
    // nodes is enough.
    GList* uris = g_list_append(nullptr, const_cast<char*>("tavihub://done?code=1&x=%20"));
    EXPECT_TRUE(g_app_info_launch_uris(G_APP_INFO(info), uris, nullptr, nullptr)) << text;
    g_list_free(uris);
    g_object_unref(info);
    // The launch returns without waiting for the program. The record is written in one step, so
    // once it exists it can be read.
    ASSERT_TRUE(testing::wait_for_file(record)) << text;
    EXPECT_EQ(testing::read_file(record), "tavihub://done?code=1&x=%20\n") << text;
    // Without this the next round would find the old record and not wait for its own program.
    fs::remove(record);
  }
  // A percent sign starts a field code such as %u, so it is doubled, but it needs no quotes.
  EXPECT_EQ(exec_argument("/opt/100%/hub"), "/opt/100%%/hub");
  // An empty argument has to be written as a pair of quotes, or it would vanish from the command
  // line.
  EXPECT_EQ(exec_argument(""), "\"\"");
}

TEST_F(DesktopIntegration, OpenAtLoginTurnsOnAndOff) {
  EXPECT_FALSE(open_at_login_enabled());
  // Turning it off when there is no entry succeeds and changes nothing.
  testing::expect_done(set_open_at_login(false, program.string()));

  testing::expect_done(set_open_at_login(true, program.string()));
  EXPECT_TRUE(open_at_login_enabled());
  const std::string entry = testing::read_file(autostart_entry());
  EXPECT_NE(entry.find("\nExec=" + program.string() + " --background\n"), std::string::npos)
      << entry;
  EXPECT_EQ(testing::run_command("desktop-file-validate '" + autostart_entry().string() + "' 2>&1"),
            "");

  testing::expect_done(set_open_at_login(false, program.string()));
  EXPECT_FALSE(open_at_login_enabled());
  EXPECT_FALSE(fs::exists(autostart_entry()));
}

TEST_F(DesktopIntegration, AHiddenAutostartEntryCountsAsOff) {
  // Hidden=true tells the desktop to treat the entry as deleted, so the file's existence alone
  // does not mean on. Turning it on must also get past such an entry.
  testing::write_file(autostart_entry(),
                      "[Desktop Entry]\nType=Application\nName=Hub\nExec=hub\nHidden=true\n");
  EXPECT_FALSE(open_at_login_enabled());
  testing::expect_done(set_open_at_login(true, program.string()));
  EXPECT_TRUE(open_at_login_enabled());
}

// The change runs in a child process; as root (where file modes refuse nothing) that
// child becomes the user nobody first, so the read-only folder really refuses it.
OsError open_at_login_failure_in_read_only_folder(const fs::path& config) {
  // The user nobody needs the execute bit on the parent to reach the config folder at all. The add
  // option leaves the parent's other bits alone.
  fs::permissions(config.parent_path(), fs::perms::others_exec, fs::perm_options::add);
  // Everyone may list and enter the folder, but no one may write to it, not even its owner.
  fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    constexpr uid_t nobody = 65534;
    // The order matters: after setuid the process has lost the right to change its groups. The
    // change cannot be undone either, which is why it happens in a child and not in the test
    // process.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
      // _exit skips the exit handlers and buffered output that the child copied from the test
      // process. The codes tell the failures apart: 2 for the change of user, 3 for an incomplete
      // report.
      _exit(2);
    }
    OsStatus status = set_open_at_login(true, "/opt/tavilab/hub");
    auto* error = std::get_if<OsError>(&status);
    // The report is the code, a newline and the text, such as 13 and then "Permission denied (os
    // error 13)". It stays empty if the change succeeds.
    const std::string report = error ? std::to_string(error->code) + "\n" + error->text : "";
    _exit(write(pipe_ends[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 3);
  }
  // While the parent holds a write end open, the read loop below never sees the end of the pipe
  // and would hang.
  close(pipe_ends[1]);
  std::string report;
  char buffer[256];
  // The pipe is drained before the wait, because a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // Only the first newline separates, so the text may contain more of them. No newline means that
  // no error was reported.
  const auto line_end = report.find('\n');
  if (line_end == std::string::npos) return {};
  return {std::stoi(report.substr(0, line_end)), report.substr(line_end + 1)};
}

TEST_F(DesktopIntegration, ARefusedChangeGivesTheSystemsText) {
  // SetUp removed this folder, and setting permissions on a missing path throws.
  fs::create_directories(config);
  const OsError error = open_at_login_failure_in_read_only_folder(config);
  EXPECT_EQ(error.code, EACCES);
  EXPECT_EQ(error.text, "Permission denied (os error 13)");
}

}  // namespace
}  // namespace tavi::platform

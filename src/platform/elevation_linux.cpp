#include "elevation.h"

#include "spawn_linux.h"

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>

namespace tavi::platform {
namespace {

// pkexec's own exit codes: the prompt was dismissed, or the user is not authorised.
constexpr int pkexec_dismissed = 126;
constexpr int pkexec_not_authorised = 127;
// An exit code that cannot be read counts as a failed job, as on Windows.
constexpr int unreadable_exit_code = 1;

OsResult<pid_t> start_with_pkexec(const std::filesystem::path& program,
                                  std::vector<std::string> args) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(program, error);
  if (error) return os_error(error.value());
  args.insert(args.begin(), {"pkexec", absolute.string()});
  return spawn_program(args);
}

// A prompt the user dismissed or refused becomes an error; any other code is the program's.
OsResult<int> pkexec_outcome(OsResult<int> code) {
  if (const int* value = std::get_if<int>(&code)) {
    if (*value == pkexec_dismissed) return os_error(ECANCELED);
    if (*value == pkexec_not_authorised) return os_error(EACCES);
  }
  return code;
}

class PkexecRunner final : public ElevatedRunner {
 public:
  OsResult<int> run_and_wait(const std::filesystem::path& program,
                             const std::vector<std::string>& args) override {
    auto pid = start_with_pkexec(program, args);
    if (auto* error = std::get_if<OsError>(&pid)) return *error;
    OsResult<int> code = wait_for_exit(std::get<pid_t>(pid));
    if (std::holds_alternative<OsError>(code)) return unreadable_exit_code;
    return pkexec_outcome(code);
  }
};

// Watches pkexec until it has become the installer (pkexec runs a granted program in
// its own process) or has ended: an installer that already ended well ran too.
OsStatus watch_until_installer_runs(pid_t pid, const std::filesystem::path& installer) {
  constexpr auto watch_step = std::chrono::milliseconds(50);
  for (;;) {
    auto ended = exit_code_if_ended(pid);
    if (auto* error = std::get_if<OsError>(&ended)) return *error;
    if (const auto& code = std::get<std::optional<int>>(ended)) {
      auto outcome = pkexec_outcome(*code);
      if (auto* error = std::get_if<OsError>(&outcome)) return *error;
      if (*code == 0) return Done{};
      return OsError{ENOEXEC, "pkexec ended with code " + std::to_string(*code)};
    }
    if (runs_file_named(pid, installer)) {
      reap_when_done(pid);
      return Done{};
    }
    std::this_thread::sleep_for(watch_step);
  }
}

}  // namespace

ElevatedRunner& system_elevated_runner() {
  static PkexecRunner runner;
  return runner;
}

// The arguments come as one command-line text, as Windows takes them; here they are
// split at white space.
OsStatus start_installer_elevated(const std::filesystem::path& installer,
                                  const std::string& arguments) {
  std::vector<std::string> args;
  std::istringstream words(arguments);
  for (std::string word; words >> word;) args.push_back(word);
  auto pid = start_with_pkexec(installer, std::move(args));
  if (auto* error = std::get_if<OsError>(&pid)) return *error;
  return watch_until_installer_runs(std::get<pid_t>(pid), installer);
}

}  // namespace tavi::platform

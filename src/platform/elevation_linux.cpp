#include "elevation.h"

#include "spawn_linux.h"

#include <cerrno>
#include <sstream>

namespace tavi::platform {
namespace {

// pkexec's own exit codes: the prompt was dismissed, or the user is not authorised.
constexpr int pkexec_dismissed = 126;
constexpr int pkexec_not_authorised = 127;

OsResult<pid_t> start_with_pkexec(const std::filesystem::path& program,
                                  std::vector<std::string> args) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(program, error);
  if (error) return os_error(error.value());
  args.insert(args.begin(), {"pkexec", absolute.string()});
  return spawn_program(args);
}

class PkexecRunner final : public ElevatedRunner {
 public:
  OsResult<int> run_and_wait(const std::filesystem::path& program,
                             const std::vector<std::string>& args) override {
    auto pid = start_with_pkexec(program, args);
    if (auto* error = std::get_if<OsError>(&pid)) return *error;
    auto code = wait_for_exit(std::get<pid_t>(pid));
    if (auto* error = std::get_if<OsError>(&code)) return *error;
    switch (std::get<int>(code)) {
      case pkexec_dismissed:
        return os_error(ECANCELED);
      case pkexec_not_authorised:
        return os_error(EACCES);
      default:
        return code;
    }
  }
};

}  // namespace

ElevatedRunner& system_elevated_runner() {
  static PkexecRunner runner;
  return runner;
}

// The arguments come as one command-line text, as Windows takes them; here they are
// split at white space. pkexec is not waited for, so a dismissed prompt goes unseen.
OsStatus start_installer_elevated(const std::filesystem::path& installer,
                                  const std::string& arguments) {
  std::vector<std::string> args;
  std::istringstream words(arguments);
  for (std::string word; words >> word;) args.push_back(word);
  auto pid = start_with_pkexec(installer, std::move(args));
  if (auto* error = std::get_if<OsError>(&pid)) return *error;
  reap_when_done(std::get<pid_t>(pid));
  return Done{};
}

}  // namespace tavi::platform

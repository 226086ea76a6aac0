#pragma once

#include "os_error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavi::platform {

// Runs a program with the administrator's rights ("runas" / pkexec).
class ElevatedRunner {
public:
  virtual ~ElevatedRunner() = default;
  // Starts the program elevated, waits for it to end and gives its exit code (1 when
  // that cannot be read). A prompt the user dismissed or refused, or a start that
  // failed, is an OsError.
  virtual OsResult<int> run_and_wait(const std::filesystem::path& program,
                                     const std::vector<std::string>& args) = 0;
};

ElevatedRunner& system_elevated_runner();

// Starts the hub's installer elevated with its arguments and returns once it runs,
// without waiting for it to end. A prompt the user dismissed or refused, or a start
// that failed, is an OsError.
OsStatus start_installer_elevated(const std::filesystem::path& installer,
                                  const std::string& arguments);

}  // namespace tavi::platform

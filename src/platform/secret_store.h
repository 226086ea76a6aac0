#pragma once

#include "os_error.h"

#include <optional>
#include <string>

namespace tavi::platform {

// One generic credential per (service, user): the Windows Credential Manager, or
// the Secret Service on Linux. Never a file in the clear.
class SecretStore {
public:
  virtual ~SecretStore() = default;
  // Nothing when no credential is stored (or, on Windows, its secret is not UTF-16).
  virtual OsResult<std::optional<std::string>> read(const std::string& service,
                                                    const std::string& user) = 0;
  virtual OsStatus write(const std::string& service, const std::string& user,
                         const std::string& secret) = 0;
  // Deleting a credential that is not there succeeds.
  virtual OsStatus remove(const std::string& service, const std::string& user) = 0;
};

SecretStore& system_secret_store();

}  // namespace tavi::platform

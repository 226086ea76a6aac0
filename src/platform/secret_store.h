#pragma once

#include "os_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavi::platform {

// One generic credential per (service, user): the Windows Credential Manager, or
// the Secret Service on Linux. Never a file in the clear.
class SecretStore {
public:
  virtual ~SecretStore() = default;
  // Nothing when no credential is stored or its secret is not a storable secret (on
  // Windows: not UTF-16).
  virtual OsResult<std::optional<std::string>> read(const std::string& service,
                                                    const std::string& user) = 0;
  virtual OsStatus write(const std::string& service, const std::string& user,
                         const std::string& secret) = 0;
  // Deleting a credential that is not there succeeds.
  virtual OsStatus remove(const std::string& service, const std::string& user) = 0;
};

SecretStore& system_secret_store();

// The most secret the Credential Manager holds (CRED_MAX_CREDENTIAL_BLOB_SIZE of the
// Windows SDK; mingw-w64's header still has the old 512): 1,280 UTF-16 units.
inline constexpr std::size_t max_secret_bytes = 5 * 512;

// Whether stored bytes are a secret the hub takes: valid UTF-8 text that the Credential
// Manager could hold, at most max_secret_bytes as UTF-16.
bool is_storable_secret(std::string_view bytes);

}  // namespace tavi::platform

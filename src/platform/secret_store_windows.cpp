/*
 * Keeps secrets in the Windows Credential Manager, converting between the caller's UTF-8 and the
 * stored UTF-16. All three operations build the target name with the same helper, so a credential
 * is found again only while that format stays unchanged. A missing credential is an ordinary
 * outcome for reading and removing, while other system failures are returned as errors.
 */
#include "secret_store.h"

#include "base/identity.h"
#include "wide_text_windows.h"

#include <windows.h>
#include <wincred.h>

#include <cstring>

namespace tavi::platform {
namespace {

// The credential of (service, user) is named "user.service".
std::wstring target_name(const std::string& service, const std::string& user) {
  return to_wide(user + "." + service);
}

// The Credential Manager: one generic credential per target, the secret as UTF-16LE.
class CredentialManagerStore final : public SecretStore {
 public:
  OsResult<std::optional<std::string>> read(const std::string& service,
                                            const std::string& user) override {
    CREDENTIALW* credential = nullptr;
    if (!CredReadW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
      if (GetLastError() == ERROR_NOT_FOUND) return std::optional<std::string>();
      return last_os_error();
    }
    std::optional<std::string> secret;
    // An odd byte count cannot be whole UTF-16 units, so a blob of 7 bytes reads as nothing, while
    // one of 10 bytes becomes 5 units.
    if (credential->CredentialBlobSize % sizeof(wchar_t) == 0) {
      std::wstring wide(credential->CredentialBlobSize / sizeof(wchar_t), L'\0');
      std::memcpy(wide.data(), credential->CredentialBlob, credential->CredentialBlobSize);
      // The strict conversion gives nothing for an unpaired surrogate, so a damaged secret is not
      // handed out with replacement characters.
      secret = to_utf8_strict(wide);
    }
    // CredReadW allocated the credential, so it is freed here on both paths, after the blob has
    // been copied out.
    CredFree(credential);
    return secret;
  }

  OsStatus write(const std::string& service, const std::string& user,
                 const std::string& secret) override {
    std::wstring target = target_name(service, user);
    std::wstring user_name = to_wide(user);
    std::wstring comment = to_wide(identity::product_name);
    std::wstring blob = to_wide(secret);
    const std::size_t blob_bytes = blob.size() * sizeof(wchar_t);
    // The limit counts UTF-16 bytes, not UTF-8 ones: 1,280 ASCII characters make 2,560 bytes and
    // pass, 1,281 make 2,562 and are refused.
    if (blob_bytes > max_secret_bytes) return os_error(ERROR_INVALID_PARAMETER);

    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    // The structure only borrows these buffers, so the strings must outlive the CredWriteW call.
    credential.TargetName = target.data();
    credential.Comment = comment.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob_bytes);
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    credential.UserName = user_name.data();
    if (!CredWriteW(&credential, 0)) return last_os_error();
    return Done{};
  }

  OsStatus remove(const std::string& service, const std::string& user) override {
    if (!CredDeleteW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0) &&
        GetLastError() != ERROR_NOT_FOUND) {
      return last_os_error();
    }
    return Done{};
  }
};

}  // namespace

SecretStore& system_secret_store() {
  static CredentialManagerStore store;
  return store;
}

}  // namespace tavi::platform

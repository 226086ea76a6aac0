/*
 * Checks the secret store against the Windows Credential Manager itself. The tests write through
 * the store and look at the raw credential, or plant a raw one and read it through the store. They
 * share one credential of the real name on the machine, so the fixture deletes it around each
 * test, and the tests must not run at the same time.
 */
#include "secret_store.h"
#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <wincred.h>

#include <cstring>

namespace tavi::platform {
namespace {

const std::string service = "com.tavilab.hub";
const std::string user = "session";
constexpr const wchar_t* target = L"session.com.tavilab.hub";

// An error is recorded as a failure before it turns into nullopt, so a test expecting nullopt
// cannot pass because of one.
std::optional<std::string> read_back() {
  auto read = system_secret_store().read(service, user);
  if (auto* error = std::get_if<OsError>(&read)) ADD_FAILURE() << error->text;
  return std::holds_alternative<OsError>(read) ? std::nullopt : std::get<0>(read);
}

// A credential of the hub's name as another program may have written it.
void write_blob(const void* blob, DWORD bytes) {
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t*>(target);
  credential.CredentialBlobSize = bytes;
  credential.CredentialBlob = static_cast<BYTE*>(const_cast<void*>(blob));
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();
}

class Credential : public ::testing::Test {
 protected:
  // The result is ignored because there is usually nothing to delete.
  void SetUp() override { CredDeleteW(target, CRED_TYPE_GENERIC, 0); }
  void TearDown() override { CredDeleteW(target, CRED_TYPE_GENERIC, 0); }
};

TEST_F(Credential, IsOneGenericEnterpriseCredentialWithAUtf16Secret) {
  EXPECT_EQ(read_back(), std::nullopt);
  testing::expect_done(system_secret_store().write(service, user, "first"));
  // The second write has to replace the first without an error.
  testing::expect_done(system_secret_store().write(service, user, "tøken ’"));

  CREDENTIALW* stored = nullptr;
  ASSERT_TRUE(CredReadW(target, CRED_TYPE_GENERIC, 0, &stored)) << GetLastError();
  EXPECT_EQ(stored->Type, DWORD(CRED_TYPE_GENERIC));
  EXPECT_EQ(stored->Persist, DWORD(CRED_PERSIST_ENTERPRISE));
  EXPECT_STREQ(stored->UserName, L"session");
  EXPECT_EQ(stored->AttributeCount, DWORD(0));
  const std::wstring secret = L"t\u00f8ken \u2019";
  // The seven UTF-16 units take 14 bytes; no terminating null is stored.
  ASSERT_EQ(stored->CredentialBlobSize, secret.size() * 2);
  EXPECT_EQ(std::memcmp(stored->CredentialBlob, secret.data(), secret.size() * 2), 0);
  CredFree(stored);

  EXPECT_EQ(read_back(), "tøken ’");
  testing::expect_done(system_secret_store().remove(service, user));
  EXPECT_EQ(read_back(), std::nullopt);
  // Removing a secret that is already gone counts as done.
  testing::expect_done(system_secret_store().remove(service, user));
}

TEST_F(Credential, ASecretThatIsNotUtf16ReadsAsNothing) {
  // Three bytes cannot be a whole number of two-byte units.
  const char odd[] = {'a', 0, 'b'};
  write_blob(odd, sizeof odd);
  EXPECT_EQ(read_back(), std::nullopt);

  // 0xD800 must be followed by a low surrogate, and "b" is not one.
  const wchar_t lone_surrogate[] = {L'a', 0xD800, L'b'};
  write_blob(lone_surrogate, sizeof lone_surrogate);
  EXPECT_EQ(read_back(), std::nullopt);
}

// 1280 units are 2560 bytes, the most a generic credential holds. One more is refused, and the
// secret stored before stays.
TEST_F(Credential, HoldsAtMost1280Utf16Units) {
  testing::expect_done(system_secret_store().write(service, user, std::string(1280, 'x')));
  EXPECT_EQ(read_back(), std::string(1280, 'x'));
  auto status = system_secret_store().write(service, user, std::string(1281, 'x'));
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  EXPECT_EQ(std::get<OsError>(status).code, ERROR_INVALID_PARAMETER);
  EXPECT_EQ(read_back(), std::string(1280, 'x'));
}

}  // namespace
}  // namespace tavi::platform

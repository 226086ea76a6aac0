/*
 * Takes a credential through its whole life in the system's secret store: absent, written,
 * replaced, removed. Values are read back through the store itself and once through the
 * secret-tool program, which shows that other clients find them too. Each test that writes also
 * removes what it wrote, because the keyring outlives the process.
 */
#include "secret_store.h"

#include "posix_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace tavi::platform {
namespace {

const std::string service = "com.tavilab.hub";

// Tests share the session's keyring, so each process keeps to a user of its own.
std::string test_user() { return "session-test-" + std::to_string(getpid()); }

// Nothing stored is a successful read holding nullopt. A failed read is reported with its text
// first; std::get then throws, as the variant holds the error.
std::optional<std::string> read_back(const std::string& user) {
  auto read = system_secret_store().read(service, user);
  if (auto* error = std::get_if<OsError>(&read)) ADD_FAILURE() << error->text;
  return std::get<std::optional<std::string>>(read);
}

// What another client of the Secret Service finds under the same attributes.
std::string secret_tool_lookup(const std::string& user) {
  return testing::run_command("secret-tool lookup service " + service + " user " + user);
}

TEST(SecretStore, WritesReplacesAndDeletesOneCredential) {
  SecretStore& store = system_secret_store();
  const std::string user = test_user();
  EXPECT_EQ(read_back(user), std::nullopt);

  testing::expect_done(store.write(service, user, "first-token"));
  EXPECT_EQ(read_back(user), "first-token");

  testing::expect_done(store.write(service, user, "second token, ünïcode ’"));
  EXPECT_EQ(read_back(user), "second token, ünïcode ’");
  // The comparison is exact, so even an added line break in the output would fail it.
  EXPECT_EQ(secret_tool_lookup(user), "second token, ünïcode ’");

  testing::expect_done(store.remove(service, user));
  EXPECT_EQ(read_back(user), std::nullopt);
}

TEST(SecretStore, DeletingWhatIsNotThereSucceeds) {
  testing::expect_done(system_secret_store().remove(service, test_user()));
}

TEST(SecretStore, UsersAreSeparate) {
  SecretStore& store = system_secret_store();
  const std::string user = test_user();
  // The other name begins with the first one, so matching users by prefix would mix the two up.
  const std::string other = user + "-other";
  testing::expect_done(store.write(service, user, "mine"));
  testing::expect_done(store.write(service, other, "theirs"));
  EXPECT_EQ(read_back(user), "mine");
  testing::expect_done(store.remove(service, other));
  EXPECT_EQ(read_back(user), "mine");
  testing::expect_done(store.remove(service, user));
}

}  // namespace
}  // namespace tavi::platform

/*
 * Writes, reads and removes credentials in the session's real keyring and compares the result with
 * what the secret-tool program finds. The keyring outlives the process, so each test removes what
 * it wrote; a later read that expects no credential relies on this. Reading treats stored text
 * that breaks the size or encoding rule as absent, not as an error.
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

// An empty optional means that there is no credential. On an error the text is recorded first,
// because std::get then throws and its own message would not give the cause.
std::optional<std::string> read_back(const std::string& user) {
  auto read = system_secret_store().read(service, user);
  if (auto* error = std::get_if<OsError>(&read)) ADD_FAILURE() << error->text;
  return std::get<std::optional<std::string>>(read);
}

// What another client of the Secret Service finds under the same attributes.
std::string secret_tool_lookup(const std::string& user) {
  // secret-tool adds a newline only when it writes to a terminal, so the output can be compared
  // with the secret directly.
  return testing::run_command("secret-tool lookup service " + service + " user " + user);
}

TEST(SecretStore, WritesReplacesAndDeletesOneCredential) {
  SecretStore& store = system_secret_store();
  const std::string user = test_user();
  EXPECT_EQ(read_back(user), std::nullopt);

  testing::expect_done(store.write(service, user, "first-token"));
  EXPECT_EQ(read_back(user), "first-token");

  // A second write under the same service and user replaces the first; the accented letters and
  // the curly quote must come back byte for byte.
  testing::expect_done(store.write(service, user, "second token, ünïcode ’"));
  EXPECT_EQ(read_back(user), "second token, ünïcode ’");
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
  // One name is the beginning of the other, so a lookup that matched only a prefix would mix the
  // two up.
  const std::string other = user + "-other";
  testing::expect_done(store.write(service, user, "mine"));
  testing::expect_done(store.write(service, other, "theirs"));
  EXPECT_EQ(read_back(user), "mine");
  testing::expect_done(store.remove(service, other));
  EXPECT_EQ(read_back(user), "mine");
  testing::expect_done(store.remove(service, user));
}

// What another program stored counts only when it is text the Credential Manager could
// hold: valid UTF-8 of at most 2,560 bytes as UTF-16 (1,280 units).
TEST(SecretStore, ReadsOnlyStorableText) {
  auto repeated = [](const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // The limit counts UTF-16 units, not UTF-8 bytes: 1,280 two-byte characters take 2,560 bytes but
  // only 1,280 units and are accepted. An emoji takes two units, so 640 of them fit exactly and
  // 641 make 1,282. ED A0 80 would decode to U+D800, a surrogate, which valid UTF-8 may not
  // contain.
  struct Case {
    const char* what;
    std::string stored;
    bool taken;
  } cases[] = {
      {"not UTF-8", "token\xFF", false},
      {"a cut-off sequence", "token\xC3", false},
      {"an encoded surrogate", "\xED\xA0\x80", false},
      {"1,280 ASCII characters", std::string(1280, 'a'), true},
      {"1,281 ASCII characters", std::string(1281, 'a'), false},
      {"1,280 two-byte characters", repeated("\xC3\xA9", 1280), true},
      {"640 characters outside the first plane", repeated(emoji, 640), true},
      {"641 characters outside the first plane", repeated(emoji, 641), false},
  };
  SecretStore& store = system_secret_store();
  const std::string user = test_user();
  for (const auto& [what, stored, taken] : cases) {
    // The write succeeds even for text that a read will not return. Each round replaces the
    // credential of the last, so one removal at the end is enough.
    testing::expect_done(store.write(service, user, stored));
    EXPECT_EQ(read_back(user), taken ? std::optional<std::string>(stored) : std::nullopt) << what;
  }
  testing::expect_done(store.remove(service, user));
}

}  // namespace
}  // namespace tavi::platform

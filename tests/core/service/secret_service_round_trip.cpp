// The session token through the real Secret Service, as two runs of the hub see it. Runs in
// a session bus and keyring of its own (see CMakeLists.txt), since the credential's name
// is fixed and other tests may use it at the same time.
#include "secret_store.h"
#include "service/session_token_store.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

TEST(SecretServiceTokens, SurviveTheRunAndAreForgotten) {
  platform::SecretStore& store = platform::system_secret_store();
  SessionTokenStore first_run(store);
  EXPECT_EQ(first_run.load(), std::nullopt);
  first_run.save("tok\xC3\xA9n-\xE2\x80\x99");

  SessionTokenStore second_run(store);
  EXPECT_EQ(second_run.load(), "tok\xC3\xA9n-\xE2\x80\x99");
  second_run.save(std::nullopt);

  SessionTokenStore third_run(store);
  EXPECT_EQ(third_run.load(), std::nullopt);
  third_run.save(std::nullopt);  // forgetting twice is no error
}

}  // namespace
}  // namespace tavi

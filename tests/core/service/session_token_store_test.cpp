/*
 * Checks how SessionTokenStore keeps its in-memory state and the secret store behind it in step,
 * using a FakeSecretStore that counts reads and can be told to fail. The first load() or save()
 * settles the state for the life of the object, and later loads answer from memory. A new
 * SessionTokenStore is therefore needed to see what the store holds by then.
 */
#include "local_service.h"
#include "service/session_token_store.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavi::testing {
namespace {

// The key under which the token is filed; tests that seed or inspect the fake store need exactly
// this name.
const std::string credential = "session.com.tavilab.hub";

TEST(SessionTokenStore, NothingStoredIsReadOnce) {
  FakeSecretStore store;
  SessionTokenStore tokens(store);
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_EQ(tokens.load(), std::nullopt);
  // Finding nothing is remembered like a token is, so the second load does not ask again.
  EXPECT_EQ(store.reads, 1);
}

TEST(SessionTokenStore, StoredTokenIsCachedForTheRun) {
  FakeSecretStore store;
  store.secrets[credential] = "from-last-run";
  SessionTokenStore tokens(store);
  EXPECT_EQ(tokens.load(), "from-last-run");
  store.secrets.clear();  // removed from the store while the hub runs
  EXPECT_EQ(tokens.load(), "from-last-run");
  EXPECT_EQ(store.reads, 1);
}

TEST(SessionTokenStore, FailedReadIsSignedOutAndNotRetried) {
  FakeSecretStore store;
  store.fail_reads = true;
  SessionTokenStore tokens(store);
  EXPECT_EQ(tokens.load(), std::nullopt);
  store.fail_reads = false;
  store.secrets[credential] = "late";
  // The failed read has already settled the state as signed out, so a token that appears later is
  // not picked up by this object.
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_EQ(store.reads, 1);
}

TEST(SessionTokenStore, SaveWritesThroughAndForgets) {
  FakeSecretStore store;
  SessionTokenStore tokens(store);
  tokens.save("fresh");
  EXPECT_EQ(store.secrets[credential], "fresh");
  EXPECT_EQ(tokens.load(), "fresh");
  EXPECT_EQ(store.reads, 0);  // saving settles the state: no read needed
  tokens.save(std::nullopt);
  EXPECT_TRUE(store.secrets.empty());
  EXPECT_EQ(tokens.load(), std::nullopt);
  tokens.save(std::nullopt);  // forgetting with nothing stored is no error
  EXPECT_EQ(tokens.load(), std::nullopt);
}

TEST(SessionTokenStore, RefusedWriteLeavesTheMemoryStateStanding) {
  FakeSecretStore store;
  store.secrets[credential] = "old";
  store.fail_writes = true;
  SessionTokenStore tokens(store);
  tokens.save(std::string(2000, 'x'));
  // The write was refused, so this token can only come from memory.
  EXPECT_EQ(tokens.load(), std::string(2000, 'x'));
  tokens.save(std::nullopt);
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_EQ(store.secrets[credential], "old");  // the next run sees what the store holds
}

TEST(SessionTokenStore, ConcurrentFirstLoadsReadOnce) {
  FakeSecretStore store;
  store.secrets[credential] = "shared";
  SessionTokenStore tokens(store);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { EXPECT_EQ(tokens.load(), "shared"); });
  // The count is read only after the joins, when no thread can still be loading.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(store.reads, 1);
}

}  // namespace
}  // namespace tavi::testing

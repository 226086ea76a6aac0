#pragma once

#include "local_service.h"
#include "service/api.h"
#include "service/session_token_store.h"

#include <gtest/gtest.h>

namespace tavi::testing {

// One local service per test program; every test starts from its initial state with a
// token store of its own.
class ServiceTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { service_ = new LocalService(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override { service().reset(); }

  static LocalService& service() { return *service_; }

  // The requests the service received since the test began, control requests aside.
  nlohmann::json requests_to(const std::string& path) {
    nlohmann::json matching = nlohmann::json::array();
    for (const nlohmann::json& request : service().requests()) {
      if (request["path"] == path) matching.push_back(request);
    }
    return matching;
  }

  FakeSecretStore store;
  SessionTokenStore tokens{store};
  Api api{service().client(), service().api(), tokens};

private:
  static inline LocalService* service_ = nullptr;
};

}  // namespace tavi::testing

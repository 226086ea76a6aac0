/*
 * Checks that the proxy comes from the environment variables given to ProxySettings and that HTTPS
 * requests then pass through it. A local proxy shared by the suite records the tunnels it opens.
 * Each case builds its own client, sends one request to the test service and compares the tunnels
 * before and after. Failures of the proxy itself must look like being offline.
 */
#include "service_fixture.h"

namespace tavi::testing {
namespace {

using nlohmann::json;
using Environment = std::map<std::string, std::string>;

struct ProxyCase {
  const char* name;
  Environment environment;  // "{proxy}" stands for the local proxy's address
  bool through_proxy;
};

class Proxies : public ServiceTest, public ::testing::WithParamInterface<ProxyCase> {
protected:
  // This hides the function of the same name in ServiceTest, so that one has to be called by hand,
  // or the service would not be set up.
  static void SetUpTestSuite() {
    ServiceTest::SetUpTestSuite();
    proxy_ = new LocalProxy();
  }
  static void TearDownTestSuite() {
    delete proxy_;
    ServiceTest::TearDownTestSuite();
  }
  static inline LocalProxy* proxy_ = nullptr;
};

TEST_P(Proxies, ComeOnlyFromTheEnvironment) {
  // A copy, because the parameter is const and the proxy's address is known only at run time.
  Environment environment = GetParam().environment;
  for (auto& [name, value] : environment) {
    if (value == "{proxy}") value = proxy_->address();
  }
  ProxySettings proxies =
      ProxySettings::from([&](std::string_view name) -> std::optional<std::string> {
        auto found = environment.find(std::string(name));
        if (found == environment.end()) return std::nullopt;
        return found->second;
      });
  HttpClient client({proxies, service().ca()});
  Api through(client, service().api(), tokens);
  // Earlier cases may have left tunnels in the shared proxy, so only the difference counts.
  std::size_t tunnels_before = proxy_->tunnels().size();

  Result<json> answer = through.request("GET", "/hub");
  // The request must succeed either way; the tunnels alone tell which route it took.
  ASSERT_TRUE(answer.ok()) << answer.error().message();
  EXPECT_TRUE((*answer).contains("win"));
  std::vector<std::string> tunnels = proxy_->tunnels();
  if (GetParam().through_proxy) {
    ASSERT_EQ(tunnels.size(), tunnels_before + 1);
    EXPECT_EQ(tunnels.back(), "127.0.0.1:" + std::to_string(service().port()));
  } else {
    EXPECT_EQ(tunnels.size(), tunnels_before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Proxies,
    ::testing::Values(ProxyCase{"HttpsProxy", {{"HTTPS_PROXY", "{proxy}"}}, true},
                      ProxyCase{"LowerCaseHttpsProxy", {{"https_proxy", "{proxy}"}}, true},
                      ProxyCase{"AllProxy", {{"ALL_PROXY", "{proxy}"}}, true},
                      ProxyCase{"NoProxyBypasses",
                                {{"HTTPS_PROXY", "{proxy}"}, {"NO_PROXY", "127.0.0.1"}},
                                false},
                      ProxyCase{"LowerCaseNoProxy",
                                {{"all_proxy", "{proxy}"}, {"no_proxy", "localhost,127.0.0.1"}},
                                false},
                      ProxyCase{"HttpProxyIsNotForHttps", {{"HTTP_PROXY", "{proxy}"}}, false},
                      ProxyCase{"None", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without a parameter, so GetParam must not be used here.
TEST_F(Proxies, ProxyThatFailsIsOffline) {
  ProxySettings proxies;
  proxies.https_proxy = proxy_->address();
  HttpClient client({proxies, service().ca()});
  // The proxy answers 502: nothing listens at the target.
  Api refused_target(client, "https://127.0.0.1:1", tokens);
  EXPECT_EQ(refused_target.request("GET", "/hub").error().code(), "offline");

  // Now the proxy is the part that cannot be reached, while the service behind it is up. The
  // request must not fall back to a direct connection.
  proxies.https_proxy = "http://127.0.0.1:1";
  HttpClient no_proxy_there({proxies, service().ca()});
  Api unreachable(no_proxy_there, service().api(), tokens);
  EXPECT_EQ(unreachable.request("GET", "/hub").error().code(), "offline");
}

}  // namespace
}  // namespace tavi::testing

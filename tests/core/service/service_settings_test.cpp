/*
 * Feeds made-up environments to the readers of the service and proxy settings and checks the
 * values they settle on. environment_of() turns a map into the lookup both readers take, so the
 * process's real environment plays no part and the tests need no order.
 */
#include "service/http_client.h"
#include "service/service_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace tavi {
namespace {

EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
  // The map is captured by value, so the lookup stays valid after the argument is gone. A missing
  // name gives nullopt but a name set to "" gives an empty string, and the test of empty variables
  // rests on that difference.
  return [values](std::string_view name) -> std::optional<std::string> {
    auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(ServiceSettings, BuildHostsByDefault) {
  ServiceSettings settings = service_settings_from(environment_of({}));
  EXPECT_EQ(settings.api_base_url, "https://api.tavilab.com");
  EXPECT_EQ(settings.site_address, "https://tavilab.com");
  EXPECT_EQ(settings.site_host, "tavilab.com");
  EXPECT_EQ(settings.extra_ca_file, "");
}

TEST(ServiceSettings, EnvironmentNamesALocalService) {
  ServiceSettings settings =
      service_settings_from(environment_of({{"TAVILAB_HUB_API", "https://127.0.0.1:8443//"},
                                            {"TAVILAB_HUB_SITE", "https://LocalHost:8443/site/"},
                                            {"TAVILAB_HUB_CA", "/tmp/ca.pem"}}));
  // Both trailing slashes are dropped, so a path such as "/auth/login" can be appended directly.
  EXPECT_EQ(settings.api_base_url, "https://127.0.0.1:8443");
  EXPECT_EQ(settings.site_address, "https://LocalHost:8443/site");
  // The address keeps its spelling and port, while the host is lower-cased and stands without
  // either port or path.
  EXPECT_EQ(settings.site_host, "localhost");
  EXPECT_EQ(settings.extra_ca_file, "/tmp/ca.pem");
}

TEST(ServiceSettings, EmptyVariablesCountAsUnset) {
  ServiceSettings settings =
      service_settings_from(environment_of({{"TAVILAB_HUB_API", ""}, {"TAVILAB_HUB_CA", ""}}));
  EXPECT_EQ(settings.api_base_url, "https://api.tavilab.com");
  EXPECT_EQ(settings.extra_ca_file, "");
}

TEST(ProxySettings, LowerCaseFirstThenUpperCase) {
  ProxySettings proxies = ProxySettings::from(environment_of({{"http_proxy", "http://lower:1"},
                                                              {"HTTP_PROXY", "http://upper:1"},
                                                              {"HTTPS_PROXY", "http://secure:2"},
                                                              {"ALL_PROXY", "socks5://all:3"},
                                                              {"no_proxy", "example.com"}}));
  EXPECT_EQ(proxies.proxy_for("http://tavilab.com/a"), "http://lower:1");
  // The scheme of the address is matched without regard to case, and the upper-case variable
  // serves because https_proxy is not set.
  EXPECT_EQ(proxies.proxy_for("HTTPS://tavilab.com/a"), "http://secure:2");
  // No proxy is set for ftp itself, so ALL_PROXY answers.
  EXPECT_EQ(proxies.proxy_for("ftp://tavilab.com/a"), "socks5://all:3");
  EXPECT_EQ(proxies.no_proxy, "example.com");
}

TEST(ProxySettings, AllProxyServesWhereNoSchemeProxyIsSet) {
  ProxySettings proxies = ProxySettings::from(environment_of({{"all_proxy", "http://all:3"}}));
  EXPECT_EQ(proxies.proxy_for("https://tavilab.com"), "http://all:3");
  // With nothing set the answer is an empty string.
  EXPECT_EQ(ProxySettings{}.proxy_for("https://tavilab.com"), "");
}

}  // namespace
}  // namespace tavi

/*
 * Tells the local service, through fail(), to answer one path with a chosen status and Location,
 * sends a request through api, and reads back with requests_to() where it ended up. The
 * parameterised suite holds the answers that must not be followed and compares the error each one
 * gives. The two fixture tests below it follow redirects within the service and look at what
 * arrives: the token, the method and the body.
 */
#include "base/messages.h"
#include "service_fixture.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

const HubError offline(std::string(messages::offline), "offline");

// Redirects of "/auth/login": followed only to https and only for 301, 302, 303, 307 and
// 308; "{elsewhere}" stands for a listener that must never see a connection.
struct RedirectCase {
  const char* name;
  json rule;
  // When this holds an error, the request must fail with an equal one.
  Result<json> expected;
};

class Redirects : public ServiceTest, public ::testing::WithParamInterface<RedirectCase> {
protected:
  CountingListener elsewhere;
};

TEST_P(Redirects, LeadOnlyToHttps) {
  json rule = GetParam().rule;
  rule["path"] = "/auth/login";
  if (rule.contains("location")) {
    std::string location = rule["location"];
    // The cases are built before a listener exists, so its address can only be filled in here. A
    // location such as "/hub" has no placeholder and is used as it stands.
    if (std::size_t at = location.find("{elsewhere}"); at != std::string::npos) {
      location.replace(at, std::string("{elsewhere}").size(), elsewhere.address());
    }
    rule["location"] = location;
  }
  service().fail(rule);
  Result<json> answer =
      api.request("POST", "/auth/login", json{{"email", "demo@tavilab.test"}, {"password", "listen-closely"}});
  // Asserted, not expected: the branches below read the value or the error of both results, which
  // is valid only when the two agree.
  ASSERT_EQ(answer.ok(), GetParam().expected.ok());
  if (answer.ok()) {
    EXPECT_EQ(*answer, *GetParam().expected);
  } else {
    EXPECT_EQ(answer.error(), GetParam().expected.error());
  }
  EXPECT_EQ(elsewhere.connections(), 0);
  // The 300 and 304 cases point at /hub on the service itself, where the listener would notice
  // nothing, so the service's own record has to show that no request came.
  EXPECT_TRUE(requests_to("/hub").empty()) << "a Location that is not followed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redirects,
    ::testing::Values(
        RedirectCase{"TemporaryToPlainHttp", {{"status", 307}, {"location", "http://{elsewhere}/auth/login"}}, offline},
        RedirectCase{"PermanentToPlainHttp", {{"status", 308}, {"location", "http://{elsewhere}/auth/login"}}, offline},
        RedirectCase{"FoundToPlainHttp", {{"status", 302}, {"location", "http://{elsewhere}/"}}, offline},
        RedirectCase{"SeeOtherToPlainHttp", {{"status", 303}, {"location", "HTTP://{elsewhere}/"}}, offline},
        RedirectCase{"MovedToAnotherScheme", {{"status", 301}, {"location", "ftp://{elsewhere}/"}}, offline},
        RedirectCase{"ToUserInfo", {{"status", 307}, {"location", "https://a@{elsewhere}/"}}, offline},
        RedirectCase{"ToAnUnreadableAddress", {{"status", 307}, {"location", "https://{elsewhere}:99999/"}}, offline},
        RedirectCase{"MultipleChoicesIsAnAnswer",
                     {{"status", 300}, {"location", "/hub"}, {"body", R"({"error":"Pick one.","code":"multiple"})"}},
                     HubError(std::string("Pick one."), "multiple")},
        RedirectCase{"NotModifiedIsAnAnswer", {{"status", 304}, {"location", "/hub"}},
                     HubError(messages::http_status(304), "http-304")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, HttpsRedirectsAreFollowedAndTheTokenStaysWithItsHost) {
  const std::string port = std::to_string(service().port());
  struct Case {
    const char* location;
    bool token_follows;
  } cases[] = {
      {"/hub", true},
      {"https://127.0.0.1:{port}/hub", true},
      {"https://localhost:{port}/hub", false},
  };
  for (const auto& [location_pattern, token_follows] : cases) {
    std::string location = location_pattern;
    // 6 is the length of "{port}".
    if (std::size_t at = location.find("{port}"); at != std::string::npos) location.replace(at, 6, port);
    // at(0) below takes the first recorded request, so a request left from the round before would
    // be judged in place of this one.
    service().reset();
    // A token has to be stored in each round, or a missing header would prove nothing about the
    // redirect.
    tokens.save("t0ken");
    service().fail({{"path", "/probe"}, {"status", 307}, {"location", location}});
    Result<json> answer = api.request("GET", "/probe");
    ASSERT_TRUE(answer.ok()) << location << ": " << answer.error().message();
    EXPECT_TRUE(answer->contains("win")) << location;
    json followed = requests_to("/hub").at(0);
    EXPECT_EQ(followed["headers"].contains("authorization"), token_follows) << location;
  }
}

TEST_F(ServiceTest, SeeOtherTurnsAPostIntoAGetAndTemporaryKeepsIt) {
  struct Case {
    int status;
    const char* method;
    const char* body;
  } cases[] = {{303, "GET", ""}, {302, "GET", ""}, {301, "GET", ""}, {307, "POST", R"({"a":1})"},
               {308, "POST", R"({"a":1})"}};
  // The body {"a":1} arrives unchanged after 307 and 308, while 301, 302 and 303 arrive as a GET
  // with an empty body.
  for (const auto& [status, method, body] : cases) {
    service().reset();
    service().fail({{"path", "/probe"}, {"status", status}, {"location", "/target"}});
    (void)api.request("POST", "/probe", json{{"a", 1}});
    json followed = requests_to("/target").at(0);
    EXPECT_EQ(followed["method"], method) << status;
    EXPECT_EQ(followed["body"], body) << status;
  }
}

}  // namespace
}  // namespace tavi::testing

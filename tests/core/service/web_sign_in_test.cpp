/*
 * Runs the whole web sign-in against the local service, with hooks that record what the hub would
 * have opened, reported and shown. start() makes a verifier pending and gives back its challenge,
 * link_for() has the service issue a code for that challenge, and handing the link to web
 * exchanges code and verifier for a token or a ticket. The tests then compare the reported event,
 * the stored token and the requests the service saw. The pending verifier is the state that
 * matters: a new start replaces it and an accepted exchange clears it.
 */
#include "service/web_sign_in.h"

#include "base/messages.h"
#include "service/account_calls.h"
#include "service_fixture.h"

#include <gmock/gmock.h>

namespace tavi::testing {
namespace {

using nlohmann::json;

class WebSignInFlow : public ServiceTest {
protected:
  // Members are built in the order they are declared, so web exists before the vectors below.
  // hooks() may therefore only capture this, and must not touch them while it builds the hooks.
  WebSignIn web{api, service().site(), hooks()};
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, json>> events;
  std::vector<std::string> calls;  // "show" and "task", in order

  WebSignInHooks hooks() {
    return {
        [this](const std::string& url) { opened.push_back(url); },
        [this](const std::string& event, const json& data) { events.emplace_back(event, data); },
        [this] { calls.push_back("show"); },
        [this](std::function<void()> task) {
          calls.push_back("task");
          task();
        }};
  }

  // Starts a sign-in as the page does; gives the challenge the site received.
  std::string start() {
    EXPECT_TRUE(web.start("").ok());
    std::optional<Url> url = parse_url(opened.back());
    // The query is decoded as a form, so the value comes back as the site would read it. Without a
    // "hub" pair the result is empty and the comparisons in the tests fail.
    for (auto& [name, value] : parse_form_urlencoded(url->query.value_or(""))) {
      if (name == "hub") return value;
    }
    return "";
  }

  // Builds the link the site would send back once this account has signed in there; the code is
  // tied to the challenge given.
  std::string link_for(const std::string& email, const std::string& challenge) {
    return "tavihub://signin?code=" + service().web_code(email, challenge);
  }

  // EXPECT_EQ does not stop the test, so an empty list gives an empty pair instead of reading an
  // element that is not there. Tests that report more than once clear events in between.
  std::pair<std::string, json> only_event() {
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? std::pair<std::string, json>() : events.back();
  }
};

TEST_F(WebSignInFlow, OpensTheSitesPageWithTheChallenge) {
  std::string challenge = start();
  EXPECT_EQ(opened.back(), service().site() + "/signup.html?hub=" + challenge);
  EXPECT_EQ(challenge.size(), 43u);
}

TEST_F(WebSignInFlow, LinkFinishesTheSignIn) {
  std::string link = link_for("demo@tavilab.test", start());
  web.handle_deep_link(link);
  // The show hook is called before the work is handed over. Other tests call finish_and_report()
  // directly, as they are about the event and not this order.
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "task"}));
  EXPECT_EQ(only_event(), (std::pair<std::string, json>{"signedIn", nullptr}));
  EXPECT_TRUE(tokens.load().has_value());
  json exchange = requests_to("/auth/hub/finish").at(0);
  // The body holds the code and the verifier and nothing else, in this order.
  EXPECT_THAT(exchange["body"].get<std::string>(),
              ::testing::MatchesRegex(R"(\{"code":"[^"]+","verifier":"[A-Za-z0-9_-]{43}"\})"));
}

TEST_F(WebSignInFlow, TwoStepAccountGetsATicketThenTheCode) {
  web.finish_and_report(link_for("mfa@tavilab.test", start()));
  auto [event, ticket] = only_event();
  ASSERT_EQ(event, "signinMfa");
  // The ticket is not a token, so nothing is stored until the second step succeeds.
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_TRUE(verify_two_step(api, ticket, "424242").ok());
  EXPECT_TRUE(tokens.load().has_value());
}

TEST_F(WebSignInFlow, LinksThatAreNotSignInLinksChangeNothing) {
  std::string challenge = start();
  // Without "//" the link has no host, so not the sign-in host, even with a real code.
  const std::string real_code = service().web_code("demo@tavilab.test", challenge);
  for (const std::string& link :
       std::vector<std::string>{"tavihub://signin", "tavihub://open?code=x", "tavihub://signin?other=1",
                                "tavihub://SIGNIN?code=x", "tavihub:open?code=x",
                                "tavihub:signin?code=" + real_code}) {
    events.clear();
    web.finish_and_report(link);
    // A link that parses but carries no code is still reported as signedIn with null data; that
    // the token is absent shows below.
    EXPECT_EQ(only_event(), (std::pair<std::string, json>{"signedIn", nullptr})) << link;
  }
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_TRUE(requests_to("/auth/hub/finish").empty());
  // The verifier is still pending: the real link works.
  events.clear();
  web.finish_and_report(link_for("demo@tavilab.test", challenge));
  EXPECT_EQ(only_event().first, "signedIn");
  EXPECT_TRUE(tokens.load().has_value());
}

TEST_F(WebSignInFlow, BrokenLink) {
  // Unlike the links above, these do not parse as URLs: no scheme, a space in the host, an
  // unclosed bracket, and nothing at all.
  for (const char* link : {"tavihub", "tavihub://sign in?code=x", "tavihub://[::1?code=x", ""}) {
    events.clear();
    web.finish_and_report(link);
    EXPECT_EQ(only_event(),
              (std::pair<std::string, json>{"signinError", messages::web_link_broken}))
        << link;
  }
}

TEST_F(WebSignInFlow, LinkFromAnotherHubSendsNothing) {
  // No start() came before, so there is no verifier to send along and the link is turned down
  // without a request.
  web.finish_and_report("tavihub://signin?code=abc");
  EXPECT_EQ(only_event(), (std::pair<std::string, json>{"signinError", messages::web_other_hub}));
  EXPECT_TRUE(service().requests().empty());
}

TEST_F(WebSignInFlow, OnlyTheLatestStartIsPending) {
  std::string first = start();
  // The second start replaces the verifier, so the code made for the first challenge no longer has
  // its counterpart.
  start();
  web.finish_and_report(link_for("demo@tavilab.test", first));
  EXPECT_EQ(only_event(),
            (std::pair<std::string, json>{"signinError",
                                          "That sign in didn’t come from this Hub. Try again."}));
  EXPECT_EQ(tokens.load(), std::nullopt);
}

TEST_F(WebSignInFlow, UnreachableServiceLeavesTheSignInPending) {
  std::string link = link_for("demo@tavilab.test", start());
  // A redirect that loops ends in the same offline error as a service that cannot be reached.
  // Neither the code nor the verifier is used up, which is why the same link works further down.
  service().fail({{"path", "/auth/hub/finish"}, {"redirect", "loop"}});
  web.finish_and_report(link);
  EXPECT_EQ(only_event(), (std::pair<std::string, json>{"signinError", messages::offline}));
  service().fail({{"path", "/auth/hub/finish"}});  // the service is back
  events.clear();
  web.finish_and_report(link);
  EXPECT_EQ(only_event().first, "signedIn");
}

struct FinishAnswer {
  const char* name;
  const char* answer;
  const char* event;
  // The token expected in the store afterwards; nullopt when none may be saved.
  std::optional<std::string> stored;
};

class WebSignInAnswers : public WebSignInFlow,
                         public ::testing::WithParamInterface<FinishAnswer> {};

TEST_P(WebSignInAnswers, DecideTheEvent) {
  const FinishAnswer& c = GetParam();
  // The challenge is not needed, but a verifier must be pending, or the link would be refused
  // before the prepared answer is fetched. The code "c" can be made up because that answer does
  // not depend on it.
  start();
  service().fail({{"path", "/auth/hub/finish"}, {"status", 200}, {"body", c.answer}});
  web.finish_and_report("tavihub://signin?code=c");
  EXPECT_EQ(only_event().first, c.event);
  EXPECT_EQ(tokens.load(), c.stored);
}

// The second step is asked for only when "mfa" is true and a ticket is present, and it then wins
// over a token in the same answer. Without a ticket the token counts, as in the first case. An
// answer that offers neither is an error, and so is an array that merely contains the word
// "token".
INSTANTIATE_TEST_SUITE_P(
    Cases, WebSignInAnswers,
    ::testing::Values(FinishAnswer{"MfaWithoutTicketButToken", R"({"mfa":true,"token":"t"})",
                                   "signedIn", "t"},
                      FinishAnswer{"MfaFalseWithTicket", R"({"mfa":false,"ticket":"x"})",
                                   "signinError", std::nullopt},
                      FinishAnswer{"NotAnObject", "[\"token\"]", "signinError", std::nullopt},
                      FinishAnswer{"Ticket", R"({"mfa":true,"ticket":"x","token":"t"})",
                                   "signinMfa", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSignInFlow, AcceptedExchangeClearsTheVerifier) {
  std::string challenge = start();
  web.finish_and_report(link_for("demo@tavilab.test", challenge));
  events.clear();
  // The same link again meets no pending verifier and gives the error of a link from another hub.
  web.finish_and_report(link_for("demo@tavilab.test", challenge));
  EXPECT_EQ(only_event(), (std::pair<std::string, json>{"signinError", messages::web_other_hub}));
}

}  // namespace
}  // namespace tavi::testing

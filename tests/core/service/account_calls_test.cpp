/*
 * Runs login, verify_two_step, sign_up and logout against a local test service and checks three
 * things for each: the body sent, the answer handed back, and the token left in the store. A JSON
 * null answer means the user is signed in, while a two-step login answers an object with a ticket
 * that verify_two_step then needs. Later tests script the service's answers, to fix how odd but
 * successful replies are read.
 */
#include "base/messages.h"
#include "service/account_calls.h"
#include "service_fixture.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

constexpr const char* demo_email = "demo@tavilab.test";
constexpr const char* demo_password = "listen-closely";
constexpr const char* two_step_email = "mfa@tavilab.test";
constexpr const char* two_step_password = "mfa-password";
constexpr const char* two_step_code = "424242";

class AccountCalls : public ServiceTest {
protected:
  // Gives the first request on the path. at(0) throws when none was sent, so a missing request
  // fails the test.
  std::string sent_body(const std::string& path) { return requests_to(path).at(0)["body"]; }

  // Asks the service who the stored token belongs to, which proves that the token works and not
  // merely that one is stored. A failed call and a signed-out state both come back as "".
  std::string signed_in_email() {
    Result<std::optional<json>> me = api.fetch_me();
    return me.ok() && me->has_value() ? (**me)["email"].get<std::string>() : "";
  }
};

TEST_F(AccountCalls, LoginStoresTheTokenAndSendsSortedBody) {
  Result<json> answer = login(api, demo_email, demo_password);
  ASSERT_TRUE(answer.ok()) << answer.error().message();
  EXPECT_EQ(*answer, nullptr);
  EXPECT_EQ(sent_body("/auth/login"),
            R"({"email":"demo@tavilab.test","password":"listen-closely","twoStep":true})");
  EXPECT_EQ(store.secrets.size(), 1u);
  EXPECT_EQ(signed_in_email(), demo_email);
}

// Empty fields are not stopped on the client: the request goes out and the error text is the
// service's own.
TEST_F(AccountCalls, LoginWithEmptyTextsSendsThemAndPassesTheServiceFailure) {
  Result<json> answer = login(api, "", "");
  EXPECT_EQ(sent_body("/auth/login"), R"({"email":"","password":"","twoStep":true})");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), HubError("Enter your email and password.", "login"));
}

// A failed login must leave an earlier session alone, so a mistyped password does not sign the
// user out.
TEST_F(AccountCalls, WrongPasswordKeepsTheStoredToken) {
  tokens.save("earlier");
  Result<json> answer = login(api, demo_email, "nope");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), HubError("Wrong email or password.", "login"));
  EXPECT_EQ(tokens.load(), "earlier");
}

TEST_F(AccountCalls, TwoStepLoginThenCode) {
  Result<json> answer = login(api, two_step_email, two_step_password);
  ASSERT_TRUE(answer.ok());
  ASSERT_TRUE((*answer)["ticket"].is_string());
  // The ticket differs from run to run, so it is copied from the answer. Comparing the whole
  // object still proves that nothing else is passed on.
  EXPECT_EQ(*answer, (json{{"mfa", true}, {"ticket", (*answer)["ticket"]}}));
  // The password alone stores nothing; a token may appear only after the code is accepted.
  EXPECT_EQ(tokens.load(), std::nullopt);

  std::string ticket = (*answer)["ticket"];
  // A wrong code must not use up the ticket, since the same ticket succeeds right below.
  Result<json> wrong = verify_two_step(api, ticket, "000000");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().code(), "mfa");

  Result<json> done = verify_two_step(api, ticket, two_step_code);
  ASSERT_TRUE(done.ok()) << done.error().message();
  EXPECT_EQ(*done, nullptr);
  // Index 1, because the attempt with the wrong code was request 0 on this path.
  EXPECT_EQ(requests_to("/auth/2fa/verify").at(1)["body"],
            R"({"code":"424242","ticket":")" + ticket + R"("})");
  EXPECT_EQ(signed_in_email(), two_step_email);
}

TEST_F(AccountCalls, TwoStepTicketLapsesAfterFiveMinutes) {
  Result<json> answer = login(api, two_step_email, two_step_password);
  ASSERT_TRUE(answer.ok());
  // 5 * 60 + 1 = 301 seconds, one past the limit. The service's clock is moved, so the test does
  // not wait.
  service().advance_clock(5 * 60 + 1);
  Result<json> late = verify_two_step(api, (*answer)["ticket"], two_step_code);
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().code(), "http-410");  // what sends the page back to the sign-in card
  EXPECT_EQ(tokens.load(), std::nullopt);
}

TEST_F(AccountCalls, SignUpSignsTheNewAccountIn) {
  Result<json> answer = sign_up(api, "Nova Reed", "nova@tavilab.test", "a-long-password");
  ASSERT_TRUE(answer.ok()) << answer.error().message();
  EXPECT_EQ(sent_body("/auth/signup"),
            R"({"email":"nova@tavilab.test","name":"Nova Reed","password":"a-long-password"})");
  EXPECT_EQ(signed_in_email(), "nova@tavilab.test");

  // Signing up a second time with the same address has to fail with the call's own code.
  Result<json> again = sign_up(api, "Nova Reed", "nova@tavilab.test", "a-long-password");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().code(), "signup");
}

TEST_F(AccountCalls, LogoutEndsTheSessionAtTheService) {
  ASSERT_TRUE(login(api, demo_email, demo_password).ok());
  // Read before logout, which clears it; it is needed below for the header and for the second try.
  std::string token = *tokens.load();
  EXPECT_EQ(logout(api), nullptr);
  EXPECT_EQ(requests_to("/auth/logout").at(0)["headers"]["authorization"], "Bearer " + token);
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_TRUE(store.secrets.empty());
  // Puts the old token back by hand. If logout had just forgotten it locally, the service would
  // still accept it here.
  tokens.save(token);
  EXPECT_EQ(signed_in_email(), "");  // the service no longer knows it
}

TEST_F(AccountCalls, LogoutWithoutTokenSendsNothing) {
  EXPECT_EQ(logout(api), nullptr);
  EXPECT_TRUE(service().requests().empty());
}

// Nothing listens at this address, so the service cannot be told. Logout still answers null and
// clears the token, which lets a user sign out while offline.
TEST_F(AccountCalls, LogoutWithServiceUnreachableStillForgets) {
  Api unreachable(service().client(), "https://127.0.0.1:1", tokens);
  tokens.save("kept");
  EXPECT_EQ(logout(unreachable), nullptr);
  EXPECT_EQ(tokens.load(), std::nullopt);
  EXPECT_TRUE(store.secrets.empty());
}

// The service's successful answers of every shape, and what each call makes of them.
struct ShapeCase {
  const char* name;
  const char* path;
  const char* answer;
  std::optional<json> data;  // success, or the failure below
  // Read only when data is empty; the cases that succeed leave it "".
  std::string failure_code;
  std::optional<std::string> stored;  // the token stored afterwards
};

class AnswerShapes : public AccountCalls, public ::testing::WithParamInterface<ShapeCase> {};

// Picks the call that belongs to the path; a path that is neither of the first two falls through
// to sign_up. The arguments are fillers, as the answer is scripted.
Result<json> call_for(Api& api, const std::string& path) {
  if (path == "/auth/login") return login(api, "a@b.c", "pw");
  if (path == "/auth/2fa/verify") return verify_two_step(api, "ticket", "1");
  return sign_up(api, "A", "a@b.c", "pw");
}

TEST_P(AnswerShapes, DecideTheOutcome) {
  const ShapeCase& c = GetParam();
  // Despite its name, fail is used here to script a status 200 with the case's body.
  service().fail({{"path", c.path}, {"status", 200}, {"body", c.answer}});
  Result<json> answer = call_for(api, c.path);
  // An optional holding JSON null is still set, so json(nullptr) means success with a null answer,
  // while std::nullopt means a failure is expected.
  if (c.data) {
    ASSERT_TRUE(answer.ok()) << answer.error().message();
    EXPECT_EQ(*answer, *c.data);
  } else {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().code(), c.failure_code);
  }
  EXPECT_EQ(tokens.load(), c.stored);
}

// With mfa true and a text ticket the token "x" beside them is dropped and nothing is stored. Take
// the ticket away and the same token is stored and the answer is null. The types count too: "true"
// as text is no mfa flag, and 5 is no token. An empty text is one, so stored is "" there and not
// std::nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerShapes,
    ::testing::Values(
        ShapeCase{"TwoStepWinsOverToken", "/auth/login", R"({"mfa":true,"ticket":"t","token":"x"})",
                  json{{"mfa", true}, {"ticket", "t"}}, "", std::nullopt},
        ShapeCase{"MfaWithoutTicketIsTokenAnswer", "/auth/login", R"({"mfa":true,"token":"x"})",
                  json(nullptr), "", "x"},
        ShapeCase{"MfaAsTextIsTokenAnswer", "/auth/login", R"({"mfa":"true","ticket":"t"})",
                  std::nullopt, "login", std::nullopt},
        ShapeCase{"EmptyTokenCounts", "/auth/login", R"({"token":""})", json(nullptr), "", ""},
        ShapeCase{"LoginArray", "/auth/login", "[]", std::nullopt, "login", std::nullopt},
        ShapeCase{"MfaText", "/auth/2fa/verify", "\"token\"", std::nullopt, "mfa", std::nullopt},
        ShapeCase{"MfaNumberToken", "/auth/2fa/verify", R"({"token":5})", std::nullopt, "mfa",
                  std::nullopt},
        ShapeCase{"SignupNull", "/auth/signup", "null", std::nullopt, "signup", std::nullopt},
        ShapeCase{"SignupToken", "/auth/signup", R"({"token":"new"})", json(nullptr), "", "new"}),
    [](const auto& info) { return std::string(info.param.name); });

// A success without a token is a failure to the caller, with a fixed text and code for each call,
// since "{}" brings no message of its own.
TEST_F(AccountCalls, FixedMessagesOfAnswersWithoutToken) {
  for (const char* path : {"/auth/login", "/auth/2fa/verify", "/auth/signup"}) {
    service().fail({{"path", path}, {"status", 200}, {"body", "{}"}});
  }
  EXPECT_EQ(login(api, "", "").error(), HubError(std::string(messages::wrong_login), "login"));
  EXPECT_EQ(verify_two_step(api, "", "").error(),
            HubError(std::string(messages::wrong_mfa_code), "mfa"));
  EXPECT_EQ(sign_up(api, "", "", "").error(),
            HubError(std::string(messages::signup_failed), "signup"));
}

}  // namespace
}  // namespace tavi::testing

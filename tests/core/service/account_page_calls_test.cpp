/*
 * Drives the account calls by name through a CallTable, the way the page does, instead of calling
 * the functions directly. add_account_calls fills the table, call dispatches into it, and the test
 * service shows which texts arrived. Web sign-in is wired to a callback that records the address,
 * so no browser opens.
 */
#include "service/account_page_calls.h"

#include "service_fixture.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

// The account calls as the page makes them, through the table of page calls.
class AccountPageCalls : public ServiceTest {
protected:
  // Runs once all the members below are built, so the table and the web sign-in are ready to be
  // registered.
  AccountPageCalls() { add_account_calls(calls, api, web); }

  Result<json> call(std::string_view name, CallArgs args) {
    return calls.dispatch_call(name, args);
  }

  std::vector<std::string> opened;
  // The first callback notes each address to open; the other three do nothing, as no sign-in is
  // finished here.
  WebSignIn web{api,
                service().site(),
                {[this](const std::string& url) { opened.push_back(url); },
                 [](const std::string&, const json&) {}, [] {}, [](std::function<void()>) {}}};
  CallTable calls;
};

// Extra arguments are ignored: "ignored" after the password, and 42 for logout, which takes none.
TEST_F(AccountPageCalls, ReadTheirArgumentsByPosition) {
  Result<json> login = call("login", {"demo@tavilab.test", "listen-closely", "ignored"});
  ASSERT_TRUE(login.ok()) << login.error().message();
  EXPECT_EQ(*login, nullptr);
  EXPECT_TRUE(tokens.load().has_value());
  EXPECT_EQ(*call("logout", {42}), nullptr);
  EXPECT_EQ(tokens.load(), std::nullopt);

  Result<json> two_step = call("login", {"mfa@tavilab.test", "mfa-password"});
  ASSERT_TRUE(two_step.ok());
  EXPECT_EQ(*call("mfa", {(*two_step)["ticket"], "424242"}), nullptr);
  EXPECT_TRUE(tokens.load().has_value());

  EXPECT_EQ(*call("signup", {"Ora Vell", "ora@tavilab.test", "a-long-password"}), nullptr);
  EXPECT_EQ(requests_to("/auth/signup").at(0)["body"],
            R"({"email":"ora@tavilab.test","name":"Ora Vell","password":"a-long-password"})");
}

// A number, null, object, boolean or missing argument becomes "" and the request is still sent, so
// a faulty page call ends in an ordinary service answer.
TEST_F(AccountPageCalls, MistypedArgumentsAreEmptyTexts) {
  (void)call("login", {5, nullptr});
  (void)call("mfa", {});
  (void)call("signup", {json::object(), true});
  EXPECT_EQ(requests_to("/auth/login").at(0)["body"],
            R"({"email":"","password":"","twoStep":true})");
  EXPECT_EQ(requests_to("/auth/2fa/verify").at(0)["body"], R"({"code":"","ticket":""})");
  EXPECT_EQ(requests_to("/auth/signup").at(0)["body"], R"({"email":"","name":"","password":""})");
}

TEST_F(AccountPageCalls, WebSignInOpensTheSiteAndAnswersNull) {
  EXPECT_EQ(*call("webSignIn", {"apple"}), nullptr);
  EXPECT_EQ(*call("webSignIn", {}), nullptr);
  ASSERT_EQ(opened.size(), 2u);
  // A given provider is appended as the last query part; without an argument the address has no
  // via part at all.
  EXPECT_TRUE(opened[0].ends_with("&via=apple"));
  EXPECT_EQ(opened[1].find("via="), std::string::npos);
}

}  // namespace
}  // namespace tavi::testing

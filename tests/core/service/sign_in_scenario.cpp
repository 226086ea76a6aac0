// The process's own service client, set up from TAVILAB_HUB_API, TAVILAB_HUB_SITE and
// TAVILAB_HUB_CA, signs in to the local service every way the page can and signs out; the
// token lives in the Secret Service. Runs in a session bus and keyring of its own.
#include "local_service.h"
#include "service/account_calls.h"
#include "service/service_settings.h"
#include "service/web_sign_in.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavi::testing {
namespace {

// Reads the token straight from the system's store, so that what was really written can be
// compared with what the client believes. A failed read gives nullopt, just as an absent token
// does.
std::optional<std::string> stored_token() {
  auto read = platform::system_secret_store().read(session_service, session_user);
  auto* secret = std::get_if<std::optional<std::string>>(&read);
  return secret ? *secret : std::nullopt;
}

// Asks the service who is signed in. An empty string stands both for nobody and for a failed call.
std::string signed_in_email() {
  Result<std::optional<json>> me = fetch_me();
  return me.ok() && me->has_value() ? (**me)["email"].get<std::string>() : "";
}

TEST(SignInScenario, EveryWayInAndOut) {
  LocalService local;
  // Set before service_api() is called, since the process's client takes its addresses and
  // authority from these variables.
  setenv("TAVILAB_HUB_API", local.api().c_str(), 1);
  setenv("TAVILAB_HUB_SITE", local.site().c_str(), 1);
  setenv("TAVILAB_HUB_CA", local.ca().c_str(), 1);
  Api& api = service_api();
  // Ends the test before a sign-in is sent if the client points anywhere but the local service.
  ASSERT_EQ(api_base_url(), local.api());
  EXPECT_EQ(signed_in_email(), "");

  ASSERT_TRUE(login(api, "demo@tavilab.test", "listen-closely").ok());
  EXPECT_EQ(signed_in_email(), "demo@tavilab.test");
  EXPECT_EQ(stored_token(), load_session_token());
  EXPECT_EQ(logout(api), nullptr);
  EXPECT_EQ(stored_token(), std::nullopt);

  Result<json> two_step = login(api, "mfa@tavilab.test", "mfa-password");
  ASSERT_TRUE(two_step.ok());
  // The password alone gave a ticket; the ticket together with the code completes the sign-in.
  ASSERT_TRUE(verify_two_step(api, (*two_step)["ticket"], "424242").ok());
  EXPECT_EQ(signed_in_email(), "mfa@tavilab.test");
  logout(api);

  ASSERT_TRUE(sign_up(api, "Ivo Lark", "ivo@tavilab.test", "a-long-password").ok());
  EXPECT_EQ(signed_in_email(), "ivo@tavilab.test");
  logout(api);

  std::string opened;
  std::vector<std::string> events;
  // The last hook runs its task at once, so the events are complete when handle_deep_link()
  // returns.
  WebSignIn web(api, service_settings().site_address,
                {[&](const std::string& url) { opened = url; },
                 [&](const std::string& event, const json&) { events.push_back(event); }, [] {},
                 [](std::function<void()> task) { task(); }});
  ASSERT_TRUE(web.start("google").ok());
  std::optional<Url> page = parse_url(opened);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->host, "127.0.0.1");
  // The page's address ends in "?hub=<challenge>&via=google", so the first pair holds the
  // challenge.
  std::string challenge = parse_form_urlencoded(*page->query).at(0).second;
  // The code is made for this challenge, whose verifier web has kept since start(); a code for
  // another challenge would be refused.
  web.handle_deep_link("tavihub://signin?code=" + local.web_code("ada@tavilab.test", challenge));
  EXPECT_EQ(events, std::vector<std::string>{"signedIn"});
  EXPECT_EQ(signed_in_email(), "ada@tavilab.test");
  EXPECT_TRUE(stored_token().has_value());
  logout(api);
  EXPECT_EQ(stored_token(), std::nullopt);
}

}  // namespace
}  // namespace tavi::testing

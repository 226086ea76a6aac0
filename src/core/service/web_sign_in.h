#pragma once

#include "service/api.h"
#include "url/url.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavi {

// What the web sign-in needs from the running hub.
struct WebSignInHooks {
  std::function<void(const std::string& url)> open_in_browser;  // shell_open
  std::function<void(const std::string& event, const json& data)> emit_to_page;
  std::function<void()> show_main_window;
  std::function<void(std::function<void()> task)> run_task;  // on a worker, not waited for
};

// How one finish ended.
struct WebSignInDone {};
struct WebSignInTwoStep {
  std::string ticket;
};
using WebSignInOutcome = std::variant<WebSignInDone, WebSignInTwoStep, HubError>;

// Sign-in on the maker's site in the browser with a PKCE (S256) challenge; the site sends
// the browser back to "tavihub://signin?code=…", which the hub exchanges for a token.
class WebSignIn {
public:
  WebSignIn(Api& api, std::string site_address, WebSignInHooks hooks)
      : api_(api), site_address_(std::move(site_address)), hooks_(std::move(hooks)) {}

  // The page call "webSignIn": a fresh verifier, then the site's sign-in page in the browser.
  Status start(std::string_view via);

  // A link from the command line: the main window comes forward, the finish runs as a task.
  void handle_deep_link(std::string link);

  // The exchange of the link's code, reported to the page as "signedIn", "signinMfa" or
  // "signinError".
  void finish_and_report(const std::string& link);
  WebSignInOutcome finish(const std::string& link);

private:
  void clear_verifier();

  Api& api_;
  std::string site_address_;
  WebSignInHooks hooks_;
  std::mutex mutex_;
  std::optional<std::string> verifier_;
};

// 32 secure random bytes, base64url without padding: 43 characters.
std::string make_code_verifier();
// base64url (no padding) of the SHA-256 of the verifier.
std::string code_challenge(std::string_view verifier);
// The site's "/signup.html" with "hub" = challenge and "via" only for "apple" or "google".
std::string web_sign_in_url(std::string_view site_address, std::string_view challenge,
                            std::string_view via);
// The "code" of a link to the sign-in host; nothing for any other link.
std::optional<std::string> sign_in_code(const Url& link);

}  // namespace tavi

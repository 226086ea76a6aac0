/*
 * Runs the browser sign-in in two halves joined by a secret verifier kept in memory. The first
 * half stores the verifier and opens the site with only its hash; the second takes the code from
 * the returning link and sends it with the verifier to the service. The mutex guards the verifier
 * alone, because the second half runs as a task while another start may come in.
 */
#include "service/web_sign_in.h"

#include "base/base64url.h"
#include "base/digest.h"
#include "base/messages.h"
#include "service/account_calls.h"

namespace tavi {
namespace {

constexpr std::string_view sign_in_host = "signin";

HubError web_failure(std::string_view message) { return HubError(std::string(message), "web"); }

// Only "tavihub://signin…" names the host; "tavihub:signin?…" (no "//") has none.
bool names_sign_in_host(const Url& link) { return link.host == sign_in_host; }

}  // namespace

std::string make_code_verifier() { return base64url_encode(secure_random_bytes(32)); }

std::string code_challenge(std::string_view verifier) {
  Sha256::Digest digest = Sha256::of(verifier);
  // The raw digest bytes are encoded, not their hex text.
  return base64url_encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string web_sign_in_url(std::string_view site_address, std::string_view challenge,
                            std::string_view via) {
  FormPairs query{{"hub", std::string(challenge)}};
  // Any other value is left out silently, and the page opens without a preselected way.
  if (via == "apple" || via == "google") query.emplace_back("via", std::string(via));
  return std::string(site_address) + "/signup.html?" + form_urlencode(query);
}

std::optional<std::string> sign_in_code(const Url& link) {
  if (!names_sign_in_host(link) || !link.query) return std::nullopt;
  for (auto& [name, value] : parse_form_urlencoded(*link.query)) {
    if (name == "code") return value;
  }
  return std::nullopt;
}

Status WebSignIn::start(std::string_view via) {
  std::string verifier = make_code_verifier();
  std::string challenge = code_challenge(verifier);
  {
    // Stored before the browser opens, so that a quick return finds it. A second start replaces
    // the verifier, and a code made for the earlier challenge no longer matches.
    std::lock_guard lock(mutex_);
    verifier_ = std::move(verifier);
  }
  hooks_.open_in_browser(web_sign_in_url(site_address_, challenge, via));
  return success();
}

void WebSignIn::handle_deep_link(std::string link) {
  hooks_.show_main_window();
  // The task owns its copy of the link, as it may run after this call returns; it also uses this
  // object, which must outlive it.
  hooks_.run_task([this, link = std::move(link)] { finish_and_report(link); });
}

void WebSignIn::finish_and_report(const std::string& link) {
  WebSignInOutcome outcome = finish(link);
  if (std::holds_alternative<WebSignInDone>(outcome)) {
    hooks_.emit_to_page("signedIn", nullptr);
  } else if (auto* two_step = std::get_if<WebSignInTwoStep>(&outcome)) {
    hooks_.emit_to_page("signinMfa", two_step->ticket);
  } else {
    hooks_.emit_to_page("signinError", std::get<HubError>(outcome).message());
  }
}

WebSignInOutcome WebSignIn::finish(const std::string& link) {
  std::optional<Url> url = parse_url(link);
  if (!url) return web_failure(messages::web_link_broken);
  std::optional<std::string> code = sign_in_code(*url);
  if (!code) return WebSignInDone{};

  std::optional<std::string> verifier;
  {
    std::lock_guard lock(mutex_);
    // Copied out, so the lock is not held during the network request.
    verifier = verifier_;
  }
  if (!verifier) return web_failure(messages::web_other_hub);

  Result<json> answer =
      api_.request("POST", "/auth/hub/finish", json{{"code", *code}, {"verifier", *verifier}});
  // The verifier stays after a failed request, so the same link can be tried again.
  if (!answer) return std::move(answer).error();
  // A ticket is looked for before a token: with a second step pending, nothing is saved and the
  // page gets the ticket to go on with.
  if (std::optional<std::string> ticket = two_step_ticket(*answer)) {
    clear_verifier();
    return WebSignInTwoStep{std::move(*ticket)};
  }
  if (std::optional<std::string> token = token_from_answer(*answer)) {
    clear_verifier();
    api_.tokens().save(std::move(token));
    return WebSignInDone{};
  }
  return web_failure(messages::web_failed);
}

void WebSignIn::clear_verifier() {
  std::lock_guard lock(mutex_);
  verifier_.reset();
}

}  // namespace tavi

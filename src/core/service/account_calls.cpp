/*
 * Signs the user in and out through the service's API and keeps the session token up to date.
 * Login, the second step and sign-up each send one request and store the token from the answer. A
 * login can end with a ticket instead, which the caller hands to the second step to get the token.
 * The stored token is what later requests authorise themselves with.
 */
#include "service/account_calls.h"

#include "base/messages.h"

namespace tavi {
namespace {

// A token in the answer signs the user in; without one the call fails with its own message.
Result<json> store_token_or_fail(Api& api, const json& answer, std::string_view failure,
                                 std::string_view code) {
  std::optional<std::string> token = token_from_answer(answer);
  if (!token) return HubError(std::string(failure), code);
  // Saving is what signs the user in; the token itself is not passed on to the caller.
  api.tokens().save(std::move(token));
  return json(nullptr);
}

Result<json> sign_in_with(Api& api, std::string_view path, const json& body,
                          std::string_view failure, std::string_view code) {
  Result<json> answer = api.request("POST", path, body);
  if (!answer) return std::move(answer).error();
  return store_token_or_fail(api, *answer, failure, code);
}

}  // namespace

std::optional<std::string> token_from_answer(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto token = answer.find("token");
  if (token == answer.end() || !token->is_string()) return std::nullopt;
  return token->get<std::string>();
}

std::optional<std::string> two_step_ticket(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto mfa = answer.find("mfa");
  auto ticket = answer.find("ticket");
  // Only the JSON value true counts, not 1 or the text "true".
  if (mfa == answer.end() || !mfa->is_boolean() || !mfa->get<bool>()) return std::nullopt;
  if (ticket == answer.end() || !ticket->is_string()) return std::nullopt;
  return ticket->get<std::string>();
}

Result<json> login(Api& api, const std::string& email, const std::string& password) {
  json body = {{"email", email}, {"password", password}, {"twoStep", true}};
  Result<json> answer = api.request("POST", "/auth/login", body);
  if (!answer) return std::move(answer).error();
  // The ticket is looked for before the token, so an answer that carries both stores nothing yet
  // and leaves the sign-in to verify_two_step.
  if (std::optional<std::string> ticket = two_step_ticket(*answer)) {
    return json{{"mfa", true}, {"ticket", *ticket}};
  }
  return store_token_or_fail(api, *answer, messages::wrong_login, "login");
}

Result<json> verify_two_step(Api& api, const std::string& ticket, const std::string& code) {
  return sign_in_with(api, "/auth/2fa/verify", {{"code", code}, {"ticket", ticket}},
                      messages::wrong_mfa_code, "mfa");
}

Result<json> sign_up(Api& api, const std::string& name, const std::string& email,
                     const std::string& password) {
  return sign_in_with(api, "/auth/signup",
                      {{"email", email}, {"name", name}, {"password", password}},
                      messages::signup_failed, "signup");
}

json logout(Api& api) {
  // The request takes its authorisation from the stored token, so it must run before the token is
  // forgotten. Without a token the service is not asked, and a failed request is ignored.
  if (api.tokens().load()) (void)api.request("POST", "/auth/logout");
  api.tokens().save(std::nullopt);
  return nullptr;
}

}  // namespace tavi

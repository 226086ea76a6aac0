#pragma once

#include "base/result.h"
#include "service/http_client.h"
#include "service/session_token_store.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tavi {

using json = nlohmann::json;

// The service's JSON API: the base address, the shared client and the session token.
class Api {
public:
  Api(HttpClient& http, std::string base_url, SessionTokenStore& tokens)
      : http_(http), base_url_(std::move(base_url)), tokens_(tokens) {}

  // One request: the bearer token when one is stored, the compact JSON body, the answer
  // parsed (a body that is not JSON counts as {}), every failure as a HubError.
  // A 401 outside "/auth/login" forgets the token.
  Result<json> request(std::string_view method, std::string_view path,
                       const std::optional<json>& body = std::nullopt);

  // The signed-in user's record; nothing when nobody is signed in.
  Result<std::optional<json>> fetch_me();

  const std::string& base_url() const { return base_url_; }
  SessionTokenStore& tokens() { return tokens_; }

private:
  HttpClient& http_;
  std::string base_url_;
  SessionTokenStore& tokens_;
};

// The process's API over http_client(), api_base_url() and session_tokens().
Api& service_api();
const std::string& api_base_url();
Result<json> api_request(std::string_view method, std::string_view path,
                         const std::optional<json>& body = std::nullopt);
Result<std::optional<json>> fetch_me();

}  // namespace tavi

/*
 * Sends JSON requests to the service and turns each outcome into parsed JSON or a HubError. The
 * token store is read anew for each request and cleared when the service no longer accepts the
 * session, so a sign-in or sign-out takes effect at the next call.
 */
#include "service/api.h"

#include "base/messages.h"
#include "base/strict_json.h"

namespace tavi {
namespace {

// The pointer leads into value and is valid only while value lives unchanged.
const std::string* string_member(const json& value, const char* key) {
  if (!value.is_object()) return nullptr;
  auto found = value.find(key);
  return found != value.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                    : nullptr;
}

json parse_or_empty_object(const std::string& body) {
  return parse_json(body).value_or(json::object());
}

}  // namespace

Result<json> Api::request(std::string_view method, std::string_view path,
                          const std::optional<json>& body) {
  if (!is_http_token(method)) return HubError(std::string(messages::bad_method));

  HttpRequest request;
  request.method = std::string(method);
  request.url = base_url_ + std::string(path);
  request.headers.emplace_back("content-type", "application/json");
  if (std::optional<std::string> token = tokens_.load()) {
    request.headers.emplace_back("authorization", "Bearer " + *token);
  }
  // Invalid UTF-8 is replaced, because dump would throw on it by default.
  if (body) request.body = body->dump(-1, ' ', false, json::error_handler_t::replace);

  std::optional<HttpAnswer> answer = http_.fetch(request);
  if (!answer) return HubError(std::string(messages::offline), "offline");

  // A body that broke off counts as {}, and the status alone then decides between success and
  // failure.
  json parsed = parse_or_empty_object(answer->body_complete ? answer->body : std::string());
  const std::string* error_text = string_member(parsed, "error");
  int status = answer->status;

  // At login a 401 concerns the credentials just sent, not the stored session, so the token stays
  // and the general error path applies.
  if (status == 401 && path != "/auth/login") {
    tokens_.save(std::nullopt);
    return HubError(error_text ? *error_text : std::string(messages::sign_in_again), "auth");
  }
  if (status >= 200 && status <= 299) return parsed;
  const std::string* code = string_member(parsed, "code");
  // The service's own code goes first; without one, a 503 gives "http-503".
  return HubError(error_text ? *error_text : messages::http_status(status),
                  code ? *code : "http-" + std::to_string(status));
}

Result<std::optional<json>> Api::fetch_me() {
  if (!tokens_.load()) return std::optional<json>();
  Result<json> me = request("GET", "/me");
  if (!me) {
    // A session the service has ended counts as signed out, not as a failure; request has already
    // dropped the token.
    if (me.error().code() == "auth") return std::optional<json>();
    return std::move(me).error();
  }
  if (!me->is_object()) return std::optional<json>();
  return std::optional<json>(std::move(*me));
}

}  // namespace tavi

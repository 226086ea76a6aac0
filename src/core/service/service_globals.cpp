// The process-wide instances of the service client, each made once on first use and
// kept until the program ends.
#include "base/identity.h"
#include "service/api.h"
#include "service/http_client.h"
#include "service/session_token_store.h"

#include <cstdlib>
#include <iostream>

namespace tavi {

HttpClient& http_client() {
  static HttpClient* client = [] {
    try {
      return new HttpClient(
          {ProxySettings::from(process_environment), service_settings().extra_ca_file});
    } catch (const std::exception& error) {
      // The hub cannot work without its client.
      std::cerr << identity::product_name << ": " << error.what() << std::endl;
      std::abort();
    }
  }();
  return *client;
}

const std::string& api_base_url() { return service_settings().api_base_url; }

SessionTokenStore& session_tokens() {
  static SessionTokenStore tokens(platform::system_secret_store());
  return tokens;
}

std::optional<std::string> load_session_token() { return session_tokens().load(); }

void save_session_token(std::optional<std::string> token) {
  session_tokens().save(std::move(token));
}

Api& service_api() {
  static Api api = [] {
    HttpClient& http = http_client();  // the client first, then the base address
    return Api(http, api_base_url(), session_tokens());
  }();
  return api;
}

Result<json> api_request(std::string_view method, std::string_view path,
                         const std::optional<json>& body) {
  return service_api().request(method, path, body);
}

Result<std::optional<json>> fetch_me() { return service_api().fetch_me(); }

}  // namespace tavi

#pragma once

#include "service/service_settings.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavi {

// The proxies named by ALL_PROXY, HTTP_PROXY, HTTPS_PROXY and NO_PROXY (lower case first,
// then upper case); the hub has no proxy setting of its own.
struct ProxySettings {
  std::string http_proxy;
  std::string https_proxy;
  std::string all_proxy;
  std::string no_proxy;

  static ProxySettings from(const EnvironmentLookup& environment);
  // The proxy for a request to the address, empty for a direct connection.
  std::string proxy_for(std::string_view url) const;
};

struct HttpClientOptions {
  ProxySettings proxies;
  std::string extra_ca_file;  // PEM, trusted besides the system's authorities; empty for none
  // A transfer that moves no byte for this long ends, waiting for an answer included.
  std::chrono::seconds stall_time{30};
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::optional<std::string> body;
};

// How a streamed exchange ended.
enum class StreamEnd {
  complete,    // the whole body arrived
  no_answer,   // no final status: network, DNS, TLS, proxy, redirects, an unformable request
  broken_off,  // the status came, the body broke off
  stalled,     // the status came, then no byte for the stall time
  stopped,     // a handler asked to stop
};

// The longest body fetch() keeps; a longer one counts as broken off. API answers are far
// smaller.
inline constexpr std::size_t answer_body_limit = 4 * 1024 * 1024;

struct HttpAnswer {
  int status = 0;
  std::string body;
  bool body_complete = true;
};

// An RFC 9110 token: a valid method or header name.
bool is_http_token(std::string_view text);

// One HTTP/1.1 client for the whole process, safe to use from many threads at once;
// idle connections are reused by whichever thread sends next.
// Every address is fetched as parse_url reads it: http or https with a host and no
// user-info, anything else is no answer. 15 s to set up a connection; a transfer that
// moves nothing for the stall time ends, and there is no other time limit. At most 10
// redirects (301, 302, 303, 307, 308), each only to https; the authorization header stays
// with the first host. Idle connections kept 90 s; the hub's user agent and "accept: */*"
// on every request.
class HttpClient {
public:
  // Throws std::runtime_error when the client cannot be built.
  explicit HttpClient(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // on_status gets the final status once, before the body; false skips the body.
  // on_chunk gets the body piece by piece; false stops the transfer.
  StreamEnd stream(const HttpRequest& request, const std::function<bool(int status)>& on_status,
                   const std::function<bool(std::string_view chunk)>& on_chunk);

  // The status and the whole body; nothing when no answer came or the transfer stalled.
  std::optional<HttpAnswer> fetch(const HttpRequest& request);

private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
  HttpClientOptions options_;
};

// The process's client, built on first use from the environment's proxies and the
// service settings' extra authorities; a client that cannot be built ends the program.
HttpClient& http_client();

}  // namespace tavi

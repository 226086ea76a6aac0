/*
 * Decides which addresses the client may fetch and what the next leg of a redirected request
 * carries. That leg starts as a copy of the current one, so a body or header dropped once is also
 * missing from legs built on it.
 */
#include "service/http_redirect.h"

namespace tavi {
namespace {

bool same_origin(const Url& a, const Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace

std::optional<Url> fetch_address(std::string_view text) {
  std::optional<Url> url = parse_url(text);
  if (!url || (url->scheme != "http" && url->scheme != "https")) return std::nullopt;
  if (!url->host || url->host->empty()) return std::nullopt;
  if (!url->username.empty() || !url->password.empty()) return std::nullopt;
  return url;
}

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HttpHop> redirected(const HttpHop& hop, int status, std::string_view location,
                                  const Url& first) {
  std::optional<Url> address = fetch_address(location);
  if (!address || address->scheme != "https") return std::nullopt;
  HttpHop next = hop;
  next.address = std::move(*address);
  // A 303 to a HEAD stays a HEAD; 307 and 308 keep method and body.
  bool to_get = (status == 303 && hop.method != "HEAD") ||
                ((status == 301 || status == 302) && hop.method == "POST");
  if (to_get) {
    next.method = "GET";
    next.body.reset();
  }
  // parse_url drops default ports, so ":443" on https equals no port; going from http to https on
  // one host still changes the origin.
  if (!same_origin(next.address, first)) {
    std::erase_if(next.headers,
                  [](const auto& header) { return ascii_lower(header.first) == "authorization"; });
  }
  return next;
}

}  // namespace tavi

#pragma once

#include "service/http_client.h"
#include "url/url.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// An address as the client fetches it: an http or https URL with a host and no user-info,
// as parse_url reads it; nothing for any other text.
std::optional<Url> fetch_address(std::string_view text);

// One leg of a request: where it goes and what it sends.
struct HttpHop {
  Url address;
  std::string method;
  std::optional<std::string> body;
  HttpHeaders headers;
};

// 301, 302, 303, 307 and 308; other statuses with a Location are answers.
bool is_redirect_status(int status);

// The leg after a redirect with the status to the location (absolute): only to https;
// a 303, or a 301 or 302 of a POST, turns into a GET without a body; the authorization
// stays behind when the location leaves the first leg's scheme, host and port.
// Nothing when the location is not an https address the client fetches.
std::optional<HttpHop> redirected(const HttpHop& hop, int status, std::string_view location,
                                  const Url& first);

}  // namespace tavi

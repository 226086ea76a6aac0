#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavi {

// An absolute URL as the WHATWG URL Standard parses it (without a base URL).
struct Url {
  std::string scheme;  // lower case
  std::string username;
  std::string password;
  std::optional<std::string> host;      // nothing for "tavihub:signin"; "" for "x:///p"
  std::optional<std::uint16_t> port;    // nothing for a scheme's default port
  std::string path;                     // "/a/b", or the whole opaque path
  bool opaque_path = false;             // "mailto:x", "tavihub:signin"
  std::optional<std::string> query;     // without the "?"
  std::optional<std::string> fragment;  // without the "#"
};

// Nothing when the input is not a valid absolute URL.
std::optional<Url> parse_url(std::string_view input);

// The URL written out as the URL Standard serialises it (its href).
std::string serialize_url(const Url& url);

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: pieces split at "&", empty ones skipped, each split at
// its first "="; "+" is a space, "%XX" that byte, ill-formed UTF-8 becomes U+FFFD.
FormPairs parse_form_urlencoded(std::string_view text);
// The pairs written in order, "name=value" joined by "&".
std::string form_urlencode(const FormPairs& pairs);

std::string ascii_lower(std::string_view text);

}  // namespace tavi

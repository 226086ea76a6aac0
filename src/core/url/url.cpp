/*
 * Splits an address into its parts, normalises them, and writes them back as text; form-encoded
 * pairs are handled here as well. Parsing cuts from the outside in: scheme, then fragment, then
 * query, and what remains is authority and path. Whether the scheme is in the special table steers
 * most later choices, such as backslashes counting as slashes and a host being required. A part
 * that is absent stays unset, which differs from one that is present but empty.
 */
#include "url/url.h"

#include "url/url_encoding.h"
#include "url/url_host.h"
#include "utf8.h"

#include <algorithm>
#include <array>

namespace tavi {
namespace {

using url_encoding::EncodeSet;

struct SpecialScheme {
  std::string_view name;
  // Empty for "file", which takes no port.
  std::optional<std::uint16_t> default_port;
};

constexpr std::array<SpecialScheme, 6> special_schemes{
    {{"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};

const SpecialScheme* find_special(std::string_view scheme) {
  for (const SpecialScheme& special : special_schemes) {
    if (special.name == scheme) return &special;
  }
  return nullptr;
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Leading and trailing C0 controls and spaces go, and every tab and line break.
std::string clean_input(std::string_view input) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as controls without the
  // cast.
  auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  std::string text;
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  }
  return text;
}

std::optional<std::string> take_scheme(std::string_view& rest) {
  if (rest.empty() || !is_alpha(rest.front())) return std::nullopt;
  std::size_t i = 1;
  while (i < rest.size() && (is_alpha(rest[i]) || is_digit(rest[i]) || rest[i] == '+' ||
                             rest[i] == '-' || rest[i] == '.')) {
    ++i;
  }
  if (i >= rest.size() || rest[i] != ':') return std::nullopt;
  std::string scheme = ascii_lower(rest.substr(0, i));
  rest.remove_prefix(i + 1);
  return scheme;
}

bool is_single_dot(std::string_view segment) {
  return segment == "." || ascii_lower(segment) == "%2e";
}

// Percent-encoded dots count as dots, so "%2E%2e" climbs one segment just as ".." does.
bool is_double_dot(std::string_view segment) {
  std::string lower = ascii_lower(segment);
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// The segments after the leading "/", with "." and ".." resolved.
std::string parse_path(std::string_view text, bool special) {
  std::vector<std::string> segments;
  auto is_separator = [&](char c) { return c == '/' || (special && c == '\\'); };
  if (!text.empty() && is_separator(text.front())) text.remove_prefix(1);
  // The loop runs at least once, so an empty text yields one empty segment and the path "/".
  while (true) {
    std::size_t end = 0;
    while (end < text.size() && !is_separator(text[end])) ++end;
    std::string_view segment = text.substr(0, end);
    bool last = end == text.size();
    if (is_double_dot(segment)) {
      // Climbing above the root is ignored: "/../a" becomes "/a".
      if (!segments.empty()) segments.pop_back();
      // A final dot segment leaves a trailing slash: "/a/b/.." pops "b", adds an empty segment and
      // gives "/a/".
      if (last) segments.emplace_back();
    } else if (is_single_dot(segment)) {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(url_encoding::encode(segment, EncodeSet::path));
    }
    if (last) break;
    text.remove_prefix(end + 1);
  }
  std::string path;
  for (const std::string& segment : segments) path += "/" + segment;
  return path;
}

// The digits as a number, leading zeros and all; nothing for an empty port.
std::optional<std::uint16_t> parse_port(std::string_view text, bool& valid) {
  // Two results are needed because no number can mean an empty port, which is valid, or a bad one.
  // "00080" gives 80; "" gives nothing but is valid; "8x" is invalid.
  valid = false;
  std::uint32_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Checked after each digit, so the value stays below 655360 and cannot overflow however long
    // the text is.
    if (value > 65535) return std::nullopt;
  }
  valid = true;
  if (text.empty()) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "user:password@host:port" into the URL; false when any part is invalid.
bool parse_authority(std::string_view authority, const SpecialScheme* special, Url& url) {
  // The last "@" ends the user-info: in "a@b@host" the user name is "a@b", with its "@" left to
  // the encoder.
  std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view userinfo = authority.substr(0, at);
    std::size_t colon = userinfo.find(':');
    url.username = url_encoding::encode(userinfo.substr(0, colon), EncodeSet::userinfo);
    if (colon != std::string_view::npos) {
      url.password = url_encoding::encode(userinfo.substr(colon + 1), EncodeSet::userinfo);
    }
    authority.remove_prefix(at + 1);
    if (authority.empty()) return false;
  }
  std::size_t colon = std::string_view::npos;
  bool in_brackets = false;
  // Colons inside brackets belong to an IPv6 address: in "[::1]:8080" the port's colon is the one
  // at index 5.
  for (std::size_t i = 0; i < authority.size() && colon == std::string_view::npos; ++i) {
    if (authority[i] == '[') in_brackets = true;
    if (authority[i] == ']') in_brackets = false;
    if (authority[i] == ':' && !in_brackets) colon = i;
  }
  std::string_view host = authority.substr(0, colon);
  bool file = special && special->name == "file";
  if (host.empty()) {
    if (special && !file) return false;
    // An empty host may not carry a port or user-info.
    if (colon != std::string_view::npos || !url.username.empty() || !url.password.empty()) {
      return false;
    }
    url.host = "";
    return true;
  }
  std::optional<std::string> parsed = parse_url_host(host, special != nullptr);
  if (!parsed) return false;
  url.host = file && *parsed == "localhost" ? "" : *parsed;
  if (colon != std::string_view::npos) {
    if (file) return false;
    bool valid = false;
    url.port = parse_port(authority.substr(colon + 1), valid);
    if (!valid) return false;
    if (special && url.port == special->default_port) url.port.reset();
  }
  return true;
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  // Only ASCII letters change, whatever the locale; bytes of UTF-8 sequences pass through.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<Url> parse_url(std::string_view input) {
  std::string cleaned = clean_input(input);
  std::string_view rest = cleaned;
  std::optional<std::string> scheme = take_scheme(rest);
  if (!scheme) return std::nullopt;
  Url url;
  url.scheme = std::move(*scheme);
  const SpecialScheme* special = find_special(url.scheme);

  // The fragment goes first, since a "?" after the "#" belongs to it: "a#b?c" has no query.
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment = url_encoding::encode(rest.substr(hash + 1), EncodeSet::fragment);
    rest = rest.substr(0, hash);
  }
  if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
    url.query = url_encoding::encode(rest.substr(question + 1),
                                     special ? EncodeSet::special_query : EncodeSet::query);
    rest = rest.substr(0, question);
  }

  auto is_slash = [&](char c) { return c == '/' || (special && c == '\\'); };
  if (special && special->name == "file") {
    // Without two slashes there is no authority to read: "file:/x" gets an empty host and the path
    // "/x".
    if (rest.size() < 2 || !is_slash(rest[0]) || !is_slash(rest[1])) {
      url.host = "";
      url.path = parse_path(rest, true);
      return url;
    }
    rest.remove_prefix(2);
  } else if (special) {
    // Any number of slashes may stand between the scheme and the host.
    while (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
  } else if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest.front() == '/') {
    url.path = parse_path(rest, false);
    return url;
  } else {
    // No slash after the scheme means no host and no segments to resolve: "tavihub:signin?code=1"
    // has the path "signin" and the query "code=1".
    url.opaque_path = true;
    url.path = url_encoding::encode(rest, EncodeSet::c0_control);
    return url;
  }

  // Query and fragment are already cut off, so only a slash or the end can close the authority.
  std::size_t authority_end = 0;
  while (authority_end < rest.size() && !is_slash(rest[authority_end])) ++authority_end;
  if (!parse_authority(rest.substr(0, authority_end), special, url)) return std::nullopt;
  rest.remove_prefix(authority_end);
  if (special || !rest.empty()) url.path = parse_path(rest, special != nullptr);
  return url;
}

std::string serialize_url(const Url& url) {
  std::string text = url.scheme + ":";
  if (url.host) {
    text += "//";
    if (!url.username.empty() || !url.password.empty()) {
      text += url.username + (url.password.empty() ? "" : ":" + url.password) + "@";
    }
    text += *url.host;
    if (url.port) text += ":" + std::to_string(*url.port);
  } else if (!url.opaque_path && url.path.starts_with("//")) {
    text += "/.";  // so that the path is not read as a host
  }
  text += url.path;
  if (url.query) text += "?" + *url.query;
  if (url.fragment) text += "#" + *url.fragment;
  return text;
}

FormPairs parse_form_urlencoded(std::string_view text) {
  auto decode = [](std::string_view part) {
    std::string spaced(part);
    // Done before percent-decoding, so that an encoded plus survives: "a%2Bb+c" becomes "a+b c".
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return utf8_lossy(url_encoding::decode(spaced));
  };
  FormPairs pairs;
  while (!text.empty()) {
    std::size_t amp = text.find('&');
    std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    // Empty pieces are skipped: "a=1&&b=2" gives two pairs.
    if (piece.empty()) continue;
    // Only the first "=" splits: "a=b=c" is "a" with "b=c". A piece without one is a name with an
    // empty value.
    std::size_t equals = piece.find('=');
    std::string_view name = piece.substr(0, equals);
    std::string_view value =
        equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
    pairs.emplace_back(decode(name), decode(value));
  }
  return pairs;
}

std::string form_urlencode(const FormPairs& pairs) {
  auto encode = [](std::string_view text) {
    std::string out;
    for (char ch : text) {
      auto c = static_cast<unsigned char>(ch);
      if (is_alpha(ch) || is_digit(ch) || ch == '*' || ch == '-' || ch == '.' || ch == '_') {
        out += ch;
      } else if (ch == ' ') {
        out += '+';
      } else {
        // Works byte by byte, so a multi-byte character becomes several escapes.
        url_encoding::append_encoded(out, c);
      }
    }
    return out;
  };
  std::string text;
  for (const auto& [name, value] : pairs) {
    // Each pair adds at least "=", so the text is empty only before the first one, even when names
    // and values are empty.
    if (!text.empty()) text += '&';
    text += encode(name) + "=" + encode(value);
  }
  return text;
}

}  // namespace tavi

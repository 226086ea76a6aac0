/*
 * Checks a site address and puts it in place of the one written into the page's text.
 */
#include "site_address.h"

#include <algorithm>
#include <cctype>

namespace tavi {
namespace {

bool is_host_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
}

}  // namespace

bool is_site_address(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (!address.starts_with(scheme) || address.size() == scheme.size()) return false;
  // A slash, quote, space or semicolon fails here, so an address with a path or a trailing slash
  // is refused.
  return std::all_of(address.begin() + scheme.size(), address.end(), is_host_character);
}

std::string with_site_address(std::string_view text, std::string_view site_address) {
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = text.find(written_site_address); at != std::string_view::npos;
       at = text.find(written_site_address, at + written_site_address.size())) {
    const std::size_t end = at + written_site_address.size();
    // A following ':' or '.' leaves the match alone, while a slash or quote lets it be replaced.
    // As done does not move, the skipped text is copied by a later append.
    if (end < text.size() && is_host_character(text[end])) continue;
    out.append(text, done, at - done).append(site_address);
    done = end;
  }
  return out.append(text, done);
}

}  // namespace tavi

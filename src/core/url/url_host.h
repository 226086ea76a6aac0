#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// The WHATWG host parser: a domain (special schemes), an IPv4 or a bracketed IPv6 address,
// or an opaque host (other schemes), in serialised form. Nothing when the host is invalid.
// Domains are ASCII only: a domain that needs IDNA (non-ASCII after percent-decoding) is
// refused rather than converted.
std::optional<std::string> parse_url_host(std::string_view input, bool special);

}  // namespace tavi

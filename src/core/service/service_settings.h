#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// Where the hub finds the maker's service. The build fixes the hosts; for tests and the
// demo, TAVILAB_HUB_API and TAVILAB_HUB_SITE name other addresses and TAVILAB_HUB_CA a
// PEM file of extra certificate authorities, trusted besides the system's (only in a
// build with TAVILAB_HUB_OVERRIDES, see service_overrides()).
struct ServiceSettings {
  std::string api_base_url;   // "https://api.tavilab.com", no trailing "/"
  std::string site_address;   // "https://tavilab.com", no trailing "/"
  std::string site_host;      // "tavilab.com": the site address's host, lower case
  std::string extra_ca_file;  // empty when none
};

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's environment variable, nothing when unset.
std::optional<std::string> process_environment(std::string_view name);

// The build's settings, with the variables that the lookup names in their place.
ServiceSettings service_settings_from(const EnvironmentLookup& environment);

// The process's environment in a build with TAVILAB_HUB_OVERRIDES; otherwise a lookup
// that finds nothing, so that only the packaged hosts and the system's roots are used.
EnvironmentLookup service_overrides();

// Made once from service_overrides(), then kept.
const ServiceSettings& service_settings();

// The text without its trailing "/" characters.
std::string without_trailing_slashes(std::string text);

}  // namespace tavi

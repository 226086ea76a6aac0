/*
 * Builds the service settings from a lookup by name, so the same code runs over the real
 * environment or over a lookup that finds nothing. service_settings() does this on its first call
 * and hands out that one object afterwards.
 */
#include "service/service_settings.h"

#include "base/build_config.h"
#include "url/url.h"

#include <cstdlib>

namespace tavi {

std::optional<std::string> process_environment(std::string_view name) {
  // getenv needs a terminating null, which a string_view does not promise, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string without_trailing_slashes(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

ServiceSettings service_settings_from(const EnvironmentLookup& environment) {
  auto setting = [&](std::string_view name, std::string_view fallback) {
    std::optional<std::string> value = environment(name);
    // A variable set to the empty text counts as unset.
    return value && !value->empty() ? *value : std::string(fallback);
  };
  ServiceSettings settings;
  settings.api_base_url = without_trailing_slashes(
      setting("TAVILAB_HUB_API", "https://" + std::string(build_config::api_host)));
  settings.site_address = without_trailing_slashes(
      setting("TAVILAB_HUB_SITE", "https://" + std::string(build_config::site_host)));
  std::optional<Url> site = parse_url(settings.site_address);
  settings.site_host = site && site->host ? ascii_lower(*site->host) : std::string();
  settings.extra_ca_file = setting("TAVILAB_HUB_CA", "");
  return settings;
}

const ServiceSettings& service_settings() {
  static const ServiceSettings settings = service_settings_from(service_overrides());
  return settings;
}

}  // namespace tavi

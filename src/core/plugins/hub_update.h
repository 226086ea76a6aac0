#pragma once

#include "base/result.h"
#include "plugins/plugin_services.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// The page call "hubUpdate": the service's Windows release when it is newer than this
// hub and has an https page, otherwise null.
Result<nlohmann::json> check_hub_update(PluginServices& services);

// The page call "hubInstall": checks again, downloads the release's installer from the
// maker's site into "tavi-hub-update", checks its SHA-256, starts it elevated with
// "/P /UPDATE /R" and ends the hub 0.4 s after answering null.
Result<nlohmann::json> install_hub_update(PluginServices& services);

// Only '.', ASCII digits and ASCII letters are kept.
std::string sanitize_version(std::string_view version);

// An installer address as it is fetched (serialised as parse_url read it), when it is
// https on the site's host or one of its subdomains; nothing otherwise.
std::optional<std::string> site_package_address(std::string_view address, std::string_view site_host);

// "hubProgress" {"pct", "phase"}.
void emit_hub_progress(PluginServices& services, std::string_view phase, std::int64_t pct);

// Ends the application with code 0 after 0.4 s, on the runtime's timer.
void exit_soon(PluginServices& services);

}  // namespace tavi

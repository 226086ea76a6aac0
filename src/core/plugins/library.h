#pragma once

#include "base/result.h"
#include "plugins/plugin_services.h"
#include "plugins/vst3_scan.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// The answer of the page call "library": {"me", "plugins"} for the signed-in user, null
// when nobody is signed in. Reads "/me", then "/catalog", then the VST3 folder, afresh.
Result<nlohmann::json> assemble_library(PluginServices& services);

// The catalog's object records completed with "formats" {"vst3": …}, "installed", and the
// default "url" and "sub"; a catalog that is not an array gives no records.
nlohmann::json library_plugins(nlohmann::json catalog, const InstalledMap& installed,
                               std::string_view site_address);

// The first plug-in of library."plugins" that is an object whose "id" is this text.
std::optional<nlohmann::json> find_plugin(const nlohmann::json& library, std::string_view id);

}  // namespace tavi

#pragma once

#include "plugin_services.h"
#include "result.h"
#include "vst3_scan.h"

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
nlohmann::json library_plugins(const nlohmann::json& catalog, const InstalledMap& installed,
                               std::string_view site_address);

}  // namespace tavi

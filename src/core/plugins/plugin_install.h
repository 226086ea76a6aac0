#pragma once

#include "base/result.h"
#include "plugins/plugin_services.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace tavi {

// The page call "install": downloads the plug-in's VST3 archive into a fresh work folder,
// checks its SHA-256, unpacks it and places the bundle, sending "progress" events.
// Answers null; the work folder is removed whatever happens.
Result<nlohmann::json> install_plugin(PluginServices& services, const std::string& id);

// The page call "uninstall": takes every installed copy of the product away, even when the
// service cannot be reached; answers how many there were.
Result<nlohmann::json> uninstall_plugin(PluginServices& services, const std::string& id);

// "progress" {"id", "pct"}.
void emit_install_progress(PluginServices& services, const std::string& id, std::int64_t pct);

}  // namespace tavi

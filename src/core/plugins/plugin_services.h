#pragma once

#include "app/runtime.h"
#include "elevation.h"
#include "plugins/placement.h"
#include "service/api.h"
#include "service/http_client.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavi {

// What the library, plug-in and hub-update calls need from the running hub. The
// program fills it with system_plugin_services(); tests put fakes in its place.
struct PluginServices {
  Api& api;
  HttpClient& http;          // plain downloads, without authorisation
  std::string site_address;  // "https://tavilab.com"
  std::string site_host;     // "tavilab.com"
  // Sends an event to the main page ("progress", "hubProgress").
  std::function<void(const std::string& event, const nlohmann::json& payload)> emit_to_page;
  platform::ElevatedRunner& elevation;
  TrashMover move_to_trash;
  // Starts the hub's installer elevated, without waiting for it.
  std::function<platform::OsStatus(const std::filesystem::path& installer, const std::string& arguments)>
      start_installer;
  Runtime& runtime;  // the exit after the hub's installer has started
  // Ends the application in order with this exit code.
  std::function<void(int exit_code)> exit_app;
};

// The process's API, HTTP client, site, elevation, Recycle Bin and installer start, with
// the running hub's event sender, runtime and exit.
PluginServices system_plugin_services(
    std::function<void(const std::string& event, const nlohmann::json& payload)> emit_to_page, Runtime& runtime,
    std::function<void(int exit_code)> exit_app);

}  // namespace tavi

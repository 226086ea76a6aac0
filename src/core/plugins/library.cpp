/*
 * Builds the page's plug-in list by joining the service's catalog with the versions found on this
 * machine. assemble_library() gathers the user, the catalog and the scan in turn and stops at the
 * first failure; library_plugins() then completes each record without any requests. find_plugin()
 * searches the assembled result.
 */
#include "plugins/library.h"

#include "base/blocking_step.h"
#include "base/json_members.h"
#include "plugins/bundle_identity.h"

namespace tavi {
namespace {

using nlohmann::json;

// Completes one catalog record (an object) in place.
void complete_record(json& record, const InstalledMap& installed, std::string_view site_address) {
  const std::string id = text_member(record, "id");
  json formats = json::object();
  if (auto old = record.find("formats"); old != record.end() && old->is_object()) {
    // Only this format is carried over, under a shorter key: {"vst3-win": A, "other": B} becomes
    // {"vst3": A}. It is moved out before the old object is replaced below.
    if (auto vst3 = old->find("vst3-win"); vst3 != old->end()) formats["vst3"] = std::move(*vst3);
  }
  record["formats"] = std::move(formats);

  // The lookup goes by bundle identifier, not by "id", so it must match the keys of the installed
  // map.
  auto found = installed.find(product_bundle_id(record));
  record["installed"] = found != installed.end() ? found->second : json();
  // Tests presence, not content, so a "url" that is null stays null.
  if (!record.contains("url")) record["url"] = std::string(site_address) + "/" + id;
  if (!record.contains("sub")) record["sub"] = "";
}

}  // namespace

json library_plugins(json catalog, const InstalledMap& installed, std::string_view site_address) {
  json plugins = json::array();
  if (!catalog.is_array()) return plugins;
  for (json& record : catalog) {
    if (!record.is_object()) continue;
    complete_record(record, installed, site_address);
    plugins.push_back(std::move(record));
  }
  return plugins;
}

Result<json> assemble_library(PluginServices& services) {
  Result<std::optional<json>> me = services.api.fetch_me();
  if (!me) return std::move(me).error();
  // Nobody signed in is a null answer and not an error, and the catalog is not requested.
  if (!*me) return json();
  Result<json> catalog = services.api.request("GET", "/catalog");
  if (!catalog) return std::move(catalog).error();
  Result<InstalledMap> installed = run_blocking_step([]() -> Result<InstalledMap> { return scan_installed_versions(); });
  if (!installed) return std::move(installed).error();
  return json{{"me", std::move(**me)}, {"plugins", library_plugins(std::move(*catalog), *installed, services.site_address)}};
}

std::optional<json> find_plugin(const json& library, std::string_view id) {
  // The library is null when nobody is signed in, which gives nothing here.
  if (!library.is_object()) return std::nullopt;
  auto plugins = library.find("plugins");
  if (plugins == library.end() || !plugins->is_array()) return std::nullopt;
  for (const json& plugin : *plugins) {
    if (!plugin.is_object()) continue;
    auto plugin_id = plugin.find("id");
    if (plugin_id != plugin.end() && plugin_id->is_string() &&
        plugin_id->get_ref<const std::string&>() == id) {
      return plugin;
    }
  }
  return std::nullopt;
}

}  // namespace tavi

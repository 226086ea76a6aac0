/*
 * Routes a page call by name to its handler and looks up plug-ins in library JSON.
 */
#include "call_table.h"

#include "messages.h"

namespace tavi {

void CallTable::add(std::string name, CallHandler handler) {
  // Adding a name again replaces the earlier handler.
  calls_.insert_or_assign(std::move(name), std::move(handler));
}

Result<nlohmann::json> CallTable::dispatch_call(std::string_view name, const CallArgs& args) const {
  // The map's std::less<> lets a string_view be looked up without building a string.
  auto row = calls_.find(name);
  if (row == calls_.end()) return HubError(messages::unknown_call(name));
  return row->second(args);
}

std::optional<nlohmann::json> find_plugin(const nlohmann::json& library, std::string_view id) {
  if (!library.is_object()) return std::nullopt;
  auto plugins = library.find("plugins");
  if (plugins == library.end() || !plugins->is_array()) return std::nullopt;
  for (const nlohmann::json& plugin : *plugins) {
    if (!plugin.is_object()) continue;
    auto plugin_id = plugin.find("id");
    if (plugin_id != plugin.end() && plugin_id->is_string() &&
        plugin_id->get_ref<const std::string&>() == id) {
      // Returns a copy, so the result does not depend on library staying alive.
      return plugin;
    }
  }
  return std::nullopt;
}

}  // namespace tavi

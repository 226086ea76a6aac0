/*
 * Turns the page's "status" report into the tray's menu. read_tray_status parses the call's
 * arguments into a TrayStatus, set_status stores it under the lock, and refresh_tray_menu rebuilds
 * the whole menu from the stored status and hands it to the host. Storing alone leaves the shown
 * menu unchanged, so a refresh has to follow.
 */
#include "app/tray.h"

#include <limits>

namespace tavi {
namespace {

std::int64_t whole_updates(const nlohmann::json& updates) {
  // is_number_integer is also true for unsigned values, so these are tested first; otherwise
  // 9223372036854775808 would be converted to a negative count. A negative number such as -3 is
  // kept as it is, and tray_menu treats it like 0.
  if (updates.is_number_unsigned()) {
    auto value = updates.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    return static_cast<std::int64_t>(value);
  }
  if (updates.is_number_integer()) return updates.get<std::int64_t>();
  return 0;  // a fraction, an exponent, too large, or not a number
}

}  // namespace

TrayStatus read_tray_status(const CallArgs& args) {
  TrayStatus status;
  if (args.empty() || !args[0].is_object()) return status;
  const nlohmann::json& object = args[0];
  if (auto name = object.find("name"); name != object.end() && name->is_string()) {
    status.name = name->get<std::string>();
  }
  if (auto updates = object.find("updates"); updates != object.end()) {
    status.updates = whole_updates(*updates);
  }
  if (auto busy = object.find("busy"); busy != object.end() && busy->is_boolean()) {
    status.busy = busy->get<bool>();
  }
  return status;
}

// With a name, 3 updates and busy set, "check" reads "Checking…" and is disabled, while
// "updateAll" reads "Update All (3)" and is enabled. Signed out with 3 updates, the label keeps
// its count but the entry is disabled. An empty name still counts as signed in.
TrayMenu tray_menu(const TrayStatus& status) {
  bool signed_in = status.name.has_value();
  std::string head = signed_in ? "Signed in as " + *status.name : "Not signed in";
  std::string update_all = status.updates > 0
                               ? "Update All (" + std::to_string(status.updates) + ")"
                               : "Update All";
  return {
      {"head", head, false},
      TrayEntry::separator(),
      {"open", "Open Tavilab Hub", true},
      {"installed", "My Plugins", signed_in},
      TrayEntry::separator(),
      {"check", status.busy ? "Checking…" : "Check for Updates", signed_in && !status.busy},
      {"updateAll", update_all, signed_in && status.updates > 0},
      TrayEntry::separator(),
      {"settings", "Settings…", signed_in},
      TrayEntry::separator(),
      {"quit", "Quit Tavilab Hub", true},
  };
}

void Tray::set_status(TrayStatus status) {
  std::lock_guard lock(tray_state_lock_);
  tray_state_ = std::move(status);
}

TrayMenu Tray::build_tray_menu() {
  std::lock_guard lock(tray_state_lock_);
  return tray_menu(tray_state_);
}

// build_tray_menu returns a finished menu and releases the lock before the host is called, so the
// lock is not held across the host's work.
void Tray::refresh_tray_menu() { host_.set_tray_menu(build_tray_menu()); }

}  // namespace tavi

#pragma once

#include "app/page_call.h"
#include "app/window_host.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace tavi {

// What the page reports for the tray: who is signed in, waiting updates, a check running.
struct TrayStatus {
  std::optional<std::string> name;  // nothing: signed out
  std::int64_t updates = 0;
  bool busy = false;

  friend bool operator==(const TrayStatus&, const TrayStatus&) = default;
};

// Read leniently from the "status" call's first argument; a member of the wrong
// type takes its default.
TrayStatus read_tray_status(const CallArgs& args);

// The 11 entries of the tray's menu for this status.
TrayMenu tray_menu(const TrayStatus& status);

// The tray's state and menu; the page is its only source.
class Tray {
public:
  explicit Tray(WindowHost& host) : host_(host) {}

  void set_status(TrayStatus status);
  TrayMenu build_tray_menu();
  void refresh_tray_menu();
  void set_tray_visible(bool visible) { host_.set_tray_visible(visible); }

private:
  WindowHost& host_;
  std::mutex tray_state_lock_;
  TrayStatus tray_state_;
};

}  // namespace tavi

#pragma once

#include "app/call_table.h"
#include "app/command_line.h"
#include "app/runtime.h"
#include "app/settings.h"
#include "app/splash_handover.h"
#include "app/tray.h"
#include "app/window_host.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// What the hub takes from the system and from the service and plug-in side.
struct HubServices {
  // The system.
  std::function<void()> hold_instance_marker;
  std::function<void()> register_program;  // its path and the link scheme; failures ignored
  std::function<void(const std::string& target)> shell_open;  // a web address or a folder
  LoginItem open_at_login;
  std::filesystem::path settings_base;  // roaming application data, or "."
  // The plug-in and service side.
  std::function<std::filesystem::path()> vst3_root;
  std::function<std::filesystem::path()> maker_folder;
  std::function<std::string()> api_base_url;
  std::function<void(std::string link)> handle_deep_link;  // a tavihub: sign-in link
};

enum class WindowEvent { close_requested, focused, unfocused };
enum class TrayIconEvent { left_click_released, other };

// How an accepted invocation ends: resolved with the answer's JSON text, or rejected
// with the bridge's message. May be called from any thread.
using InvokeReply = std::function<void(bool resolved, std::string text)>;

// The running hub: set-up, page calls and events, the start-up windows and the tray.
class HubApp {
public:
  HubApp(WindowHost& host, Runtime& runtime, HubServices services, bool start_hidden);

  // The table of page calls; flows of other parts add their rows before set-up.
  CallTable& calls() { return calls_; }
  SettingsStore& settings() { return settings_; }

  // Runs once when the event loop starts; a failure is fatal.
  Status setup_app(std::optional<std::string> launch_link, bool start_hidden);

  // Accepts only the command "hub" (its call runs on a worker and answers through
  // `reply`); false for any other command, which the bridge then rejects.
  bool handle_invoke(std::string_view command, std::string argument_text, InvokeReply reply);

  void emit_to_page(std::string_view name, const nlohmann::json& data);
  void show_main_window() { handover_.show_main_window(); }
  void close_main_window();

  void on_second_instance(const CommandLine& args);
  void on_page_loaded(std::string_view label);
  // True when the window must stay (its close request is refused).
  bool on_window_event(std::string_view label, WindowEvent event);
  void on_tray_menu_pick(std::string_view id);
  void on_tray_icon_event(TrayIconEvent event);

private:
  void add_small_calls();
  Result<nlohmann::json> set_settings(const CallArgs& args);
  void open_folder();
  void window_action(std::string_view action);
  void start_stale_timer();

  WindowHost& host_;
  Runtime& runtime_;
  HubServices services_;
  SettingsStore settings_;
  SplashHandover handover_;
  Tray tray_;
  CallTable calls_;
};

}  // namespace tavi

// The page calls the hub answers itself: settings, folders, web pages, the tray's
// status, window actions and the splash's steps.
#include "app/hub_app.h"
#include "utf8.h"

#include <system_error>

namespace tavi {
namespace {

Result<nlohmann::json> null_data() { return nlohmann::json(nullptr); }

// A missing argument and one that is not a JSON number both read as 0, so a splash step sent
// without its fraction still goes through, with frac 0.
double arg_number(const CallArgs& args, std::size_t i) {
  if (i < args.size() && args[i].is_number()) return args[i].get<double>();
  return 0;
}

}  // namespace

void HubApp::add_small_calls() {
  calls_.add("settings", [this](const CallArgs&) -> Result<nlohmann::json> {
    return settings_.settings_answer(settings_.load_settings());
  });
  calls_.add("setSettings", [this](const CallArgs& args) { return set_settings(args); });
  calls_.add("openFolder", [this](const CallArgs&) {
    open_folder();
    return null_data();
  });
  calls_.add("openWeb", [this](const CallArgs& args) {
    std::string url = arg_string(args, 0);
    if (url.starts_with("https://")) services_.shell_open(url);
    return null_data();
  });
  calls_.add("status", [this](const CallArgs& args) {
    tray_.set_status(read_tray_status(args));
    // The menu is built from the stored status, so the store has to come first; the other way
    // round the tray would show the previous report.
    tray_.refresh_tray_menu();
    return null_data();
  });
  calls_.add("window", [this](const CallArgs& args) {
    window_action(arg_string(args, 0));
    return null_data();
  });
  calls_.add("splash", [this](const CallArgs& args) {
    handover_.splash_step({arg_string(args, 0), arg_string(args, 1), arg_number(args, 2)});
    return null_data();
  });
  calls_.add("ready", [this](const CallArgs&) {
    handover_.on_page_ready();
    return null_data();
  });
  calls_.add("hover", [](const CallArgs&) { return null_data(); });
}

Result<nlohmann::json> HubApp::set_settings(const CallArgs& args) {
  static const nlohmann::json no_patch = nlohmann::json::object();
  // The empty object is static because patch is a reference that must stay valid for the whole
  // call. A call without an object thus acts as an empty patch.
  const nlohmann::json& patch = !args.empty() && args[0].is_object() ? args[0] : no_patch;
  // The system's login entry changes before the file does: if that fails, the call ends with its
  // error, nothing of the patch is stored and the tray stays as it was.
  if (auto login = patch.find("openAtLogin"); login != patch.end() && login->is_boolean()) {
    Status changed = settings_.set_open_at_login(login->get<bool>());
    if (!changed) return changed.error();
  }
  nlohmann::json merged = settings_.merge_settings(patch);
  // Decided from the merged settings and not from the patch, so a patch that leaves out "menuBar"
  // does not bring back a tray the user has turned off.
  tray_.set_tray_visible(!menu_bar_off(merged));
  return settings_.settings_answer(std::move(merged));
}

void HubApp::open_folder() {
  std::filesystem::path folder = services_.maker_folder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // This test decides, not the error of the creation before it, so a failed creation and a plain
  // file in the folder's place both lead to the plug-ins folder.
  if (!std::filesystem::is_directory(folder, error)) folder = services_.vst3_root();
  services_.shell_open(path_text(folder));
}

void HubApp::window_action(std::string_view action) {
  if (action == "close") {
    close_main_window();
  } else if (action == "min") {
    host_.minimise(main_label);
  } else if (action == "drag") {
    host_.start_drag(main_label);
  }
}

}  // namespace tavi

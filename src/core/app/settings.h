#pragma once

#include "base/result.h"
#include "os_error.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace tavi {

// The longest settings file read. The hub writes a few hundred bytes; a longer file, like
// anything but a regular file, counts as one that cannot be read.
inline constexpr std::size_t max_settings_file_bytes = 1 << 20;

// The facts the settings answer shows besides the file; filled where those live.
struct SettingsFacts {
  std::function<std::filesystem::path()> vst3_root;  // the plug-ins folder
  std::function<std::string()> api_base_url;         // shown as "backend"
};

// Open at Login, kept by the system (the Run value, or an autostart entry).
struct LoginItem {
  std::function<bool()> enabled;
  std::function<platform::OsStatus(bool on)> set;
};

// The user's preferences in "settings.json", read afresh at every use and replaced
// whole through "settings.json.tmp" and a rename, so a reader sees the old file or the
// new one, never half of one. Readers take no lock; writers take turns, so two changes
// at once neither share the temporary file nor lose each other's members.
class SettingsStore {
public:
  // `base`: the roaming application data folder (or "." when there is none).
  SettingsStore(std::filesystem::path base, SettingsFacts facts, LoginItem login);

  std::filesystem::path settings_dir() const;  // created when missing
  nlohmann::json load_settings() const;        // the defaults when the file is unusable
  nlohmann::json merge_settings(const nlohmann::json& patch);  // never fails
  nlohmann::json settings_answer(nlohmann::json settings) const;
  Status set_open_at_login(bool on) const;

private:
  std::filesystem::path base_;
  SettingsFacts facts_;
  LoginItem login_;
  std::mutex write_lock_;
};

// Whether "menuBar" is stored as the JSON boolean false.
bool menu_bar_off(const nlohmann::json& settings);

// The file's form: two-space indentation, keys in ascending byte order.
std::string settings_file_text(const nlohmann::json& settings);

}  // namespace tavi

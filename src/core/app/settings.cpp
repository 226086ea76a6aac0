/*
 * Keeps the user's settings as one JSON object in a file. load_settings reads it and forces the
 * fixed members, merge_settings lays a patch over it and replaces the file, and settings_answer
 * adds facts that are looked up at the time of asking. File trouble is not reported: reading falls
 * back to the defaults, and a failed write leaves the earlier file in place.
 */
#include "app/settings.h"

#include "base/identity.h"
#include "base/messages.h"
#include "base/strict_json.h"
#include "regular_file.h"
#include "utf8.h"

#include <fstream>
#include <system_error>

namespace tavi {
namespace {

constexpr std::string_view folder_name = "Tavilab Hub";
constexpr std::string_view file_name = "settings.json";
constexpr std::string_view temporary_name = "settings.json.tmp";

nlohmann::json forced_formats() { return {{"au", false}, {"vst3", true}}; }

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a write that fails only at this point still shows in
  // fail().
  out.close();
  return !out.fail();
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path base, SettingsFacts facts, LoginItem login)
    : base_(std::move(base)), facts_(std::move(facts)), login_(std::move(login)) {}

std::filesystem::path SettingsStore::settings_dir() const {
  std::filesystem::path dir = base_ / folder_name;
  std::error_code ignored;
  // A failure here surfaces later: the file in the folder can then be neither read nor written.
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

nlohmann::json SettingsStore::load_settings() const {
  // The file's members over the defaults, whose only member "formats" is forced anyway.
  nlohmann::json settings = nlohmann::json::object();
  if (auto bytes = platform::read_regular_file(settings_dir() / file_name, max_settings_file_bytes)) {
    std::optional<nlohmann::json> stored = parse_json(*bytes);
    if (stored && stored->is_object()) settings = std::move(*stored);
  }
  // Set after the stored members, so neither the file nor a patch can change the formats: a patch
  // with "au" true still reads back as false.
  settings["formats"] = forced_formats();
  return settings;
}

nlohmann::json SettingsStore::merge_settings(const nlohmann::json& patch) {
  // Held over reading, merging and writing; otherwise two patches at the same time could both
  // start from the old file, and the later write would drop the other's change.
  std::lock_guard lock(write_lock_);
  nlohmann::json current = load_settings();
  for (auto& [key, value] : patch.items()) {
    // The login item holds this value, so it is kept out of the file; settings_answer asks the
    // login item for it.
    if (key != "openAtLogin") current[key] = value;
  }
  std::filesystem::path dir = settings_dir();
  const std::string text = settings_file_text(current);
  // A longer file would read back as the defaults: the one there stays.
  if (text.size() <= max_settings_file_bytes && write_file(dir / temporary_name, text)) {
    std::error_code ignored;
    std::filesystem::rename(dir / temporary_name, dir / file_name, ignored);
  }
  // Reading back returns what is really stored: if the write failed, the caller sees the old
  // values.
  return load_settings();
}

nlohmann::json SettingsStore::settings_answer(nlohmann::json settings) const {
  settings["root"] = path_text(facts_.vst3_root());
  settings["version"] = identity::version;
  settings["backend"] = facts_.api_base_url();
  settings["platform"] = "win";
  settings["openAtLogin"] = login_.enabled();
  return settings;
}

Status SettingsStore::set_open_at_login(bool on) const {
  platform::OsStatus done = login_.set(on);
  if (const auto* error = std::get_if<platform::OsError>(&done)) {
    return HubError(messages::open_at_login_refused(error->text));
  }
  return success();
}

bool menu_bar_off(const nlohmann::json& settings) {
  auto menu_bar = settings.find("menuBar");
  // Only an explicit false turns it off; a missing member or another type, such as the number 0,
  // counts as on.
  return menu_bar != settings.end() && menu_bar->is_boolean() && !menu_bar->get<bool>();
}

std::string settings_file_text(const nlohmann::json& settings) {
  // The replace handler substitutes invalid UTF-8 in a string, where the default one would throw.
  return settings.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tavi

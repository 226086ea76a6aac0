#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every fixed user-facing text of the failure record, in one place.
namespace tavi::messages {

inline constexpr std::string_view offline = "Can’t reach Tavilab. Check your connection.";
inline constexpr std::string_view sign_in_again = "Please sign in again.";
inline constexpr std::string_view wrong_login = "Wrong email or password.";
inline constexpr std::string_view wrong_mfa_code = "That code didn’t work. Check the app and try again.";
inline constexpr std::string_view signup_failed = "Couldn’t create the account.";
inline constexpr std::string_view web_link_broken = "That sign in link is broken. Try again.";
inline constexpr std::string_view web_other_hub =
    "That sign in started in another Hub. Press Continue in the Hub again.";
inline constexpr std::string_view web_failed = "Couldn’t sign in. Try again.";
inline constexpr std::string_view update_damaged = "The update download is damaged. Try again.";
inline constexpr std::string_view hub_current = "The Hub is up to date";
inline constexpr std::string_view update_cancelled = "Update cancelled";
inline constexpr std::string_view elevation_refused =
    "Windows didn’t give the Hub permission to change the plug-ins folder.";
inline constexpr std::string_view unknown_plugin = "Unknown plugin";
inline constexpr std::string_view no_vst3_inside = "No VST3 plugin inside the download";
inline constexpr std::string_view bad_method = "Bad method";
inline constexpr std::string_view folder_change_failed = "Couldn’t change the plug-ins folder.";
inline constexpr std::string_view path_not_utf8 = "path contains invalid UTF-8 characters";

inline std::string http_status(int status) {
  return "Something went wrong (" + std::to_string(status) + ").";
}
inline std::string download_failed(int status) {
  return "Download failed (" + std::to_string(status) + ")";
}
inline std::string not_for_windows(std::string_view plugin) {
  return std::string(plugin) + " isn’t out for Windows yet.";
}
inline std::string digest_missing(std::string_view plugin, std::string_view support_address) {
  return std::string(plugin) + " can’t be checked, so it wasn’t installed. Write to " +
         std::string(support_address) + ".";
}
inline std::string download_damaged(std::string_view plugin) {
  return std::string(plugin) + " VST3 download is damaged. Try again.";
}
inline std::string no_package(std::string_view site_host) {
  return "This update can’t be installed from the Hub. Get it at " + std::string(site_host) +
         "/download.";
}
inline std::string unknown_call(std::string_view call) {
  return "Unknown call " + std::string(call);
}
inline std::string no_download(std::string_view plugin) {
  return "No download for " + std::string(plugin);
}
inline std::string folder_change_failed_with(std::string_view error) {
  return "Couldn’t change the plug-ins folder: " + std::string(error);
}
inline std::string archive_entry_outside(std::string_view entry) {
  return "The archive entry " + std::string(entry) + " leads outside its folder";
}
inline std::string archive_entry_link(std::string_view entry) {
  return "The archive entry " + std::string(entry) + " is a link";
}
inline std::string archive_entry_larger(std::string_view entry) {
  return "The archive entry " + std::string(entry) + " is larger than the archive says";
}
inline std::string archive_too_large(std::string_view size, std::string_view limit) {
  return "The archive would unpack to " + std::string(size) + ", more than the Hub’s limit of " + std::string(limit);
}
inline std::string no_space_to_unpack(std::string_view needed, std::string_view free) {
  return "Not enough free disk space to unpack the archive: it needs " + std::string(needed) + " and " +
         std::string(free) + " are free";
}
inline std::string archive_too_many_paths(std::uint64_t limit) {
  return "The archive would unpack to more files and folders than the Hub’s limit of " + std::to_string(limit);
}
inline std::string open_at_login_refused(std::string_view error) {
  return "Windows didn’t let the Hub change Open at Login: " + std::string(error);
}

// The page bridge's own rejections of an invocation (not failure records).
inline constexpr std::string_view invoke_not_an_object =
    "invalid args for command `hub`: expected a JSON object";
inline std::string invoke_missing(std::string_view key) {
  return "invalid args `" + std::string(key) + "` for command `hub`: command hub missing required key " +
         std::string(key);
}
inline std::string invoke_mistyped(std::string_view key, std::string_view expected) {
  return "invalid args `" + std::string(key) + "` for command `hub`: expected " +
         std::string(expected);
}
inline std::string unknown_command(std::string_view command) {
  return "command " + std::string(command) + " not found";
}
inline constexpr std::string_view call_failed = "Something went wrong in the Hub.";

// Fatal failures of set-up.
inline constexpr std::string_view main_window_failed = "the main window could not be created";
inline constexpr std::string_view tray_failed = "the tray icon could not be created";

}  // namespace tavi::messages

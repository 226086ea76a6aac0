#pragma once

#include "os_error.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavi::platform {

// Roaming AppData; on Linux $XDG_CONFIG_HOME, else ~/.config.
OsResult<std::filesystem::path> roaming_app_data();
// The user's temporary folder.
std::filesystem::path temporary_folder();
// The machine-wide VST3 folder: CommonProgramW6432, else CommonProgramFiles, followed
// by "VST3"; on Linux the same two variables when set, else /usr/local/lib/vst3.
std::filesystem::path machine_vst3_folder();
// The path as UTF-8 text, each part that is not valid Unicode replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);
// The running program's own file.
OsResult<std::filesystem::path> current_exe_path();
// The canonical (final) form of an existing path.
OsResult<std::filesystem::path> canonical_path(const std::filesystem::path& path);
// Whether the path itself, a link not followed, is a folder owned by the user the
// program runs as (on Linux its real user id).
bool is_own_folder(const std::filesystem::path& path);
// Copies one file, replacing the target (CopyFileExW on Windows).
OsStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The marker held for the whole run ("Local\Tavilab.Hub"); nothing tests it.
class MarkerMutex {
public:
  MarkerMutex();
  ~MarkerMutex();
  MarkerMutex(const MarkerMutex&) = delete;
  MarkerMutex& operator=(const MarkerMutex&) = delete;

private:
  void* handle_ = nullptr;
};

}  // namespace tavi::platform

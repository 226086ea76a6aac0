#include "folders.h"

#include "unique_handle_windows.h"
#include "wide_text_windows.h"

#include <windows.h>
#include <aclapi.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

// Calls fill(buffer, capacity) with a growing buffer until the text fits; fill gives
// the length it wrote, or the capacity it needs, or 0 on failure.
template <class Fill>
std::optional<std::wstring> grown_text(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return buffer.substr(0, length);
    buffer.resize(std::max<std::size_t>(length + 1, buffer.size() * 2));
  }
}

// A variable's value when it is set and valid UTF-16 (an empty value included).
std::optional<std::wstring> text_variable(const wchar_t* name) {
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  if (!to_utf8_strict(value)) return std::nullopt;
  return value;
}

struct LocalMemoryFree {
  void operator()(void* memory) const { LocalFree(memory); }
};

// The user of the process's token, in a buffer that holds the TOKEN_USER.
std::optional<std::vector<unsigned char>> token_user() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
  UniqueHandle token(raw);
  DWORD size = 0;
  GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !GetTokenInformation(raw, TokenUser, buffer.data(), size, &size)) return std::nullopt;
  return buffer;
}

bool ends_with_separator(const std::wstring& text) {
  return !text.empty() && (text.back() == L'\\' || text.back() == L'/');
}

}  // namespace

OsResult<fs::path> roaming_app_data() {
  wchar_t* folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
  if (FAILED(result)) {
    CoTaskMemFree(folder);
    return os_error(static_cast<int>(result));
  }
  fs::path path(folder);
  CoTaskMemFree(folder);
  return path;
}

// GetTempPathW's folder without its trailing separator, so it joins and compares
// like any other folder.
fs::path temporary_folder() {
  auto folder = grown_text([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
  if (!folder) return fs::path(L"C:\\Windows\\Temp");
  if (ends_with_separator(*folder) && folder->size() > 3) folder->pop_back();
  return fs::path(*folder);
}

// The base joined with "VST3", with a '\' between unless the base ends with a separator.
fs::path machine_vst3_folder() {
  auto base = text_variable(L"CommonProgramW6432");
  if (!base) base = text_variable(L"CommonProgramFiles");
  if (!base) base = L"C:\\Program Files\\Common Files";
  return fs::path(*base + (ends_with_separator(*base) ? L"" : L"\\") + L"VST3");
}

std::string path_text(const fs::path& path) { return to_utf8(path.native()); }

OsResult<fs::path> current_exe_path() {
  auto path = grown_text([](wchar_t* buffer, DWORD size) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, size);
    return length == size ? size : length;  // a cut-off name asks for more room
  });
  if (!path) return last_os_error();
  return fs::path(*path);
}

// GetFinalPathNameByHandleW of the opened path: links resolved, the letter case and
// the \\?\ form as the file system reports them.
OsResult<fs::path> canonical_path(const fs::path& path) {
  UniqueHandle file(CreateFileW(path.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    return last_os_error();
  }
  auto final_path = grown_text([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(file.get(), buffer, size,
                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  if (!final_path) return last_os_error();
  return fs::path(*final_path);
}

bool is_own_folder(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                            nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  std::unique_ptr<void, LocalMemoryFree> held(descriptor);
  const auto user = token_user();
  return user && owner && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user->data())->User.Sid);
}

OsStatus copy_file(const fs::path& from, const fs::path& to) {
  if (!CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0)) return last_os_error();
  return Done{};
}

// The named mutex, held (not owned) for the run; a mutex of that name that exists
// already, or a failure, changes nothing.
MarkerMutex::MarkerMutex() : handle_(CreateMutexW(nullptr, FALSE, L"Local\\Tavilab.Hub")) {}

MarkerMutex::~MarkerMutex() {
  if (handle_) CloseHandle(handle_);
}

}  // namespace tavi::platform

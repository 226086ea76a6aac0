/*
 * Starts programs through the shell's "runas" verb, which raises the elevation prompt when one is
 * needed. Both entry points keep their wide strings in locals, let runas() fill a launch record
 * that points into them, and pass it to ShellExecuteExW within a ComScope. The runner asks for the
 * process handle and waits on it, while the installer start asks for none and returns once the
 * launch succeeds.
 */
#include "elevation.h"

#include "com_scope_windows.h"
#include "command_line_windows.h"
#include "wide_text_windows.h"

#include <windows.h>
#include <shellapi.h>

namespace tavi::platform {
namespace {

#ifdef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOW) == 112);
#endif

// The "runas" start of one program; the prompt (when there is one) belongs to the call.
SHELLEXECUTEINFOW runas(const std::wstring& file, const std::wstring& parameters, ULONG mask,
                        int show) {
  // The record borrows the text of both strings, so the caller must keep them alive until
  // ShellExecuteExW returns.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = show;
  return info;
}

class RunasRunner final : public ElevatedRunner {
 public:
  OsResult<int> run_and_wait(const std::filesystem::path& program,
                             const std::vector<std::string>& args) override {
    ComScope com;
    const std::wstring file = program.wstring();
    const std::wstring parameters = join_arguments(args);
    SHELLEXECUTEINFOW info = runas(file, parameters, SEE_MASK_NOCLOSEPROCESS, SW_HIDE);
    if (!ShellExecuteExW(&info)) return last_os_error();
    // The shell can report success without giving a process handle, and then there is nothing to
    // wait on.
    if (!info.hProcess) return os_error(ERROR_INVALID_HANDLE);
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 1;
    // An exit code that cannot be read counts as 1, so it does not pass for success.
    if (!GetExitCodeProcess(info.hProcess, &code)) code = 1;
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
  }
};

}  // namespace

ElevatedRunner& system_elevated_runner() {
  static RunasRunner runner;
  return runner;
}

OsStatus start_installer_elevated(const std::filesystem::path& installer,
                                  const std::string& arguments) {
  ComScope com;
  const std::wstring file = installer.wstring();
  const std::wstring parameters = to_wide(arguments);
  SHELLEXECUTEINFOW info = runas(file, parameters, 0, SW_SHOWNORMAL);
  if (!ShellExecuteExW(&info)) return last_os_error();
  return Done{};
}

}  // namespace tavi::platform

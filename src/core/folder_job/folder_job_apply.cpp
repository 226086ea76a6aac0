/*
 * Tries the job in this process and turns to an elevated copy only when permission was denied; any
 * other error is reported at once.
 */
#include "folder_job/folder_job_apply.h"

#include "base/messages.h"
#include "folder_job/folder_ops.h"
#include "folders.h"
#include "os_error.h"

namespace tavi {

Status apply_folder_job(Job job, platform::ElevatedRunner& elevation) {
  std::error_code error = run_folder_job(job);
  if (!error) return success();
  if (!platform::is_permission_denied(error)) return HubError(messages::folder_change_failed_with(io_error_text(error)));

  // The second run can repeat removals already done, because remove_path counts a missing path as
  // success.
  Result<std::string> text = job_text(job);
  if (!text) return std::move(text).error();
  auto program = platform::current_exe_path();
  if (const auto* path = std::get_if<std::filesystem::path>(&program)) {
    auto exit_code = elevation.run_and_wait(*path, {"--elevated", *text});
    if (const int* code = std::get_if<int>(&exit_code)) {
      if (*code == job_exit::done) return success();
      return HubError(std::string(messages::folder_change_failed));
    }
  }
  // Reached when the program's own path is unknown or the elevated run gave no exit code.
  return HubError::with_code(std::string(messages::elevation_refused), "elevation");
}

}  // namespace tavi

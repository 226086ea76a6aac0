/*
 * Decodes one job, checks all its paths before the first change on disk, then runs it, turning the
 * outcome of each stage into a job_exit code.
 */
#include "folder_job/folder_job_entry.h"

#include "folder_job/folder_job.h"
#include "folder_job/folder_job_checks.h"
#include "folder_job/folder_ops.h"

namespace tavi {

int run_elevated_job(std::string_view job_text) {
  std::variant<Job, int> decoded = decode_job_text(job_text);
  if (const int* refused = std::get_if<int>(&decoded)) return *refused;
  const Job& job = std::get<Job>(decoded);
  if (!job_paths_allowed(job)) return job_exit::path_refused;
  return run_folder_job(job) ? job_exit::step_failed : job_exit::done;
}

}  // namespace tavi

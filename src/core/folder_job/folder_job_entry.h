#pragma once

#include <string_view>

namespace tavi {

// The process entry of an elevated copy: runs one encoded folder job, gives its exit code.
int run_elevated_job(std::string_view job_text);

}  // namespace tavi

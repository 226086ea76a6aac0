#pragma once

#include "base/result.h"
#include "elevation.h"
#include "folder_job/folder_job.h"

namespace tavi {

// Runs the job; when the system refuses it for lack of rights, has an elevated copy of
// the program run it again from its first step, and waits for that copy's end.
Status apply_folder_job(Job job, platform::ElevatedRunner& elevation);

}  // namespace tavi

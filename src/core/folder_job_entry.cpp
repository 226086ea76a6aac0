#include "folder_job_entry.h"

namespace tavi {

// Folder jobs are not carried out yet: every job text counts as unreadable.
int run_elevated_job(std::string_view) { return 2; }

}  // namespace tavi

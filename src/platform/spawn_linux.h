#pragma once

#include "os_error.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavi::platform {

// Starts a program found on PATH with these arguments (argv[0] first), no shell involved.
OsResult<pid_t> spawn_program(const std::vector<std::string>& argv);

// Waits for the process to end: its exit code, or 128 + the signal that ended it.
OsResult<int> wait_for_exit(pid_t pid);

// Reaps the process on a thread of its own once it ends; nobody waits for it.
void reap_when_done(pid_t pid);

}  // namespace tavi::platform

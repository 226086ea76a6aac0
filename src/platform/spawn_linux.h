#pragma once

#include "os_error.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavi::platform {

// Starts a program found on PATH with these arguments (argv[0] first), no shell involved.
OsResult<pid_t> spawn_program(const std::vector<std::string>& argv);

// Waits for the process to end: its exit code, or 128 + the signal that ended it.
OsResult<int> wait_for_exit(pid_t pid);

// The exit code (as wait_for_exit gives it) once the process has ended, else nothing.
OsResult<std::optional<int>> exit_code_if_ended(pid_t pid);

// Reaps the process on a thread of its own once it ends; nobody waits for it.
void reap_when_done(pid_t pid);

// Whether the process now runs a file of this name. The system names a process after
// at most 15 bytes of the name of the file it started last (/proc/<pid>/comm) and shows
// that name also for a process of another user, whose /proc/<pid>/exe stays hidden.
bool runs_file_named(pid_t pid, const std::filesystem::path& file);

}  // namespace tavi::platform

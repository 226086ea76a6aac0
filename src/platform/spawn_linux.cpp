/*
 * Starts child processes and collects their exit status. A pid from spawn_program should go to
 * exactly one of wait_for_exit or reap_when_done, as a process can be reaped only once and stays a
 * zombie until then.
 */
#include "spawn_linux.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace tavi::platform {

OsResult<pid_t> spawn_program(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  // The pointers borrow from argv, which must hold at least the program name.
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno.
  const int error = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
  if (error) return os_error(error);
  return pid;
}

OsResult<int> wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return last_os_error();
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A process ended by signal 9 gives 128 + 9 = 137.
  return 128 + WTERMSIG(status);
}

void reap_when_done(pid_t pid) {
  std::thread([pid] { wait_for_exit(pid); }).detach();
}

}  // namespace tavi::platform

/*
 * Starts child processes and collects how they ended. The pid from spawn_program goes to one of
 * the waiting functions, and once one of them has reaped the child, a later wait for that pid
 * fails.
 */
#include "spawn_linux.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <thread>

extern char** environ;

namespace tavi::platform {

OsResult<pid_t> spawn_program(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  // The pointers borrow from argv, which must hold at least the program's name.
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
  // posix_spawnp returns its error number instead of setting errno.
  if (error) return os_error(error);
  return pid;
}

namespace {

// Exit code 3 stays 3; an end by signal 9 gives 137.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

OsResult<int> wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return last_os_error();
  }
  return exit_code(status);
}

OsResult<std::optional<int>> exit_code_if_ended(pid_t pid) {
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) < 0) {
    if (errno != EINTR) return last_os_error();
  }
  // With WNOHANG, 0 means that the child is still running.
  if (ended == 0) return std::optional<int>();
  return std::optional<int>(exit_code(status));
}

void reap_when_done(pid_t pid) {
  std::thread([pid] { wait_for_exit(pid); }).detach();
}

bool runs_file_named(pid_t pid, const std::filesystem::path& file) {
  constexpr std::size_t longest_process_name = 15;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  // The file's name is cut as the system cuts it: "tavilab-hub-service" is compared as
  // "tavilab-hub-ser". A process that is gone has no comm file, which gives false.
  return std::getline(comm, name) && name == file.filename().string().substr(0, longest_process_name);
}

}  // namespace tavi::platform

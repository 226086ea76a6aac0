#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavi {

// The process's arguments, the program's own path first.
using CommandLine = std::vector<std::string>;

struct StartOptions {
  // Set when this process only runs one folder job: the job text (empty when missing).
  std::optional<std::string> elevated_job;
  bool start_hidden = false;
  std::optional<std::string> launch_link;
};

StartOptions read_start_options(const CommandLine& args);

// True when the argument begins with "tavihub:", ASCII letters in any case.
bool is_sign_in_link(std::string_view arg);
std::optional<std::string> first_sign_in_link(const CommandLine& args);

// What the running copy does with the command line of a later launch.
struct LaterLaunch {
  enum class Action { finish_sign_in, keep_windows, show_main_window };
  Action action;
  std::string link;  // set for finish_sign_in
};

LaterLaunch later_launch_action(const CommandLine& args);

}  // namespace tavi

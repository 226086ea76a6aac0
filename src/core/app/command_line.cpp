/*
 * Interprets a command line in two situations: read_start_options for the process's own start,
 * later_launch_action for one that a later launch handed over. Both look for the link and the
 * background switch anywhere in the list, while the elevated switch counts only directly after the
 * program's path.
 */
#include "app/command_line.h"

#include <algorithm>

namespace tavi {
namespace {

constexpr std::string_view elevated_switch = "--elevated";
constexpr std::string_view background_switch = "--background";
constexpr std::string_view link_scheme = "tavihub:";

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_background_switch(const CommandLine& args) {
  return std::find(args.begin(), args.end(), background_switch) != args.end();
}

}  // namespace

bool is_sign_in_link(std::string_view arg) {
  // Without this check std::equal would read past the end of a shorter argument.
  if (arg.size() < link_scheme.size()) return false;
  return std::equal(link_scheme.begin(), link_scheme.end(), arg.begin(),
                    [](char scheme, char c) { return scheme == ascii_lower(c); });
}

std::optional<std::string> first_sign_in_link(const CommandLine& args) {
  auto link = std::find_if(args.begin(), args.end(), is_sign_in_link);
  if (link == args.end()) return std::nullopt;
  return *link;
}

StartOptions read_start_options(const CommandLine& args) {
  StartOptions options;
  // An elevated job leaves the other options at their defaults; with the switch but no third
  // argument the job is empty text, not nullopt.
  if (args.size() >= 2 && args[1] == elevated_switch) {
    options.elevated_job = args.size() >= 3 ? args[2] : std::string();
    return options;
  }
  options.start_hidden = has_background_switch(args);
  options.launch_link = first_sign_in_link(args);
  return options;
}

LaterLaunch later_launch_action(const CommandLine& args) {
  // A link wins over the background switch when both are present.
  if (auto link = first_sign_in_link(args)) {
    return {LaterLaunch::Action::finish_sign_in, std::move(*link)};
  }
  if (!args.empty() && has_background_switch(args)) return {LaterLaunch::Action::keep_windows, {}};
  return {LaterLaunch::Action::show_main_window, {}};
}

}  // namespace tavi

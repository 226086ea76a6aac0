#pragma once

#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavi {

// One change to the plug-ins folder: paths removed in order, then one tree copied.
struct Job {
  struct Copy {
    std::filesystem::path source;
    std::filesystem::path target;
    friend bool operator==(const Copy&, const Copy&) = default;
  };
  std::vector<std::filesystem::path> remove;
  std::optional<Copy> copy;
  friend bool operator==(const Job&, const Job&) = default;
};

// The exit codes of the elevated copy.
namespace job_exit {
inline constexpr int done = 0;
inline constexpr int step_failed = 1;
inline constexpr int bad_encoding = 2;
inline constexpr int not_a_job = 3;
inline constexpr int path_refused = 4;
}  // namespace job_exit

// Compact JSON, "remove" before "copy".
Result<std::string> job_json(const Job& job);
// The job as it travels on the elevated copy's command line: its JSON in base64url.
Result<std::string> job_text(const Job& job);

// The JSON reader: {"remove": [...], "copy": null | [source, target]} with members in any
// order and others skipped, or [remove, copy]; nothing for anything else.
std::optional<Job> read_job(std::string_view json);

// The command-line argument back to a job, or the exit code that refuses it (2 or 3).
std::variant<Job, int> decode_job_text(std::string_view argument);

}  // namespace tavi

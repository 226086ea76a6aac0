/*
 * Turns a Job into compact JSON or base64url text and back again. Writing goes through job_json to
 * job_text and fails on a path that is not UTF-8. Reading goes from decode_job_text through
 * read_job to job_from, where both accepted JSON shapes meet. A malformed value gives nothing at
 * all, not a partly filled job.
 */
#include "folder_job/folder_job.h"

#include "base/base64url.h"
#include "base/messages.h"
#include "base/strict_json.h"
#include "utf8.h"

#include <set>

namespace tavi {
namespace fs = std::filesystem;
namespace {

std::optional<std::vector<fs::path>> read_paths(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<fs::path> paths;
  for (const nlohmann::json& path : value) {
    if (!path.is_string()) return std::nullopt;
    paths.emplace_back(path.get<std::string>());
  }
  return paths;
}

// null, or [source, target]: the optional copy. Nothing when it is neither.
std::optional<std::optional<Job::Copy>> read_copy(const nlohmann::json& value) {
  // The outer optional says whether the value was acceptable, the inner one whether there is a
  // copy: null gives a filled outer with an empty inner, while ["a"] gives an empty outer.
  if (value.is_null()) return std::optional<Job::Copy>();
  auto pair = read_paths(value);
  if (!pair || pair->size() != 2) return std::nullopt;
  return std::optional<Job::Copy>(Job::Copy{(*pair)[0], (*pair)[1]});
}

std::optional<Job> job_from(const nlohmann::json* remove, const nlohmann::json* copy) {
  // A default-constructed JSON value is null, so a missing "copy" reads like an explicit null; a
  // missing "remove" is refused.
  static const nlohmann::json no_copy;
  if (!remove) return std::nullopt;
  auto paths = read_paths(*remove);
  auto copied = read_copy(copy ? *copy : no_copy);
  if (!paths || !copied) return std::nullopt;
  return Job{std::move(*paths), std::move(*copied)};
}

}  // namespace

Result<std::string> job_json(const Job& job) {
  auto path_text = [](const fs::path& path) -> std::optional<std::string> {
    std::string text = path.string();
    // dump() throws on a string that is not UTF-8, so such a path is turned into an error before
    // it gets there.
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
  };
  // ordered_json keeps the order of insertion; the plain json type sorts its keys and would put
  // "copy" first.
  nlohmann::ordered_json json = {{"remove", nlohmann::ordered_json::array()}, {"copy", nullptr}};
  for (const fs::path& path : job.remove) {
    auto text = path_text(path);
    if (!text) return HubError(std::string(messages::path_not_utf8));
    json["remove"].push_back(std::move(*text));
  }
  if (job.copy) {
    auto source = path_text(job.copy->source), target = path_text(job.copy->target);
    if (!source || !target) return HubError(std::string(messages::path_not_utf8));
    json["copy"] = {std::move(*source), std::move(*target)};
  }
  return json.dump();
}

Result<std::string> job_text(const Job& job) {
  Result<std::string> json = job_json(job);
  if (!json) return std::move(json).error();
  return base64url_encode(*json);
}

std::optional<Job> read_job(std::string_view json) {
  // Keys of the top-level object are met at depth 1; "remove" or "copy" twice is an error.
  std::multiset<std::string> job_members;
  // The parsed object holds one value per key, so a repeated member can only be noticed while
  // parsing. Returning true keeps what was parsed.
  auto count_members = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (depth == 1 && event == nlohmann::json::parse_event_t::key &&
        (parsed == "remove" || parsed == "copy")) {
      job_members.insert(parsed.get<std::string>());
    }
    return true;
  };
  std::optional<nlohmann::json> value = parse_strict_json(json, count_members);
  if (!value) return std::nullopt;
  if (value->is_object()) {
    if (job_members.count("remove") > 1 || job_members.count("copy") > 1) return std::nullopt;
    auto remove = value->find("remove"), copy = value->find("copy");
    return job_from(remove != value->end() ? &*remove : nullptr, copy != value->end() ? &*copy : nullptr);
  }
  // For example [["a"], null] removes a and copies nothing.
  if (value->is_array() && value->size() == 2) return job_from(&(*value)[0], &(*value)[1]);
  return std::nullopt;
}

std::variant<Job, int> decode_job_text(std::string_view argument) {
  std::optional<std::string> json = base64url_decode(trim_unicode_white_space(argument));
  if (!json) return job_exit::bad_encoding;
  std::optional<Job> job = read_job(*json);
  if (!job) return job_exit::not_a_job;
  return std::move(*job);
}

}  // namespace tavi

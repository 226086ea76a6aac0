#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tavi {

using CallArgs = std::vector<nlohmann::json>;

// The arguments of one invocation of the command "hub".
struct HubCall {
  std::string call;
  CallArgs args;
};

// Reads {"call": string, "args": array} from the invocation's JSON text. A failure is
// the bridge's own argument error, which rejects the invocation (no HubAnswer exists).
Result<HubCall> read_hub_call(std::string_view argument_text);

// {"data":…,"ok":true} or {"code":…,"error":…,"ok":false}, as compact JSON text.
std::string hub_answer(Result<nlohmann::json> result);

// Argument i when it is a JSON string; otherwise the empty text.
std::string arg_string(const CallArgs& args, std::size_t i);

}  // namespace tavi

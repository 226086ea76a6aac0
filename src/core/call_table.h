#pragma once

#include "page_call.h"
#include "result.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// One page call's work: runs on a worker of its own and may block.
using CallHandler = std::function<Result<nlohmann::json>(const CallArgs& args)>;

// The table of every page call. Filled before the first page call, then only read.
class CallTable {
public:
  void add(std::string name, CallHandler handler);

  // The call's data, or its failure; "Unknown call …" for a name no row matches
  // (matched exactly: same length, same bytes).
  Result<nlohmann::json> dispatch_call(std::string_view name, const CallArgs& args) const;

private:
  std::map<std::string, CallHandler, std::less<>> calls_;
};

// The first plug-in of library."plugins" that is an object whose "id" is this text.
std::optional<nlohmann::json> find_plugin(const nlohmann::json& library, std::string_view id);

}  // namespace tavi

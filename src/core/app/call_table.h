#pragma once

#include "app/page_call.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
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

}  // namespace tavi

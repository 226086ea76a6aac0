/*
 * Keeps page call handlers by name; an unmatched name comes back as an error result.
 */
#include "app/call_table.h"

#include "base/messages.h"

namespace tavi {

// Adding a name again replaces its earlier handler.
void CallTable::add(std::string name, CallHandler handler) {
  calls_.insert_or_assign(std::move(name), std::move(handler));
}

Result<nlohmann::json> CallTable::dispatch_call(std::string_view name, const CallArgs& args) const {
  auto row = calls_.find(name);
  if (row == calls_.end()) return HubError(messages::unknown_call(name));
  return row->second(args);
}

}  // namespace tavi

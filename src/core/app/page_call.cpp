#include "app/page_call.h"

#include "base/messages.h"
#include "base/script_text.h"

namespace tavi {

Result<HubCall> read_hub_call(std::string_view argument_text) {
  nlohmann::json object = nlohmann::json::parse(argument_text, nullptr, false);
  if (!object.is_object()) return HubError(std::string(messages::invoke_not_an_object));
  auto call = object.find("call");
  if (call == object.end()) return HubError(messages::invoke_missing("call"));
  if (!call->is_string()) return HubError(messages::invoke_mistyped("call", "a string"));
  auto args = object.find("args");
  if (args == object.end()) return HubError(messages::invoke_missing("args"));
  if (!args->is_array()) return HubError(messages::invoke_mistyped("args", "an array"));
  return HubCall{call->get<std::string>(), args->get<CallArgs>()};
}

std::string hub_answer(const Result<nlohmann::json>& result) {
  if (!result) return json_text(result.error().answer());
  return json_text({{"data", result.value()}, {"ok", true}});
}

std::string arg_string(const CallArgs& args, std::size_t i) {
  if (i < args.size() && args[i].is_string()) return args[i].get<std::string>();
  return {};
}

}  // namespace tavi

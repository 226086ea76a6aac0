/*
 * Translates between the bridge's JSON text and the hub's typed calls. read_hub_call checks the
 * shape step by step and reports the first mismatch; hub_answer wraps a handler's result, success
 * or failure, as text for the page.
 */
#include "app/page_call.h"

#include "base/messages.h"
#include "base/script_text.h"
#include "base/strict_json.h"

namespace tavi {

Result<HubCall> read_hub_call(std::string_view argument_text) {
  std::optional<nlohmann::json> object = parse_json(argument_text);
  // Text that does not parse and valid JSON of another kind, such as an array, give the same
  // error.
  if (!object || !object->is_object()) return HubError(std::string(messages::invoke_not_an_object));
  auto call = object->find("call");
  if (call == object->end()) return HubError(messages::invoke_missing("call"));
  if (!call->is_string()) return HubError(messages::invoke_mistyped("call", "a string"));
  auto args = object->find("args");
  if (args == object->end()) return HubError(messages::invoke_missing("args"));
  if (!args->is_array()) return HubError(messages::invoke_mistyped("args", "an array"));
  // The parsed object is local, so its values can be moved out instead of copied.
  CallArgs taken(std::make_move_iterator(args->begin()), std::make_move_iterator(args->end()));
  return HubCall{std::move(call->get_ref<std::string&>()), std::move(taken)};
}

std::string hub_answer(Result<nlohmann::json> result) {
  if (!result) return json_text(result.error().answer());
  return json_text({{"data", std::move(result).value()}, {"ok", true}});
}

// A missing argument and one of another type look alike to the caller, as does a string that
// really is empty.
std::string arg_string(const CallArgs& args, std::size_t i) {
  if (i < args.size() && args[i].is_string()) return args[i].get<std::string>();
  return {};
}

}  // namespace tavi

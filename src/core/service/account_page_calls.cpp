/*
 * Connects the page's account calls to the functions that carry them out, turning positional
 * arguments into texts.
 */
#include "service/account_page_calls.h"

#include "app/page_call.h"
#include "service/account_calls.h"

namespace tavi {

void add_account_calls(CallTable& calls, Api& api, WebSignIn& web_sign_in) {
  // The handlers keep references, so api must also live as long as the table.
  calls.add("login", [&api](const CallArgs& args) {
    return login(api, arg_string(args, 0), arg_string(args, 1));
  });
  calls.add("mfa", [&api](const CallArgs& args) {
    return verify_two_step(api, arg_string(args, 0), arg_string(args, 1));
  });
  calls.add("signup", [&api](const CallArgs& args) {
    return sign_up(api, arg_string(args, 0), arg_string(args, 1), arg_string(args, 2));
  });
  // The return type is spelled out because logout gives plain JSON while the other handlers give a
  // result that can fail.
  calls.add("logout", [&api](const CallArgs&) -> Result<json> { return logout(api); });
  calls.add("webSignIn", [&web_sign_in](const CallArgs& args) -> Result<json> {
    Status started = web_sign_in.start(arg_string(args, 0));
    if (!started) return std::move(started).error();
    return json(nullptr);
  });
}

}  // namespace tavi

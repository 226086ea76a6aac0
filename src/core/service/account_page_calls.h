#pragma once

#include "app/call_table.h"
#include "service/api.h"
#include "service/web_sign_in.h"

namespace tavi {

// The page calls "login" (email, password), "mfa" (ticket, code), "signup" (name, email,
// password), "logout" and "webSignIn" (via), each argument read as text by position.
// The web sign-in must outlive the table.
void add_account_calls(CallTable& calls, Api& api, WebSignIn& web_sign_in);

}  // namespace tavi

#pragma once

#include "service/api.h"

#include <optional>
#include <string>

namespace tavi {

// The page calls "login", "mfa", "signup" and "logout". Each answers JSON null on success;
// "login" answers {"mfa":true,"ticket":…} when the account asks for a second step.
Result<json> login(Api& api, const std::string& email, const std::string& password);
Result<json> verify_two_step(Api& api, const std::string& ticket, const std::string& code);
Result<json> sign_up(Api& api, const std::string& name, const std::string& email,
                     const std::string& password);
// Never fails: the token is forgotten whatever the service answers.
json logout(Api& api);

// The "token" member of an answer when it is a string (the empty text included).
std::optional<std::string> token_from_answer(const json& answer);
// The "ticket" of an answer whose "mfa" is true.
std::optional<std::string> two_step_ticket(const json& answer);

}  // namespace tavi

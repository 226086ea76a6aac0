/*
 * Holds the token as one of three states under a mutex: not read yet, none, or the text. Loading
 * leaves the first state by reading the store; saving sets the state before it touches the store.
 */
#include "service/session_token_store.h"

namespace tavi {

std::optional<std::string> SessionTokenStore::load() {
  std::lock_guard lock(mutex_);
  if (std::holds_alternative<NotLoaded>(state_)) {
    // Read under the lock, so two first callers cannot both reach the store.
    platform::OsResult<std::optional<std::string>> read =
        store_.read(session_service, session_user);
    auto* secret = std::get_if<std::optional<std::string>>(&read);
    if (secret && *secret) {
      state_ = std::move(**secret);
    } else {
      // A failed read also ends here, so it is not tried again.
      state_ = NoToken{};
    }
  }
  if (auto* token = std::get_if<std::string>(&state_)) return *token;
  return std::nullopt;
}

void SessionTokenStore::save(std::optional<std::string> token) {
  {
    std::lock_guard lock(mutex_);
    if (token) {
      // Copied, since the write below still needs the token.
      state_ = *token;
    } else {
      state_ = NoToken{};
    }
  }
  // Failures of the store are dropped: the in-memory state serves for the rest of the run.
  if (token) {
    (void)store_.write(session_service, session_user, *token);
  } else {
    (void)store_.remove(session_service, session_user);
  }
}

}  // namespace tavi

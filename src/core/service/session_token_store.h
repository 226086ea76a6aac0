#pragma once

#include "secret_store.h"

#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace tavi {

// The session token: in memory for this run, in the system's credential store across runs.
// The store is read at most once per run; store failures leave the in-memory state standing.
class SessionTokenStore {
public:
  explicit SessionTokenStore(platform::SecretStore& store) : store_(store) {}

  std::optional<std::string> load();
  // A token stores it; nothing forgets it.
  void save(std::optional<std::string> token);

private:
  struct NotLoaded {};
  struct NoToken {};
  using State = std::variant<NotLoaded, NoToken, std::string>;

  platform::SecretStore& store_;
  std::mutex mutex_;
  State state_;
};

// The credential's service and user names.
inline constexpr const char* session_service = "com.tavilab.hub";
inline constexpr const char* session_user = "session";

// The process's token store, over the system's secret store.
SessionTokenStore& session_tokens();
std::optional<std::string> load_session_token();
void save_session_token(std::optional<std::string> token);

}  // namespace tavi

#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <system_error>

namespace tavi {

// The one failure record: a message for the user and a short code the page branches on.
// A message of more than 200 characters is cut to 199 and "…".
class HubError {
public:
  explicit HubError(std::string message);
  HubError(std::string message, std::string_view code);

  static HubError with_code(std::string message, std::string_view code);
  // The system's text for the error followed by " (os error N)", code "error".
  static HubError from_io(const std::error_code& error);
  static HubError from_io(const std::system_error& error);

  const std::string& message() const { return message_; }
  const std::string& code() const { return code_; }

  // {"code":…,"error":…,"ok":false}
  nlohmann::json answer() const;

  friend bool operator==(const HubError&, const HubError&) = default;

private:
  std::string message_;
  std::string code_;
};

// The display text of an I/O error: "Permission denied (os error 13)".
std::string io_error_text(const std::error_code& error);

}  // namespace tavi

/*
 * Builds failure records and their JSON answers. A record made without a code gets "error", which
 * includes those made from I/O errors.
 */
#include "hub_error.h"

namespace tavi {

HubError::HubError(std::string message) : message_(std::move(message)), code_("error") {}

HubError::HubError(std::string message, std::string_view code)
    : message_(std::move(message)), code_(code) {}

HubError HubError::with_code(std::string message, std::string_view code) {
  return HubError(std::move(message), code);
}

HubError HubError::from_io(const std::error_code& error) { return HubError(io_error_text(error)); }

HubError HubError::from_io(const std::system_error& error) { return from_io(error.code()); }

nlohmann::json HubError::answer() const {
  return {{"code", code_}, {"error", message_}, {"ok", false}};
}

std::string io_error_text(const std::error_code& error) {
  // Only these two categories carry a system error number: code 13 gains " (os error 13)", while
  // other categories keep their bare message.
  if (error.category() == std::system_category() || error.category() == std::generic_category()) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
  }
  return error.message();
}

}  // namespace tavi

#include "base/hub_error.h"

namespace tavi {
namespace {

// A message longer than this many characters keeps its start and ends in "…": a
// service's text can be of any length, and the page shows it in one line.
constexpr std::size_t readable_length = 200;

std::string readable(std::string message) {
  std::size_t characters = 0;
  std::size_t last_start = 0;  // where the last character that fits with the "…" starts
  for (std::size_t i = 0; i < message.size(); ++i) {
    if ((static_cast<unsigned char>(message[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++characters == readable_length) last_start = i;
    if (characters > readable_length) {
      message.resize(last_start);
      return message + "…";
    }
  }
  return message;
}

}  // namespace

HubError::HubError(std::string message) : message_(readable(std::move(message))), code_("error") {}

HubError::HubError(std::string message, std::string_view code)
    : message_(readable(std::move(message))), code_(code) {}

HubError HubError::with_code(std::string message, std::string_view code) {
  return HubError(std::move(message), code);
}

HubError HubError::from_io(const std::error_code& error) { return HubError(io_error_text(error)); }

HubError HubError::from_io(const std::system_error& error) { return from_io(error.code()); }

nlohmann::json HubError::answer() const {
  return {{"code", code_}, {"error", message_}, {"ok", false}};
}

std::string io_error_text(const std::error_code& error) {
  if (error.category() == std::system_category() || error.category() == std::generic_category()) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
  }
  return error.message();
}

}  // namespace tavi

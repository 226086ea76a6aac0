#pragma once

#include <string_view>

// The values that make the executable this application.
namespace tavi::identity {

inline constexpr std::string_view product_name = "Tavilab Hub";
inline constexpr std::string_view version = "1.1.5";
inline constexpr std::string_view identifier = "com.tavilab.hub";
inline constexpr std::string_view description = "Tavilab Hub for Windows";
inline constexpr std::string_view user_agent = "Tavilab-Hub-Windows/1.1.5";

}  // namespace tavi::identity

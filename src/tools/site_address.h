#pragma once

#include <string>
#include <string_view>

namespace tavi {

// The site address the page's files are written with.
inline constexpr std::string_view written_site_address = "https://tavilab.com";

// "https://" and a host name, perhaps with a port: nothing that could end a string or a policy.
bool is_site_address(std::string_view address);

// The text with every whole occurrence of the written site address (not the start of a
// longer host name or a port) replaced by the given one.
std::string with_site_address(std::string_view text, std::string_view site_address);

}  // namespace tavi

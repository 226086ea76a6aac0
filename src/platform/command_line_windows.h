#pragma once

#include <string>
#include <vector>

namespace tavi::platform {

// Arguments joined into one command-line text that CommandLineToArgvW and the C
// runtime split back into the same arguments.
std::wstring join_arguments(const std::vector<std::string>& args);

}  // namespace tavi::platform

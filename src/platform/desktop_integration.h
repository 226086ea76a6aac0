#pragma once

#include "os_error.h"

#include <string>

namespace tavi::platform {

// Writes the program's path and registers it for the tavihub: link scheme.
OsStatus register_program(const std::string& program_path);

// Open at Login: whether the program starts (with --background) when the user logs in.
bool open_at_login_enabled();
OsStatus set_open_at_login(bool enabled, const std::string& program_path);

}  // namespace tavi::platform

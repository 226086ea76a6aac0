#pragma once

#include "base/hub_error.h"

#include <zip.h>

namespace tavi {

// A failure of the zip library, with its own description.
HubError reader_error(zip_error_t* error);
// A code alone takes the system's reason from errno where the code has one, as the zip
// library left it.
HubError reader_error(int code);
HubError reader_error(int code, int system_code);

}  // namespace tavi

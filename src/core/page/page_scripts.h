#pragma once

#include <string_view>

namespace tavi {

// Runs first in every document of the main window: marks the page as the Windows
// variant, gives it window.webkit.messageHandlers.hub (each message becomes one
// call of the command "hub" through window.__taviInvoke), the click sound and the
// window drag from the page's top strip.
std::string_view page_shim_script();

// Runs first in every document of the splash window: puts the class "win" on the root.
std::string_view splash_mark_script();

}  // namespace tavi

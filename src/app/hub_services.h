#pragma once

#include "app/hub_app.h"

// The hub's services from the platform layer and the service client; a sign-in link
// goes to handle_deep_link.
tavi::HubServices system_hub_services(std::function<void(std::string link)> handle_deep_link);

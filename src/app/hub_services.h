#pragma once

#include "hub_app.h"

// The hub's services from the platform layer. The plug-in folder, the service address
// and the sign-in link have plain stand-ins here until their own code plugs in.
tavi::HubServices system_hub_services(std::function<tavi::HubApp&()> hub);

#pragma once

#include "app/hub_app.h"
#include "app/runtime.h"
#include "app/window_host.h"
#include "plugins/plugin_services.h"
#include "service/web_sign_in.h"

#include <functional>
#include <string>

// The page calls that carry the service's flows: the account calls and the web
// sign-in, the library, the plug-ins and the hub's own update.
class FlowCalls {
public:
  FlowCalls(std::function<tavi::HubApp&()> hub, tavi::Runtime& runtime, tavi::WindowHost& host);

  void add_to(tavi::CallTable& calls);
  // A tavihub: link from the command line or a later launch.
  void handle_deep_link(std::string link) { web_sign_in_.handle_deep_link(std::move(link)); }

private:
  tavi::WebSignIn web_sign_in_;
  tavi::PluginServices plugins_;
};

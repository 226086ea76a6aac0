// Whether the environment may point the hub at another service: only a build made with
// the CMake option TAVILAB_HUB_OVERRIDES (the tests and the demo) reads it.
#include "service/service_settings.h"

namespace tavi {

EnvironmentLookup service_overrides() {
#if TAVILAB_HUB_OVERRIDES
  return process_environment;
#else
  return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
#endif
}

}  // namespace tavi

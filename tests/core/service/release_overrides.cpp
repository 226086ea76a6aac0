// A build without TAVILAB_HUB_OVERRIDES: the environment cannot point the hub at another
// service or make it trust another authority.
#include "service/service_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavi {
namespace {

TEST(ReleaseBuild, ReadsNoOverrideFromTheEnvironment) {
  EnvironmentLookup overrides = service_overrides();
  for (const char* name : {"TAVILAB_HUB_API", "TAVILAB_HUB_SITE", "TAVILAB_HUB_CA"}) {
    setenv(name, "https://127.0.0.1:1", 1);
    EXPECT_EQ(overrides(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace tavi

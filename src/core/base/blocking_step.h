#pragma once

#include "base/hub_error.h"

#include <exception>

namespace tavi {

// Runs a blocking step on the calling worker. A failure thrown inside it (the worker
// ending abnormally) becomes a HubError with the failure's text, as the Result's error.
template <class Step>
auto run_blocking_step(Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::exception& failure) {
    return HubError(failure.what());
  }
}

}  // namespace tavi

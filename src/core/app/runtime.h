#pragma once

#include <chrono>
#include <functional>

namespace tavi {

using Seconds = std::chrono::duration<double>;

// Where the hub's tasks run: workers enough that a blocking task never holds up
// another, timers, and the monotonic clock.
class Runtime {
public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  virtual ~Runtime() = default;

  virtual void spawn(Task task) = 0;                 // on a worker, now
  virtual void after(Seconds delay, Task task) = 0;  // on a worker, once the delay has passed
  virtual Clock::time_point now() = 0;
};

}  // namespace tavi

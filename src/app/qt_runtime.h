#pragma once

#include "app/runtime.h"

#include <QObject>
#include <QThreadPool>

// The hub's tasks on a pool that starts another thread whenever every thread is busy,
// so a blocking task never holds up another; timers run on the UI thread's event loop.
class QtRuntime : public tavi::Runtime {
public:
  QtRuntime();

  void spawn(Task task) override;
  void after(tavi::Seconds delay, Task task) override;
  Clock::time_point now() override { return Clock::now(); }

private:
  QThreadPool pool_;
  QObject timers_;  // lives on the UI thread
};

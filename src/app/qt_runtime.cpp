/*
 * Runs tasks on a thread pool; a delayed task first waits on a UI thread timer, then goes to the
 * pool.
 */
#include "qt_runtime.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <limits>

QtRuntime::QtRuntime() {
  pool_.setMaxThreadCount(std::numeric_limits<int>::max());
}

void QtRuntime::spawn(Task task) {
  pool_.start([task = std::move(task)] {
    try {
      task();
    } catch (...) {
      // A task's failure ends that task only.
    }
  });
}

void QtRuntime::after(tavi::Seconds delay, Task task) {
  // Rounding up keeps a task from starting early: 0.0015 s becomes 2 ms. Negative delays become 0,
  // and very long ones stop at the largest int.
  auto ms = static_cast<int>(std::clamp(std::ceil(delay.count() * 1000), 0.0,
                                        double(std::numeric_limits<int>::max())));
  // A timer needs a thread with an event loop, which the calling pool thread may lack.
  QMetaObject::invokeMethod(&timers_, [this, ms, task = std::move(task)]() mutable {
    QTimer::singleShot(ms, Qt::PreciseTimer, &timers_,
                       [this, task = std::move(task)]() mutable { spawn(std::move(task)); });
  });
}

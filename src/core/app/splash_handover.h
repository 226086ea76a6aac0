#pragma once

#include "app/runtime.h"
#include "app/window_fades.h"
#include "app/window_host.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavi {

// One progress line of the splash.
struct SplashStep {
  std::string text;
  std::string detail;
  double frac = 0;
};

std::string splash_step_script(const SplashStep& step);
// "splashInit({"arch":"Windows","build":"","version":…})"
std::string splash_init_script(std::string_view version);

// When the splash and the main window appear, and how: the splash fades in once its
// page has loaded, shows the main page's steps, and at least 2.8 s after its page
// loaded gives way to the main window. Also the direct way of showing the main window.
// Callable from any thread; five atomic flags settle the races.
class SplashHandover {
public:
  SplashHandover(WindowHost& host, Runtime& runtime, bool start_hidden);

  void splash_step(SplashStep step);
  void on_page_ready();
  void on_splash_loaded();  // the splash page has finished loading
  // The main page has finished loading. A page that loads once its window has been shown
  // gets the window's enter script then: the one sent with the show found no page.
  void on_main_loaded();
  void show_main_window();
  void start_splash_fallback();  // the main window shows 9 s later unless a hand-over began

private:
  struct SplashState {
    Runtime::Clock::time_point start;
    std::vector<SplashStep> steps;  // arrived before the splash page had loaded
  };

  void splash_appears();  // shown, focused and fading in
  void hand_over_to_main(Seconds delay);
  void reveal_main_window();

  WindowHost& host_;
  Runtime& runtime_;
  WindowFades fades_;
  std::atomic<bool> start_hidden_;
  std::atomic<bool> main_shown_{false};
  std::atomic<bool> handover_started_{false};
  std::atomic<bool> page_ready_{false};
  std::atomic<bool> splash_loaded_{false};
  std::mutex splash_state_lock_;
  std::optional<SplashState> splash_state_;
};

}  // namespace tavi

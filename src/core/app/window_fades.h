#pragma once

#include "app/window_host.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tavi {

// Shows windows transparent and fades them, also where the windowing system cannot
// change a window's opacity (asked as a window is about to be shown). There a window
// shown transparent is drawn off the screen and goes on it when its fade-in begins, so
// it appears with its page drawn (a fade-in waited for with when_ready_to_fade_in begins
// once the page's first paint shows); a fade-out hides the window at its end.
class WindowFades {
public:
  explicit WindowFades(WindowHost& host) : host_(host) {}

  // Opacity 0, shown without activation: on the screen, or drawn off it.
  void show_transparent(std::string_view label);
  // `then` runs once the window's fade-in may begin: at once, or for a window drawn off
  // the screen once it shows its page's first paint there.
  void when_ready_to_fade_in(std::string_view label, std::function<void()> then);
  // The window's fade-in begins: a window drawn off the screen goes on it.
  void begin_fade_in(std::string_view label);
  // `then` runs after the last step, once a window whose fades do not show is hidden.
  void fade_out(std::string_view label, Fade fade, std::function<void()> then);

private:
  WindowHost& host_;
  std::mutex lock_;
  std::set<std::string, std::less<>> unfaded_;     // shown where opacity does not show
  std::set<std::string, std::less<>> off_screen_;  // of those, still off the screen
};

}  // namespace tavi

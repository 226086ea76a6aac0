/*
 * Keeps two sets of window labels so that callers can use the same fade calls whether or not
 * opacity shows. show_transparent files a label in both sets or in neither, when_ready_to_fade_in
 * and begin_fade_in consult off_screen_, and fade_out consults unfaded_. The lock guards the sets
 * alone and is released before windows are shown or faded and before callbacks run.
 */
#include "app/window_fades.h"

namespace tavi {

void WindowFades::show_transparent(std::string_view label) {
  // Set before the window is shown, so that it does not flash up opaque.
  host_.set_alpha(label, 0);
  const bool fades = host_.can_fade();
  {
    std::lock_guard lock(lock_);
    if (fades) {
      // Clears what an earlier showing without opacity may have left; a stale label would make
      // fade_out hide the window at its end.
      unfaded_.erase(std::string(label));
      off_screen_.erase(std::string(label));
    } else {
      unfaded_.emplace(label);
      off_screen_.emplace(label);
    }
  }
  if (fades) {
    host_.show_without_activation(label);
  } else {
    host_.draw_off_screen(label);
  }
}

void WindowFades::when_ready_to_fade_in(std::string_view label, std::function<void()> then) {
  bool off_screen = false;
  {
    std::lock_guard lock(lock_);
    off_screen = off_screen_.contains(label);
  }
  if (off_screen) {
    host_.when_drawn(label, std::move(then));
  } else {
    then();
  }
}

void WindowFades::begin_fade_in(std::string_view label) {
  {
    std::lock_guard lock(lock_);
    auto found = off_screen_.find(label);
    if (found == off_screen_.end()) return;
    // Removed under the lock, so of two simultaneous callers one shows the window and the other
    // returns above.
    off_screen_.erase(found);
  }
  host_.show_without_activation(label);
}

void WindowFades::fade_out(std::string_view label, Fade fade, std::function<void()> then) {
  bool hide_at_end = false;
  {
    std::lock_guard lock(lock_);
    hide_at_end = unfaded_.contains(label);
  }
  if (hide_at_end) {
    // The label is copied because the view may be gone when the fade ends. Hiding comes before the
    // caller's callback, which may destroy the window.
    then = [this, label = std::string(label), then = std::move(then)] {
      host_.hide(label);
      if (then) then();
    };
  }
  host_.fade(label, fade, std::move(then));
}

}  // namespace tavi

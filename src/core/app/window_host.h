#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavi {

// The two windows, looked up by label at each use.
inline constexpr std::string_view main_label = "main";
inline constexpr std::string_view splash_label = "splash";

// A frameless, shadowed window showing one packed page; created hidden and centred.
struct WindowSpec {
  std::string label;
  std::string page;  // relative to the packed files' origin
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool resizable = true;
  std::string init_script;  // runs at the start of every document, in the top frame
  bool page_calls = false;  // whether the page may call the hub
};

// One opacity fade: the host steps it every 7 ms on the UI thread, following the clock.
struct Fade {
  double seconds = 0;
  double from = 0;
  double to = 1;
};

// One entry of the tray's menu; a separator has no id.
struct TrayEntry {
  std::string id;
  std::string label;
  bool enabled = false;

  static TrayEntry separator() { return {}; }
  bool is_separator() const { return id.empty(); }
  friend bool operator==(const TrayEntry&, const TrayEntry&) = default;
};
using TrayMenu = std::vector<TrayEntry>;

// The windows and the tray as the core sees them. Callable from any thread: the
// host carries every operation out on the UI thread, in the order it was asked.
// An operation on a window that does not exist does nothing.
class WindowHost {
public:
  virtual ~WindowHost() = default;

  virtual bool create_window(const WindowSpec& spec) = 0;  // false when it cannot be made
  virtual bool exists(std::string_view label) = 0;
  virtual void show(std::string_view label) = 0;
  virtual void show_without_activation(std::string_view label) = 0;
  // Shown for the page, which lays itself out and draws, but not put on the screen; a
  // later show puts it there.
  virtual void draw_off_screen(std::string_view label) = 0;
  // `then` runs on the UI thread once the window shows its page's first paint, on the
  // screen or off it; never for a window that is gone first.
  virtual void when_drawn(std::string_view label, std::function<void()> then) = 0;
  virtual void hide(std::string_view label) = 0;
  virtual void focus(std::string_view label) = 0;
  virtual void restore(std::string_view label) = 0;  // from minimised
  virtual void minimise(std::string_view label) = 0;
  virtual void start_drag(std::string_view label) = 0;  // a move of the window with the mouse
  virtual std::optional<bool> is_visible(std::string_view label) = 0;  // nothing: unknown
  virtual void destroy(std::string_view label) = 0;  // at once, without a close request
  // Not waited for; runs in the document the window holds at that moment, if any.
  virtual void evaluate(std::string_view label, std::string script) = 0;
  virtual void set_alpha(std::string_view label, std::uint8_t alpha) = 0;  // 255: opaque
  // Whether a window's opacity shows on the screen now (a windowing system without
  // compositing shows every window opaque).
  virtual bool can_fade() = 0;
  // Fades the window; `then` runs on the UI thread after the last step.
  virtual void fade(std::string_view label, Fade fade, std::function<void()> then) = 0;

  virtual bool create_tray(const TrayMenu& menu) = 0;  // false when it cannot be made
  virtual void set_tray_menu(const TrayMenu& menu) = 0;
  virtual void set_tray_visible(bool visible) = 0;

  virtual void exit(int code) = 0;  // ends the application
};

}  // namespace tavi

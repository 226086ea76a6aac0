/*
 * Lets a test drive the core with no real window and no real waiting. The host writes operations
 * to a log as text and keeps the callbacks of fades and first paints until finish_fades() or
 * draw_frames() runs them. The runtime keeps tasks in a queue ordered by due time until
 * run_until() moves its clock. Callbacks and tasks run on the thread that makes these calls, so
 * the test decides when each step happens.
 */
#pragma once

// A window host that records what the core asks of it, and a runtime on a manual clock.
#include "app/runtime.h"
#include "app/window_host.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavi::testing_fakes {

class RecordingWindowHost : public WindowHost {
public:
  // A line is the operation, the label and any detail, separated by spaces, such as "alpha main
  // 255".
  std::vector<std::string> log;
  std::set<std::string, std::less<>> windows;
  std::set<std::string, std::less<>> visible;
  std::vector<WindowSpec> created;
  TrayMenu tray_menu;
  bool tray_exists = false;
  bool tray_visible = false;
  std::optional<int> exit_code;
  bool refuse_main = false;
  bool fades_show = true;  // what can_fade answers
  struct PendingFade {
    std::string label;
    Fade fade;
    std::function<void()> then;
  };
  std::vector<PendingFade> fades;
  std::vector<std::pair<std::string, std::function<void()>>> awaiting_frames;

  // Ends every running fade, as the UI thread does after its last step.
  void finish_fades() {
    // The list is moved out first, so a fade that a callback starts lands in the emptied member
    // and waits for the next call instead of changing the list being walked.
    std::vector<PendingFade> running = std::move(fades);
    fades.clear();
    for (PendingFade& f : running) {
      // Goes through set_alpha, so a window that still exists logs its final alpha before the
      // callback runs. A window destroyed meanwhile logs nothing, but its callback still runs.
      set_alpha(f.label, f.fade.to >= 1 ? 255 : 0);
      if (f.then) f.then();
    }
  }
  // Every window that waits for its page's first paint shows it; one gone meanwhile never does.
  void draw_frames() {
    auto waiting = std::move(awaiting_frames);
    awaiting_frames.clear();
    // Existence is checked just before each callback, so a window destroyed by an earlier callback
    // in this same round is skipped too.
    for (auto& [label, then] : waiting)
      if (exists(label)) then();
  }
  void clear() { log.clear(); }
  // The scripts evaluated in one window, in order.
  std::vector<std::string> scripts(std::string_view label) const {
    std::vector<std::string> found;
    // The space after the label keeps "main" from matching a window called "main2"; "eval main
    // f()" yields "f()".
    std::string prefix = "eval " + std::string(label) + " ";
    for (const std::string& line : log)
      if (line.starts_with(prefix)) found.push_back(line.substr(prefix.size()));
    return found;
  }
  bool logged(std::string_view line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  bool create_window(const WindowSpec& spec) override {
    log.push_back("create " + spec.label);
    // The attempt is already in the log when it is refused, but the window does not exist, so
    // later operations on it are skipped.
    if (refuse_main && spec.label == "main") return false;
    created.push_back(spec);
    windows.insert(spec.label);
    return true;
  }
  bool exists(std::string_view label) override { return windows.contains(label); }
  void show(std::string_view label) override { act("show", label, [&] { visible.emplace(label); }); }
  void show_without_activation(std::string_view label) override {
    act("show_no_activate", label, [&] { visible.emplace(label); });
  }
  void draw_off_screen(std::string_view label) override { act("draw_off_screen", label); }
  void when_drawn(std::string_view label, std::function<void()> then) override {
    // The callback is moved only if the window exists; for a missing one it is dropped and never
    // runs.
    act("when_drawn", label, [&] { awaiting_frames.emplace_back(label, std::move(then)); });
  }
  void hide(std::string_view label) override {
    act("hide", label, [&] { visible.erase(std::string(label)); });
  }
  void focus(std::string_view label) override { act("focus", label); }
  void restore(std::string_view label) override { act("restore", label); }
  void minimise(std::string_view label) override { act("minimise", label); }
  void start_drag(std::string_view label) override { act("drag", label); }
  std::optional<bool> is_visible(std::string_view label) override {
    // A missing window answers nullopt, a hidden one false.
    if (!exists(label)) return std::nullopt;
    return visible.contains(label);
  }
  void destroy(std::string_view label) override {
    act("destroy", label, [&] {
      windows.erase(std::string(label));
      visible.erase(std::string(label));
    });
  }
  void evaluate(std::string_view label, std::string script) override {
    act("eval", label, {}, " " + script);
  }
  void set_alpha(std::string_view label, std::uint8_t alpha) override {
    act("alpha", label, {}, " " + std::to_string(alpha));
  }
  bool can_fade() override { return fades_show; }
  void fade(std::string_view label, Fade fade, std::function<void()> then) override {
    std::ostringstream text;
    // The stream writes numbers in short form, so a fade of 0.25 s from 0 to 1 is logged as "fade
    // main 0.25 0->1".
    text << " " << fade.seconds << " " << fade.from << "->" << fade.to;
    act("fade", label, [&] { fades.push_back({std::string(label), fade, std::move(then)}); },
        text.str());
  }
  bool create_tray(const TrayMenu& menu) override {
    log.push_back("create tray");
    tray_exists = true;
    tray_menu = menu;
    return true;
  }
  // Leaves no line in the log; a test looks at tray_menu instead.
  void set_tray_menu(const TrayMenu& menu) override { tray_menu = menu; }
  void set_tray_visible(bool shown) override {
    log.push_back(shown ? "tray shown" : "tray hidden");
    tray_visible = shown;
  }
  void exit(int code) override {
    log.push_back("exit " + std::to_string(code));
    exit_code = code;
  }

private:
  // Records the operation on an existing window and carries it out; skips a missing one.
  void act(std::string_view what, std::string_view label, const std::function<void()>& effect = {},
           const std::string& detail = {}) {
    if (!exists(label)) return;
    // Logged before the effect runs, so whatever the effect logs comes after it.
    log.push_back(std::string(what) + " " + std::string(label) + detail);
    if (effect) effect();
  }
};

// Tasks run only when the test moves the clock; spawned ones run at the current time.
class ManualRuntime : public Runtime {
public:
  // Even a task without delay is queued, never run inside the call that spawns it.
  void spawn(Task task) override { after(Seconds(0), std::move(task)); }
  void after(Seconds delay, Task task) override {
    auto due = now_ + std::chrono::round<std::chrono::microseconds>(delay);
    // The sequence number keeps tasks with the same due time in the order they were added, and
    // makes each key unique so that none is lost.
    queue_.emplace(std::make_pair(due, sequence_++), std::move(task));
  }
  Clock::time_point now() override { return now_; }

  // Seconds since the clock started.
  double elapsed() const { return Seconds(now_ - start_).count(); }
  // Runs every task due up to `seconds` after the clock started, in time order.
  void run_until(double seconds) {
    auto end = start_ + std::chrono::round<std::chrono::microseconds>(Seconds(seconds));
    // The front is looked up afresh each round because a task may add others: one that re-adds
    // itself every 0.1 s from 0.1 on runs three times under run_until(0.3). One that re-adds
    // itself without delay would keep this loop going for ever.
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
      auto next = queue_.begin();
      // The clock stands at the task's own due time while it runs, so delays it asks for count
      // from there and not from the end.
      now_ = next->first.first;
      Task task = std::move(next->second);
      queue_.erase(next);
      task();
    }
    // The end counts from the clock's start, not from now: run_until(1) followed by run_until(2)
    // moves on by one second.
    now_ = end;
  }
  void run_pending() { run_until(elapsed()); }
  std::size_t pending() const { return queue_.size(); }

private:
  Clock::time_point start_ = Clock::time_point(std::chrono::hours(1000));
  Clock::time_point now_ = start_;
  std::uint64_t sequence_ = 0;
  std::map<std::pair<Clock::time_point, std::uint64_t>, Task> queue_;
};

}  // namespace tavi::testing_fakes

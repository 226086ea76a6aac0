#include "app/splash_handover.h"

#include "app/fade.h"
#include "base/identity.h"
#include "base/script_text.h"

#include <algorithm>

namespace tavi {
namespace {

constexpr Seconds least_splash_time{2.8};
constexpr Seconds least_handover_wait{0.5};
constexpr Seconds main_fade_lag{0.3};
constexpr Seconds fallback_delay{9};
constexpr std::string_view hub_enter_script = "window.hubEnter && hubEnter(false)";

}  // namespace

std::string splash_step_script(const SplashStep& step) {
  return "splashStep(" + json_text(step.text) + ", " + json_text(step.detail) + ", " +
         js_number(step.frac) + ")";
}

std::string splash_init_script(std::string_view version) {
  nlohmann::json info = {{"arch", "Windows"}, {"build", ""}, {"version", version}};
  return "splashInit(" + json_text(info) + ")";
}

SplashHandover::SplashHandover(WindowHost& host, Runtime& runtime, bool start_hidden)
    : host_(host), runtime_(runtime), fades_(host), start_hidden_(start_hidden) {}

void SplashHandover::splash_step(SplashStep step) {
  {
    // Checked under the lock, so a step racing the page load is queued before the
    // replay takes the queue, or shown directly after it.
    std::lock_guard lock(splash_state_lock_);
    if (!splash_loaded_.load()) {
      if (!splash_state_) splash_state_ = SplashState{runtime_.now(), {}};
      splash_state_->steps.push_back(std::move(step));
      return;
    }
  }
  if (host_.exists(splash_label)) host_.evaluate(splash_label, splash_step_script(step));
}

void SplashHandover::on_splash_loaded() {
  if (!host_.exists(splash_label)) return;
  std::vector<SplashStep> queued;
  {
    std::lock_guard lock(splash_state_lock_);
    if (splash_loaded_.exchange(true)) return;
    if (main_shown_.load()) return;
    if (splash_state_) queued = std::move(splash_state_->steps);
    splash_state_ = SplashState{runtime_.now(), {}};
  }
  host_.evaluate(splash_label, splash_init_script(identity::version));
  for (SplashStep& step : queued) splash_step(std::move(step));
  // The card's intro starts before its first frame, so a splash drawn off the screen goes
  // on the screen showing the intro's start.
  host_.evaluate(splash_label, "splashIn()");
  fades_.show_transparent(splash_label);
  // The start stays the page load: a splash that waits for its first frame off the screen
  // shows that much less, and the hand-over keeps its times.
  fades_.when_ready_to_fade_in(splash_label, [this] { splash_appears(); });
  if (page_ready_.load()) on_page_ready();
}

void SplashHandover::splash_appears() {
  if (main_shown_.load()) return;  // the splash has given way meanwhile
  fades_.begin_fade_in(splash_label);
  host_.focus(splash_label);
  host_.fade(splash_label, fade_in_splash, {});
}

void SplashHandover::on_main_loaded() {
  if (main_shown_.load()) host_.evaluate(main_label, std::string(hub_enter_script));
}

void SplashHandover::on_page_ready() {
  page_ready_.store(true);
  if (start_hidden_.load() || main_shown_.load()) return;
  if (!host_.exists(splash_label)) {
    show_main_window();
    return;
  }
  if (!splash_loaded_.load()) return;  // the page load starts the hand-over
  if (handover_started_.exchange(true)) return;
  if (host_.exists(main_label)) {
    fades_.show_transparent(main_label);
    host_.focus(splash_label);
  }
  host_.evaluate(splash_label, "splashDone && splashDone()");
  Runtime::Clock::time_point now = runtime_.now();
  Runtime::Clock::time_point start = now;
  {
    std::lock_guard lock(splash_state_lock_);
    if (splash_state_) start = splash_state_->start;
  }
  hand_over_to_main(least_splash_time - (now - start));
}

void SplashHandover::hand_over_to_main(Seconds delay) {
  runtime_.after(std::max(delay, least_handover_wait), [this] {
    if (main_shown_.exchange(true)) return;  // shown directly meanwhile
    start_hidden_.store(false);
    if (host_.exists(splash_label)) {
      fades_.fade_out(splash_label, fade_out_splash, [this] { host_.destroy(splash_label); });
    }
    runtime_.after(main_fade_lag, [this] { reveal_main_window(); });
  });
}

void SplashHandover::reveal_main_window() {
  if (!host_.exists(main_label)) return;
  std::optional<bool> visible = host_.is_visible(main_label);
  if (!visible.value_or(false)) fades_.show_transparent(main_label);
  fades_.begin_fade_in(main_label);
  host_.focus(main_label);
  host_.evaluate(main_label, std::string(hub_enter_script));
  host_.fade(main_label, fade_in_main, {});
}

void SplashHandover::show_main_window() {
  start_hidden_.store(false);
  main_shown_.store(true);
  host_.destroy(splash_label);
  host_.set_alpha(main_label, 255);
  host_.restore(main_label);
  host_.show(main_label);
  host_.focus(main_label);
  host_.evaluate(main_label, std::string(hub_enter_script));
}

void SplashHandover::start_splash_fallback() {
  runtime_.after(fallback_delay, [this] {
    if (!main_shown_.load() && !handover_started_.load()) show_main_window();
  });
}

}  // namespace tavi

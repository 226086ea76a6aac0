/*
 * Connects the page, the windows and the tray to the hub's services. Page calls enter through
 * handle_invoke, run on a worker and answer through the reply; events travel the other way, as
 * scripts that emit_to_page evaluates in the main window. The splash handover decides when the
 * main window appears, so set-up, tray picks and later launches go through it. Closing the main
 * window hides it or ends the program, depending on the stored menu bar setting.
 */
#include "app/hub_app.h"

#include "base/identity.h"
#include "base/messages.h"
#include "base/script_text.h"
#include "page/page_scripts.h"

namespace tavi {
namespace {

constexpr Seconds stale_interval{6 * 60 * 60};

WindowSpec main_window_spec() {
  return {.label = std::string(main_label),
          .page = "index.html",
          .title = std::string(identity::product_name),
          .width = 1040,
          .height = 680,
          .min_width = 960,
          .min_height = 620,
          .resizable = true,
          .init_script = std::string(page_shim_script()),
          .page_calls = true};
}

WindowSpec splash_window_spec() {
  return {.label = std::string(splash_label),
          .page = "splash.html",
          .title = std::string(identity::product_name),
          .width = 660,
          .height = 400,
          .resizable = false,
          .init_script = std::string(splash_mark_script())};
}

// A call that throws, whatever it throws, answers as a failure; the program goes on.
Result<nlohmann::json> dispatch_guarded(const CallTable& calls, const HubCall& call) {
  // The catch turns an exception into an ordinary failed answer, so the page still gets a reply
  // and nothing escapes into the worker.
  try {
    return calls.dispatch_call(call.call, call.args);
  } catch (...) {
    return HubError(std::string(messages::call_failed));
  }
}

}  // namespace

// settings_ is built from services_, not from the moved-from parameter, so services_ must stay
// declared before settings_ in the class.
HubApp::HubApp(WindowHost& host, Runtime& runtime, HubServices services, bool start_hidden)
    : host_(host),
      runtime_(runtime),
      services_(std::move(services)),
      settings_(services_.settings_base, {services_.vst3_root, services_.api_base_url},
                services_.open_at_login),
      handover_(host, runtime, start_hidden),
      tray_(host) {
  add_small_calls();
}

Status HubApp::setup_app(std::optional<std::string> launch_link, bool start_hidden) {
  services_.hold_instance_marker();
  services_.register_program();
  // A missing main window or tray ends set-up here, before the stale timer starts or the launch
  // link is handled; a missing splash does not.
  if (!host_.create_window(main_window_spec())) {
    return HubError(std::string(messages::main_window_failed));
  }
  if (!start_hidden) host_.create_window(splash_window_spec());  // without it: no splash
  if (!host_.create_tray(tray_.build_tray_menu())) {
    return HubError(std::string(messages::tray_failed));
  }
  // A hidden start shows the icon even when the setting turns it off, since no window is on screen
  // to reach the hub by.
  tray_.set_tray_visible(start_hidden || !menu_bar_off(settings_.load_settings()));
  start_stale_timer();
  if (!start_hidden) handover_.start_splash_fallback();
  if (launch_link) services_.handle_deep_link(std::move(*launch_link));
  return success();
}

bool HubApp::handle_invoke(std::string_view command, std::string argument_text,
                           InvokeReply reply) {
  // The return value only says whether the command was accepted. The outcome comes later from the
  // worker: unreadable arguments reject the invocation, while a failed call still resolves, with
  // the failure inside its answer.
  if (command != "hub") return false;
  runtime_.spawn([this, text = std::move(argument_text), reply = std::move(reply)] {
    Result<HubCall> call = read_hub_call(text);
    if (!call) {
      reply(false, call.error().message());
      return;
    }
    reply(true, hub_answer(dispatch_guarded(calls_, *call)));
  });
  return true;
}

void HubApp::emit_to_page(std::string_view name, const nlohmann::json& data) {
  host_.evaluate(main_label, page_event_script(name, data));
}

void HubApp::close_main_window() {
  // The setting is read afresh on each close. With the tray icon turned off, a hidden window could
  // not be brought back from there, so the program exits instead.
  if (menu_bar_off(settings_.load_settings())) {
    host_.exit(0);
  } else {
    host_.hide(main_label);
  }
}

void HubApp::on_second_instance(const CommandLine& args) {
  LaterLaunch later = later_launch_action(args);
  switch (later.action) {
    case LaterLaunch::Action::finish_sign_in:
      services_.handle_deep_link(std::move(later.link));
      break;
    case LaterLaunch::Action::keep_windows:
      break;
    case LaterLaunch::Action::show_main_window:
      show_main_window();
      break;
  }
}

void HubApp::on_page_loaded(std::string_view label) {
  if (label == splash_label) handover_.on_splash_loaded();
  if (label == main_label) handover_.on_main_loaded();
}

bool HubApp::on_window_event(std::string_view label, WindowEvent event) {
  if (label != main_label) return false;
  switch (event) {
    case WindowEvent::close_requested:
      // The page is told before the window is hidden or the program exits; the guard skips a page
      // that has not defined hubLeave.
      host_.evaluate(main_label, "window.hubLeave && hubLeave()");
      close_main_window();
      // Refusing the close keeps the window alive, so that it can be shown again later.
      return true;
    case WindowEvent::focused:
    case WindowEvent::unfocused:
      emit_to_page("focus", event == WindowEvent::focused);
      return false;
  }
  return false;
}

void HubApp::on_tray_menu_pick(std::string_view id) {
  if (id == "quit") {
    host_.exit(0);
  } else if (id == "open") {
    show_main_window();
  } else if (id == "check") {
    // This pick reaches the page without bringing the window forward, unlike the remaining ids
    // below; "head" does nothing.
    emit_to_page("menu", id);
  } else if (id != "head") {
    show_main_window();
    emit_to_page("menu", id);
  }
}

void HubApp::on_tray_icon_event(TrayIconEvent event) {
  if (event == TrayIconEvent::left_click_released) show_main_window();
}

void HubApp::start_stale_timer() {
  // Each timer fires once and then arms the next, so the event repeats for as long as the hub
  // runs.
  runtime_.after(stale_interval, [this] {
    emit_to_page("stale", nullptr);
    start_stale_timer();
  });
}

}  // namespace tavi

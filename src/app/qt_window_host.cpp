#include "qt_window_host.h"

#include "app/fade.h"
#include "app/hub_app.h"
#include "asset_scheme.h"
#include "bridge_script.h"
#include "compositing.h"
#include "page_bridge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWebChannel>

namespace {

constexpr int fade_step_ms = 7;

QString text(std::string_view label) {
  return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

bool on_ui_thread() { return QThread::currentThread() == qApp->thread(); }

}  // namespace

QtWindowHost::QtWindowHost(QWebEngineProfile& profile) : profile_(profile) {}

QtWindowHost::~QtWindowHost() {
  // The windows have no parent, so the host deletes them. A pointer whose window is already gone
  // is null, which delete accepts.
  for (auto& [label, window] : windows_) delete window.data();
}

template <class Answer>
Answer QtWindowHost::ask(std::function<Answer()> question) {
  // A blocking queued call to the current thread would wait for itself, so here the question runs
  // directly. From another thread the caller must not hold a lock the UI thread needs.
  if (on_ui_thread()) return question();
  Answer answer{};
  QMetaObject::invokeMethod(this, [&] { answer = question(); }, Qt::BlockingQueuedConnection);
  return answer;
}

HubWindow* QtWindowHost::find(std::string_view label) const {
  auto found = windows_.find(text(label));
  return found == windows_.end() ? nullptr : found->second.data();
}

// From another thread the action runs after this has returned, so it has to own whatever it uses.
void QtWindowHost::on_ui(std::function<void()> action) {
  if (on_ui_thread()) {
    action();
  } else {
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
  }
}

void QtWindowHost::with_window(std::string_view label, std::function<void(HubWindow&)> action) {
  // The label is copied because the caller's text may be gone by the time this runs. The window is
  // looked up at that moment, so one destroyed in the meantime is skipped.
  on_ui([this, label = std::string(label), action = std::move(action)] {
    if (HubWindow* window = find(label)) action(*window);
  });
}

bool QtWindowHost::create_window(const tavi::WindowSpec& spec) {
  return ask<bool>([this, spec] {
    std::string label = spec.label;
    HubWindow::Handlers handlers{
        .keep_on_close =
            [this, label] {
              // True from the hub keeps the window open; otherwise the host forgets it and the
              // close goes ahead.
              if (hub_->on_window_event(label, tavi::WindowEvent::close_requested)) return true;
              destroy(label);  // a window that closes is gone
              return false;
            },
        .focus_changed =
            [this, label](bool focused) {
              hub_->on_window_event(label, focused ? tavi::WindowEvent::focused
                                                   : tavi::WindowEvent::unfocused);
            },
        .page_loaded = [this, label] { hub_->on_page_loaded(label); }};
    tavi::WindowSpec with_bridge = spec;
    if (spec.page_calls) {
      // The bridge comes first so that the window's own start script finds window.__taviInvoke
      // defined.
      with_bridge.init_script = bridge_script().toStdString() + spec.init_script;
    }
    auto* window = new HubWindow(with_bridge, profile_, std::move(handlers));
    if (spec.page_calls) {
      auto* channel = new QWebChannel(window->page());
      // The name has to match the hubBridge the page script looks up. Channel and bridge both
      // belong to the page and go with it.
      channel->registerObject(QStringLiteral("hubBridge"), new PageBridge(*hub_, *window->page()));
      window->page()->setWebChannel(channel);
    }
    windows_[window->label()] = window;
    window->load(AssetSchemeHandler::page_url(QString::fromStdString(spec.page)));
    return true;
  });
}

bool QtWindowHost::exists(std::string_view label) {
  return ask<bool>([this, label] { return find(label) != nullptr; });
}

void QtWindowHost::show(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.put_on_screen(true); });
}

void QtWindowHost::show_without_activation(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.put_on_screen(false); });
}

void QtWindowHost::draw_off_screen(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.draw_off_screen(); });
}

void QtWindowHost::when_drawn(std::string_view label, std::function<void()> then) {
  with_window(label, [then = std::move(then)](HubWindow& w) { w.when_drawn(then); });
}

void QtWindowHost::hide(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.hide(); });
}

void QtWindowHost::focus(std::string_view label) {
  with_window(label, [](HubWindow& w) {
    w.raise();
    w.activateWindow();
  });
}

void QtWindowHost::restore(std::string_view label) {
  with_window(label, [](HubWindow& w) {
    // Clears the minimised bit alone, so a window that was maximised before comes back maximised.
    if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
  });
}

void QtWindowHost::minimise(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.showMinimized(); });
}

void QtWindowHost::start_drag(std::string_view label) {
  with_window(label, [](HubWindow& w) { w.start_drag(); });
}

std::optional<bool> QtWindowHost::is_visible(std::string_view label) {
  return ask<std::optional<bool>>([this, label]() -> std::optional<bool> {
    HubWindow* window = find(label);
    if (!window) return std::nullopt;
    return window->on_screen();
  });
}

void QtWindowHost::destroy(std::string_view label) {
  with_window(label, [this](HubWindow& w) {
    // Erased at once, so later lookups by this label miss it. The deletion waits for the event
    // loop because this can be called from the window's own close event.
    windows_.erase(w.label());
    w.hide();
    w.deleteLater();
  });
}

void QtWindowHost::evaluate(std::string_view label, std::string script) {
  with_window(label, [script = QString::fromStdString(script)](HubWindow& w) {
    w.run_script(script);
  });
}

void QtWindowHost::set_alpha(std::string_view label, std::uint8_t alpha) {
  with_window(label, [alpha](HubWindow& w) { w.setWindowOpacity(alpha / 255.0); });
}

bool QtWindowHost::can_fade() {
  return ask<bool>([] { return window_opacity_shows(); });
}

// Opacity follows the time elapsed, not the number of ticks, so late ticks do not lengthen the
// fade. If the window is deleted before the end, its timer goes too and the follow-up is not
// called.
void QtWindowHost::fade(std::string_view label, tavi::Fade fade, std::function<void()> then) {
  with_window(label, [fade, then = std::move(then)](HubWindow& w) {
    auto* timer = new QTimer(&w);  // goes with the window
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(fade_step_ms);
    // Shared because the step is copied into the connection, and both copies have to measure from
    // the same start.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto step = [&w, timer, fade, then, clock] {
      double elapsed = clock->nsecsElapsed() / 1e9;
      w.setWindowOpacity(tavi::alpha_byte(tavi::fade_opacity(fade, elapsed)) / 255.0);
      if (!tavi::fade_done(fade, elapsed)) return;
      timer->stop();
      timer->deleteLater();
      if (then) then();
    };
    QObject::connect(timer, &QTimer::timeout, &w, step);
    // Applies the starting opacity now instead of one interval later.
    step();
    timer->start();
  });
}

bool QtWindowHost::create_tray(const tavi::TrayMenu& menu) {
  return ask<bool>([this, menu] {
    tray_ = std::make_unique<TrayIcon>(
        menu, TrayIcon::Handlers{
                  .picked = [this](const std::string& id) { hub_->on_tray_menu_pick(id); },
                  .left_click =
                      [this] { hub_->on_tray_icon_event(tavi::TrayIconEvent::left_click_released); }});
    return true;
  });
}

void QtWindowHost::set_tray_menu(const tavi::TrayMenu& menu) {
  on_ui([this, menu] {
    if (tray_) tray_->set_menu(menu);
  });
}

void QtWindowHost::set_tray_visible(bool visible) {
  on_ui([this, visible] {
    if (tray_) tray_->set_visible(visible);
  });
}

void QtWindowHost::exit(int code) {
  // Queued even on the UI thread, so the work in hand finishes first and a request made before
  // exec() still takes effect once the loop runs.
  QMetaObject::invokeMethod(qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

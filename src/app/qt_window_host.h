#pragma once

#include "app/window_host.h"
#include "hub_window.h"
#include "tray_icon.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QWebEngineProfile;

namespace tavi {
class HubApp;
}

// The windows and the tray on Qt. Every operation runs on the UI thread: directly when
// called there, otherwise queued in order (and waited for when it answers something).
class QtWindowHost : public QObject, public tavi::WindowHost {
public:
  explicit QtWindowHost(QWebEngineProfile& profile);
  ~QtWindowHost() override;

  // The hub that receives the windows' and the tray's events; set before set-up.
  void attach(tavi::HubApp& hub) { hub_ = &hub; }

  bool create_window(const tavi::WindowSpec& spec) override;
  bool exists(std::string_view label) override;
  void show(std::string_view label) override;
  void show_without_activation(std::string_view label) override;
  void draw_off_screen(std::string_view label) override;
  void when_drawn(std::string_view label, std::function<void()> then) override;
  void hide(std::string_view label) override;
  void focus(std::string_view label) override;
  void restore(std::string_view label) override;
  void minimise(std::string_view label) override;
  void start_drag(std::string_view label) override;
  std::optional<bool> is_visible(std::string_view label) override;
  void destroy(std::string_view label) override;
  void evaluate(std::string_view label, std::string script) override;
  void set_alpha(std::string_view label, std::uint8_t alpha) override;
  bool can_fade() override;
  void fade(std::string_view label, tavi::Fade fade, std::function<void()> then) override;

  bool create_tray(const tavi::TrayMenu& menu) override;
  void set_tray_menu(const tavi::TrayMenu& menu) override;
  void set_tray_visible(bool visible) override;

  void exit(int code) override;

private:
  HubWindow* find(std::string_view label) const;
  void on_ui(std::function<void()> action);
  // Runs `action` with the window on the UI thread, skipping a missing window.
  void with_window(std::string_view label, std::function<void(HubWindow&)> action);
  template <class Answer>
  Answer ask(std::function<Answer()> question);

  QWebEngineProfile& profile_;
  tavi::HubApp* hub_ = nullptr;
  std::map<QString, QPointer<HubWindow>> windows_;  // touched on the UI thread only
  std::unique_ptr<TrayIcon> tray_;
};

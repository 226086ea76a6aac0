#pragma once

#include "app/window_host.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>
#include <string>

// The tray icon with the menu the core builds; picks and left clicks go to the handlers.
class TrayIcon : public QObject {
public:
  struct Handlers {
    std::function<void(const std::string& id)> picked;
    std::function<void()> left_click;
  };

  TrayIcon(const tavi::TrayMenu& menu, Handlers handlers);

  void set_menu(const tavi::TrayMenu& menu);
  void set_visible(bool visible) { icon_.setVisible(visible); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSystemTrayIcon icon_;
  QMenu menu_;
  Handlers handlers_;
};

#pragma once

#include "app/window_host.h"

#include <QWebEngineView>

#include <functional>

class HubPage;
class QWebEngineProfile;

// One frameless window showing a packed page. Its close requests, focus changes and
// finished page loads go to the handlers it is given.
class HubWindow : public QWebEngineView {
public:
  struct Handlers {
    std::function<bool()> keep_on_close;  // true: the close is refused
    std::function<void(bool focused)> focus_changed;
    std::function<void()> page_loaded;
  };

  HubWindow(const tavi::WindowSpec& spec, QWebEngineProfile& profile, Handlers handlers);

  const QString& label() const { return label_; }
  void start_drag();
  // Shown on the screen, activated or not; also a window drawn off the screen.
  void put_on_screen(bool activate);
  // Shown for its page, which lays itself out and draws, but not on the screen.
  void draw_off_screen();
  bool on_screen() const { return isVisible() && !testAttribute(Qt::WA_DontShowOnScreen); }
  // Runs the script in the document the window holds, not waited for.
  void run_script(const QString& script) { page()->runJavaScript(script); }
  // `then` runs once the window shows its page's first paint; not if the window goes first.
  void when_drawn(std::function<void()> then);

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void centre_on_screen();

  QString label_;
  Handlers handlers_;
  HubPage* page_ = nullptr;
};

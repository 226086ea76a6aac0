#include "hub_window.h"

#include "asset_scheme.h"
#include "hub_page.h"
#include "window_edges.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWindow>

#include <utility>

HubWindow::HubWindow(const tavi::WindowSpec& spec, QWebEngineProfile& profile, Handlers handlers)
    : label_(QString::fromStdString(spec.label)), handlers_(std::move(handlers)) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString::fromStdString(spec.title));
  setContextMenuPolicy(Qt::NoContextMenu);
  if (spec.resizable) {
    resize(spec.width, spec.height);
    if (spec.min_width > 0) setMinimumSize(spec.min_width, spec.min_height);
    new WindowEdges(*this);
  } else {
    setFixedSize(spec.width, spec.height);
  }
  centre_on_screen();

  auto* page = new HubPage(&profile, this);
  QWebEngineScript start;
  start.setName(QStringLiteral("hub-start"));
  start.setInjectionPoint(QWebEngineScript::DocumentCreation);
  start.setWorldId(QWebEngineScript::MainWorld);
  start.setRunsOnSubFrames(false);
  start.setSourceCode(QString::fromStdString(spec.init_script));
  page->scripts().insert(start);
  setPage(page);
  page_ = page;
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool) {
    if (handlers_.page_loaded) handlers_.page_loaded();
  });
}

void HubWindow::put_on_screen(bool activate) {
  if (testAttribute(Qt::WA_DontShowOnScreen)) {
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
  }
  setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  show();
}

void HubWindow::draw_off_screen() {
  if (on_screen()) return;
  setAttribute(Qt::WA_DontShowOnScreen, true);
  show();
}

void HubWindow::when_drawn(std::function<void()> then) { page_->when_drawn(std::move(then)); }

void HubWindow::start_drag() {
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

void HubWindow::closeEvent(QCloseEvent* event) {
  if (handlers_.keep_on_close && handlers_.keep_on_close()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void HubWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && handlers_.focus_changed) {
    handlers_.focus_changed(isActiveWindow());
  }
  QWebEngineView::changeEvent(event);
}

void HubWindow::centre_on_screen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Needs the final size: an 800 by 600 window gets its corner 400 left of and 300 above the
    // centre.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

#include "hub_page.h"

#include "asset_scheme.h"
#include "base/script_text.h"

#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <utility>

HubPage::HubPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  // A load that fails leaves the page as it was, with no error page in its place.
  settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  connect(this, &QWebEnginePage::urlChanged, this, &HubPage::on_url_changed);
}

bool HubPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  return AssetSchemeHandler::is_packed_page(url);
}

void HubPage::on_url_changed(const QUrl& url) {
  if (AssetSchemeHandler::is_packed_page(url)) {
    last_packed_page_ = url;
    return;
  }
  if (last_packed_page_.isEmpty()) return;
  // The document sends itself back: a load the hub starts here is not reported by the
  // page's load signals, and the main page's start needs its finished load.
  std::string address = last_packed_page_.toString(QUrl::FullyEncoded).toStdString();
  QString script = QString::fromStdString("location.replace(" + tavi::json_text(address) + ")");
  QMetaObject::invokeMethod(this, [this, script] { runJavaScript(script); }, Qt::QueuedConnection);
}

namespace {

// The document tells of its shown paint on the console, the one way out of a page that
// has no bridge; the word is the shell's own, logged from the shell's own script world.
const QString first_paint_word = QStringLiteral("tavi:first-paint-shown");

}  // namespace

void HubPage::when_drawn(std::function<void()> then) {
  awaiting_paint_.push_back(std::move(then));
  // The engine lists the document's first paint once the frame holding it has been shown
  // in the window; animation frames come well before that, while the window still shows
  // its ground. The entry stays listed, so a document drawn before answers at once.
  runJavaScript(QStringLiteral("new PerformanceObserver((list, observer) => {"
                               " observer.disconnect(); console.info('%1'); })"
                               ".observe({type: 'paint', buffered: true})")
                    .arg(first_paint_word),
                QWebEngineScript::ApplicationWorld);
}

void HubPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                       int line, const QString& source) {
  if (message != first_paint_word) {
    QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    return;
  }
  for (auto& then : std::exchange(awaiting_paint_, {})) then();
}

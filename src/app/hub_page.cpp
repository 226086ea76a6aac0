#include "hub_page.h"

#include "asset_scheme.h"
#include "base/script_text.h"

#include <QWebEngineSettings>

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

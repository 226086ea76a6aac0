#pragma once

#include <QUrl>
#include <QWebEnginePage>

// A page that stays on the packed files: navigation elsewhere and new windows are refused.
// The engine commits some navigations without asking (about:blank in the top frame);
// a document that arrives that way is replaced at once by the packed page shown before.
class HubPage : public QWebEnginePage {
public:
  HubPage(QWebEngineProfile* profile, QObject* parent);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
  void on_url_changed(const QUrl& url);

  QUrl last_packed_page_;
};

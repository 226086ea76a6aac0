#pragma once

#include <QWebEnginePage>

// A page that stays on the packed files: navigation elsewhere and new windows are refused.
class HubPage : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

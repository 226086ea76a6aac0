#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <vector>

// A page that stays on the packed files: navigation elsewhere and new windows are refused.
// The engine commits some navigations without asking (about:blank in the top frame);
// a document that arrives that way is replaced at once by the packed page shown before.
class HubPage : public QWebEnginePage {
public:
  HubPage(QWebEngineProfile* profile, QObject* parent);

  // `then` runs once the document's first paint has been shown in the window, on the
  // screen or off it; not if the page goes first.
  void when_drawn(std::function<void()> then);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

private:
  void on_url_changed(const QUrl& url);

  QUrl last_packed_page_;
  std::vector<std::function<void()>> awaiting_paint_;
};

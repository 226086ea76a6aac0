#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QWebEnginePage;

namespace tavi {
class HubApp;
}

// The app side of the bridge, one per page view: takes each invocation from the page
// and answers it later, from any thread. An answer for a document that has since been
// replaced, or for a view that is gone, is dropped.
class PageBridge : public QObject {
  Q_OBJECT

public:
  PageBridge(tavi::HubApp& hub, QWebEnginePage& page);
  ~PageBridge() override;

public slots:
  void invoke(int id, const QString& command, const QString& argument_text);

signals:
  void answered(int id, bool resolved, const QString& text);

private:
  // Shared with the answers in flight; cleared when the bridge goes.
  struct Guard {
    std::mutex lock;
    PageBridge* bridge = nullptr;
  };

  void answer(int id, unsigned document, bool resolved, const QString& text);

  tavi::HubApp& hub_;
  QWebEnginePage& page_;
  unsigned document_ = 0;  // counts the documents the page has loaded
  std::shared_ptr<Guard> guard_;
};

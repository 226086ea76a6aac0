#include "page_bridge.h"

#include "app/hub_app.h"
#include "asset_scheme.h"
#include "base/messages.h"

#include <QWebEnginePage>

PageBridge::PageBridge(tavi::HubApp& hub, QWebEnginePage& page)
    : QObject(&page), hub_(hub), page_(page), guard_(std::make_shared<Guard>()) {
  guard_->bridge = this;
  connect(&page, &QWebEnginePage::loadStarted, this, [this] { ++document_; });
}

PageBridge::~PageBridge() {
  std::lock_guard lock(guard_->lock);
  guard_->bridge = nullptr;
}

void PageBridge::invoke(int id, const QString& command, const QString& argument_text) {
  unsigned document = document_;
  // Only the packed pages may call the hub.
  if (!AssetSchemeHandler::is_packed_page(page_.url())) return;
  std::shared_ptr<Guard> guard = guard_;
  bool accepted = hub_.handle_invoke(
      command.toStdString(), argument_text.toStdString(),
      [guard, id, document](bool resolved, std::string text) {
        // Held while queuing, so the destructor cannot get past its own lock between the check and
        // the post. Qt discards a queued call whose receiver is deleted first.
        std::lock_guard lock(guard->lock);
        if (!guard->bridge) return;
        QMetaObject::invokeMethod(
            guard->bridge,
            [bridge = guard->bridge, id, document, resolved, text = QString::fromStdString(text)] {
              bridge->answer(id, document, resolved, text);
            },
            Qt::QueuedConnection);
      });
  if (!accepted) {
    std::string refusal = tavi::messages::unknown_command(command.toStdString());
    answer(id, document, false, QString::fromStdString(refusal));
  }
}

void PageBridge::answer(int id, unsigned document, bool resolved, const QString& text) {
  // A call made in document 1 and answered after the next load has started finds 2 here and is
  // dropped.
  if (document != document_) return;  // the page has loaded another document since
  emit answered(id, resolved, text);
}

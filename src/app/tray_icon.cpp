#include "tray_icon.h"

#include "base/identity.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TrayIcon::TrayIcon(const tavi::TrayMenu& menu, Handlers handlers) : handlers_(std::move(handlers)) {
  icon_.setIcon(QApplication::windowIcon());
  icon_.setToolTip(QString::fromUtf8(tavi::identity::product_name.data(),
                                     static_cast<qsizetype>(tavi::identity::product_name.size())));
  set_menu(menu);
  icon_.setContextMenu(&menu_);
  // A tray over D-Bus, and Windows, report the left click as Trigger once it is done.
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger) handlers_.left_click();
  });
  // The icon window of an XEmbed tray reports Trigger on the press; it comes and goes
  // with the tray, so its mouse events are watched application-wide.
  QApplication::instance()->installEventFilter(this);
}

// On the XEmbed icon window the left press is kept from Qt, so no Trigger comes; the
// click counts when the button is released over the icon.
bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
  if (!watched->isWidgetType() || !watched->inherits("QSystemTrayIconSys")) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (type == QEvent::MouseButtonPress) return true;
  if (static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) handlers_.left_click();
  return false;
}

void TrayIcon::set_menu(const tavi::TrayMenu& menu) {
  menu_.clear();
  for (const tavi::TrayEntry& entry : menu) {
    if (entry.is_separator()) {
      menu_.addSeparator();
      continue;
    }
    // A name is shown as written: "&" is no keyboard accelerator here.
    QString label = QString::fromStdString(entry.label).replace(u'&', QStringLiteral("&&"));
    QAction* action = menu_.addAction(label);
    action->setEnabled(entry.enabled);
    connect(action, &QAction::triggered, this, [this, id = entry.id] { handlers_.picked(id); });
  }
}

#include "tray_icon.h"

#include "base/identity.h"

#include <QApplication>

TrayIcon::TrayIcon(const tavi::TrayMenu& menu, Handlers handlers) : handlers_(std::move(handlers)) {
  icon_.setIcon(QApplication::windowIcon());
  icon_.setToolTip(QString::fromUtf8(tavi::identity::product_name.data(),
                                     static_cast<qsizetype>(tavi::identity::product_name.size())));
  set_menu(menu);
  icon_.setContextMenu(&menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // Trigger is a left click, reported when the button is released.
    if (why == QSystemTrayIcon::Trigger) handlers_.left_click();
  });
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

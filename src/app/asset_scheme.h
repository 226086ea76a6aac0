#pragma once

#include "page/embedded_assets.h"

#include <QWebEngineUrlSchemeHandler>

// Serves both page views from the packed files.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  AssetSchemeHandler(const tavi::EmbeddedAssets& assets, QObject* parent);

  // Must run before the application object exists.
  static void register_scheme();
  static QUrl page_url(const QString& page);
  // Whether the address is one of the packed files.
  static bool is_packed_page(const QUrl& address);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
  const tavi::EmbeddedAssets& assets_;
};

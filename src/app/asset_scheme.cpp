#include "asset_scheme.h"

#include "page/page_asset.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// Wraps the constant's bytes without copying them, so they have to outlive the array.
QByteArray scheme_name() {
  return QByteArray::fromRawData(tavi::asset_scheme.data(),
                                 static_cast<qsizetype>(tavi::asset_scheme.size()));
}

}  // namespace

AssetSchemeHandler::AssetSchemeHandler(const tavi::EmbeddedAssets& assets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}

void AssetSchemeHandler::register_scheme() {
  QWebEngineUrlScheme scheme(scheme_name());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl AssetSchemeHandler::page_url(const QString& page) {
  return QUrl(QString::fromUtf8(tavi::asset_origin.data(),
                                static_cast<qsizetype>(tavi::asset_origin.size())) +
              "/" + page);
}

// Both sides are cut down to scheme and authority: a page with a query or fragment still matches,
// and whether a file exists under the path is not looked up.
bool AssetSchemeHandler::is_packed_page(const QUrl& address) {
  return address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) ==
         page_url(QString()).adjusted(QUrl::RemovePath);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QByteArray address = job->requestUrl().toEncoded();
  tavi::AssetResponse response = tavi::page_asset_resolve(assets_, address.toStdString());
  if (response.status != 200) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The job is the buffer's parent, so the body stays alive while the reply is read and goes with
  // the job.
  auto* body = new QBuffer(job);
  body->setData(QByteArray(response.bytes.data(), static_cast<qsizetype>(response.bytes.size())));
  body->open(QIODevice::ReadOnly);
  job->reply(QByteArray::fromStdString(response.content_type), body);
}

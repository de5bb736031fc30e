/*
 * Posts JSON and waits a limited time for the answer. An HTTP error status still counts as an
 * answer; only a missing one gives nothing.
 */
#include "zoru_web.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

QUrl zoruServerUrl(const QString &path) { return QUrl(zoruServer() + path); }

QCoro::Task<std::optional<ZoruReply>> zoruPostJson(QNetworkAccessManager *client, QUrl url, QByteArray json,
                                                   std::chrono::milliseconds limit) {
  if (!client || !url.isValid())
    co_return std::nullopt;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  // The reply can be destroyed during the wait, for instance with its client; the guarded pointer
  // then reads null.
  QPointer<QNetworkReply> reply = client->post(request, json);
  const bool finished = co_await qCoro(reply.get()).waitForFinished(limit);
  if (!reply)
    co_return std::nullopt;
  // Deletion waits for the event loop, so the reply is still readable below.
  reply->deleteLater();
  if (!finished) {
    reply->abort();
    co_return std::nullopt;
  }
  // No status means no HTTP response arrived, as when the connection failed.
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid())
    co_return std::nullopt;
  co_return ZoruReply{status.toInt(), reply->readAll()};
}

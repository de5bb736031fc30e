/*
 * Plain GETs to the suite's server that keep apart from any signed-in session. newZoruClient()
 * makes a manager whose cookie jar stays empty, and zoruGet() runs one request on it under the
 * caller's time limit, turning a failed exchange into an empty optional. zoruServer(),
 * zoruMinute() and zoruStaticUrl() build addresses for that call, while strictUtf8() turns
 * received bytes into text.
 */
#include "zoru_fetch.h"

#include "api.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <QCoro/QCoroNetworkReply>

namespace {

// QNetworkAccessManager asks its jar for cookies before a request and hands it those of a reply.
// Answering "none" to the first and storing nothing for the second keeps requests cookie-free in
// both directions.
class NoCookies : public QNetworkCookieJar {
public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

QNetworkAccessManager *newZoruClient(QObject *parent) {
  auto *client = new QNetworkAccessManager(parent);
  // The manager takes ownership of the jar, so the two are destroyed together.
  client->setCookieJar(new NoCookies(client));
  client->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  // Zero switches off Qt's own timeout, which measures inactivity and restarts whenever bytes
  // move. A slow but steady download would never trip it, so zoruGet() bounds the total time
  // instead.
  client->setTransferTimeout(0); // the limit is the caller's, for the whole exchange
  return client;
}

// The url is taken by value because the coroutine outlives the call expression; a reference could
// dangle after the first suspension.
QCoro::Task<std::optional<ZoruReply>> zoruGet(QNetworkAccessManager *client, QUrl url,
                                              std::chrono::milliseconds limit) {
  if (!client || !url.isValid())
    co_return std::nullopt;
  // The manager is the parent of its replies, so destroying the client during the wait deletes
  // this reply too. The QPointer then turns null, which is tested before the reply is touched
  // again.
  QPointer<QNetworkReply> reply = client->get(QNetworkRequest(url));
  const bool finished = co_await qCoro(reply.get()).waitForFinished(limit);
  if (!reply)
    co_return std::nullopt;
  // Deletion waits for the event loop, so the reply can still be aborted or read below, and each
  // later return is covered by this one call.
  reply->deleteLater();
  if (!finished) {
    reply->abort();
    co_return std::nullopt;
  }
  // The attribute is set only when an HTTP status line arrived. A refused connection leaves it
  // invalid, while a 404 or 500 has a number and goes to the caller with its body.
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid())
    co_return std::nullopt; // no HTTP reply at all
  co_return ZoruReply{status.toInt(), reply->readAll()};
}

QString zoruServer() { return Api::defaultBase(); }

// Integer division drops the started minute: 125000 ms gives 2.
qint64 zoruMinute() { return QDateTime::currentMSecsSinceEpoch() / 60000; }

// Addresses built within one minute are identical, and the next minute gives a new one, so a cache
// that goes by the full address cannot serve an older copy for longer than that. The path must
// begin with a slash, as the server address ends without one, and must not carry a query of its
// own.
QUrl zoruStaticUrl(const QString &path) {
  return QUrl(zoruServer() + path + QStringLiteral("?t=") + QString::number(zoruMinute()));
}

std::optional<QString> strictUtf8(const QByteArray &bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  if (decoder.hasError())
    return std::nullopt;
  return text;
}

// The suite layer's own requests to the suite's server: plain GETs without the session cookie,
// each with a time limit for the whole exchange, and failures as "no reply" instead of throws.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QObject;

struct ZoruReply {
  int status = 0;
  QByteArray body;
};

// A web client of the suite layer: no cookies kept or sent, redirects only within one origin.
QNetworkAccessManager *newZoruClient(QObject *parent = nullptr);

// GET `url`; nothing when no reply came (no connection, TLS failure, or the whole exchange took
// longer than `limit`). A reply with any status, 500 included, is returned as it came.
QCoro::Task<std::optional<ZoruReply>> zoruGet(QNetworkAccessManager *client, QUrl url,
                                              std::chrono::milliseconds limit);

// The suite server's base address (the one Api uses), without a trailing slash.
QString zoruServer();

// Whole minutes since 1970-01-01 00:00 UTC: the "t" query of the static suite documents.
qint64 zoruMinute();

// The suite server's static document at `path`, with "?t=" and the current minute.
QUrl zoruStaticUrl(const QString &path);

// `bytes` as UTF-8; nothing when any sequence is malformed.
std::optional<QString> strictUtf8(const QByteArray &bytes);

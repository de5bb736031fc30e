// The suite layer's JSON posts (the help service): straight to the suite's server, without the
// session cookie, with a limit for the whole exchange.
#pragma once

#include "zoru_fetch.h"

// zoruServer() followed by `path` ("/api/v1/help/ask").
QUrl zoruServerUrl(const QString &path);

// POST `json` as "application/json"; nothing when no reply came within `limit`. A reply with
// any status is returned as it came.
QCoro::Task<std::optional<ZoruReply>> zoruPostJson(QNetworkAccessManager *client, QUrl url, QByteArray json,
                                                   std::chrono::milliseconds limit);

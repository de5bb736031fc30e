// Path and value encodings shared by the operations of PeloraService.
#pragma once

#include <QString>

#include "api.h"

namespace service_paths {

inline const QString social = QStringLiteral("/api/v1/pelora");
inline const QString stories = QStringLiteral("/api/v1/glimvo");

// An id as one path segment or form value.
inline QString id(qint64 value) { return QString::number(value); }

// A flag as the server takes it: never JSON true or false.
inline QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A user name as one path segment, percent-encoded. Throws std::invalid_argument
// for a name that would not stay one segment.
QString segment(const QString &name);

QString user(const QString &username); // P/u/<name>
QString post(qint64 postId);           // P/p/<id>
QString group(qint64 groupId);         // P/g/<id>

// The query of a backwards-paged read: "before" only for an older page.
TextMap before(qint64 marker);

} // namespace service_paths

#include "service_paths.h"

#include <QUrl>
#include <stdexcept>

namespace service_paths {

// An empty name or a dot segment would change which path the request goes to,
// and QUrl turns %2E back into a dot, so such names are refused before sending.
QString segment(const QString &name)
{
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    throw std::invalid_argument("not a user name: \"" + name.toStdString() + "\"");
  return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString user(const QString &username) { return social + QStringLiteral("/u/") + segment(username); }
QString post(qint64 postId) { return social + QStringLiteral("/p/") + id(postId); }
QString group(qint64 groupId) { return social + QStringLiteral("/g/") + id(groupId); }

TextMap before(qint64 marker)
{
  if (marker <= 0)
    return {};
  return {{QStringLiteral("before"), id(marker)}};
}

} // namespace service_paths

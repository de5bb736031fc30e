/*
 * Decides which names, paths and file contents count as an update archive. Names from an address
 * and paths from a saved marker go through the same name test, and verifyArchive then compares the
 * file's bytes with the expected digest.
 */
#include "update_archive.h"

#include "suite_system.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

bool isReservedDeviceName(const QString &name) {
  // Windows reserves these names with an extension too: "con.zip" matches, "console.zip" does not.
  static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
  return reserved.match(name).hasMatch();
}

bool hasForbiddenCharacter(const QString &name) {
  for (QChar c : name)
    if (c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c))
      return true;
  return false;
}

} // namespace

QString zoruUpdatesDir() { return QDir(suiteSystem().tempFolder()).filePath(QStringLiteral("zoru_updates")); }

bool isPlainArchiveName(const QString &name) {
  return name.size() > 4 && name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && name != QLatin1String("..") &&
         !hasForbiddenCharacter(name) && !isReservedDeviceName(name);
}

std::optional<QString> archiveNameOf(const QString &address) {
  // The path stays encoded until the last segment is cut off. For "/a/b%2Fc.zip" the segment
  // decodes to "b/c.zip", and the slash then gets it refused.
  const QString path = QUrl(address).path(QUrl::FullyEncoded);
  const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
  if (!isPlainArchiveName(name))
    return std::nullopt;
  return name;
}

bool isUpdateArchivePath(const QString &path) {
  if (path.isEmpty())
    return false;
  const QFileInfo file(path);
  if (!isPlainArchiveName(file.fileName()))
    return false;
#ifdef _WIN32
  const Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
  const Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
  // Both folders are made absolute and cleaned before comparing, so ".." parts are resolved first;
  // a file in a subfolder is refused.
  const QString folder = QDir::cleanPath(QFileInfo(zoruUpdatesDir()).absoluteFilePath());
  return QDir::cleanPath(file.absolutePath()).compare(folder, names) == 0;
}

QString sha256Of(const QString &path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
    return {};
  return QString::fromLatin1(hash.result().toHex());
}

bool verifyArchive(const QString &path, const QString &digest, qint64 size) {
  static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
  // This test also keeps an empty digest from equalling the empty text sha256Of returns for an
  // unreadable file.
  if (!hex.match(digest).hasMatch())
    return false;
  const QFileInfo file(path);
  if (!file.isFile() || (size > 0 && file.size() != size))
    return false;
  return sha256Of(path) == digest.toLower();
}

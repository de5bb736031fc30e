#include "update_download.h"

#include "update_archive.h"
#include "zoru_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

#include <memory>

namespace {

struct LaterDelete {
  void operator()(QObject *object) const { object->deleteLater(); }
};

// Old archives of this app and their ".part" and ".log" files; the script stays.
void removeOldFiles(QDir folder, const QString &keep) {
  for (const QString &name : folder.entryList(QDir::Files)) {
    if (name.startsWith(QLatin1String("pelora-")) && name != keep && !name.endsWith(QLatin1String(".ps1")))
      folder.remove(name);
  }
}

// Waits for `signal` of the reply, or its end; false when `limit` passed first.
template <typename Signal>
QCoro::Task<bool> within(QNetworkReply *reply, Signal signal, std::chrono::milliseconds limit) {
  if (reply->isFinished())
    co_return true;
  QTimer timer;
  timer.setSingleShot(true);
  auto fired = std::make_shared<bool>(false);
  const auto wake = [fired, &timer] {
    *fired = true;
    timer.start(0);
  };
  const auto link = QObject::connect(reply, signal, &timer, wake);
  const auto ended = QObject::connect(reply, &QNetworkReply::finished, &timer, wake);
  timer.start(limit);
  co_await qCoro(&timer, &QTimer::timeout);
  QObject::disconnect(link);
  QObject::disconnect(ended);
  co_return *fired;
}

QCoro::Task<QByteArray> nextChunk(QNetworkReply *reply, std::chrono::milliseconds limit) {
  if (reply->bytesAvailable() > 0)
    co_return reply->readAll();
  if (reply->isFinished())
    co_return QByteArray();
  if (!co_await within(reply, &QNetworkReply::readyRead, limit))
    throw DownloadError("no data for too long");
  co_return reply->readAll();
}

QCoro::Task<> receive(QNetworkReply *reply, QFile &part, qint64 total, const DownloadProgress &progress,
                      std::chrono::milliseconds limit) {
  qint64 written = 0;
  for (;;) {
    const QByteArray chunk = co_await nextChunk(reply, limit);
    if (chunk.isEmpty() && reply->isFinished() && reply->bytesAvailable() == 0)
      break;
    if (part.write(chunk) != chunk.size())
      throw DownloadError("cannot write the download");
    written += chunk.size();
    if (total > 0 && progress)
      progress(double(written) / double(total));
  }
  if (reply->error() != QNetworkReply::NoError)
    throw DownloadError(reply->errorString().toStdString());
}

} // namespace

QCoro::Task<QString> downloadZoruUpdate(ZoruUpdate offer, DownloadProgress progress, DownloadLimits limits) {
  const QDir folder(zoruUpdatesDir());
  if (!QDir().mkpath(folder.path()))
    throw DownloadError("cannot create the updates folder");
  const std::optional<QString> name = archiveNameOf(offer.zip);
  if (!name)
    throw DownloadError("not an archive name");
  removeOldFiles(folder, *name);
  const QString target = folder.filePath(*name);
  if (QFileInfo::exists(target) && (offer.size == 0 || QFileInfo(target).size() == offer.size)) {
    if (verifyArchive(target, offer.sha256))
      co_return target;
    QFile::remove(target);
  }
  const QString partPath = target + QStringLiteral(".part");
  std::unique_ptr<QNetworkAccessManager, LaterDelete> client(new QNetworkAccessManager);
  client->setTransferTimeout(0);
  std::unique_ptr<QNetworkReply, LaterDelete> reply(client->get(QNetworkRequest(QUrl(offer.zip))));
  if (!co_await within(reply.get(), &QNetworkReply::metaDataChanged, limits.headers))
    throw DownloadError("no reply in time");
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 200)
    throw DownloadError("status " + std::to_string(status));
  const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  QFile part(partPath);
  if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw DownloadError("cannot write the download");
  co_await receive(reply.get(), part, length > 0 ? length : offer.size, progress, limits.betweenChunks);
  part.close();
  if (offer.size > 0 && part.size() != offer.size)
    throw DownloadError("incomplete download");
  if (!verifyArchive(partPath, offer.sha256)) {
    QFile::remove(partPath);
    throw DownloadError("digest mismatch");
  }
  QFile::remove(target);
  if (!QFile::rename(partPath, target))
    throw DownloadError("cannot move the download in place");
  co_return target;
}

/*
 * Fetches an offered archive into the updates folder and returns its path once the digest matches.
 * An intact copy from an earlier attempt is returned without a transfer. Otherwise the reply is
 * streamed into a ".part" file by signal handlers while the coroutine waits, and a timer aborts a
 * stalled transfer. The handlers note what happened in a shared Transfer, which the coroutine
 * turns into a DownloadError after the end.
 */
#include "update_download.h"

#include "update_archive.h"
#include "zoru_fetch.h"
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

#include <memory>

namespace {

struct LaterDelete {
  void operator()(QObject *object) const { object->deleteLater(); }
};

// Old archives of this app and their ".part" and ".log" files; the script stays.
void removeOldFiles(QDir folder, const QString &keep) {
  for (const QString &name : folder.entryList(QDir::Files)) {
    // The archive named by `keep` survives so that it can be reused; its ".part" file has a
    // different name and goes.
    if (name.startsWith(QLatin1String("pelora-")) && name != keep && !name.endsWith(QLatin1String(".ps1")))
      folder.remove(name);
  }
}

// What a transfer saw: its reply is read as it arrives, and a watchdog aborts it when the
// headers or the next chunk come late.
struct Transfer {
  qint64 written = 0;
  int refusedStatus = 0; // a status other than 200
  bool late = false;
  bool writeFailed = false;
};

// Writes what the reply holds to `part`; stops the transfer on a refused status or a failed write.
void takeChunk(QNetworkReply *reply, QFile &part, Transfer &transfer) {
  // Runs for each readyRead and once more after the end, so a failure seen earlier must stop later
  // writes. The flags are set before abort(), which can emit signals that lead back here.
  if (transfer.refusedStatus || transfer.writeFailed || reply->bytesAvailable() == 0)
    return;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 200) {
    transfer.refusedStatus = status;
    reply->abort();
    return;
  }
  const QByteArray chunk = reply->readAll();
  if (part.write(chunk) != chunk.size()) {
    transfer.writeFailed = true;
    reply->abort();
    return;
  }
  transfer.written += chunk.size();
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
  // A size of 0 means unknown, and the digest alone decides. A file of another size is not hashed;
  // it stays until the finished download replaces it.
  if (QFileInfo::exists(target) && (offer.size == 0 || QFileInfo(target).size() == offer.size)) {
    if (verifyArchive(target, offer.sha256))
      co_return target;
    QFile::remove(target);
  }
  const QString partPath = target + QStringLiteral(".part");
  QFile part(partPath);
  if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw DownloadError("cannot write the download");
  const std::unique_ptr<QNetworkAccessManager, LaterDelete> client(newZoruClient());
  const std::unique_ptr<QNetworkReply, LaterDelete> reply(client->get(QNetworkRequest(QUrl(offer.zip))));
  // Both go later: the transfer may end inside one of their own signals.
  const std::unique_ptr<QTimer, LaterDelete> watchdog(new QTimer);
  QNetworkReply *raw = reply.get();
  QTimer *clock = watchdog.get();
  Transfer transfer;
  clock->setSingleShot(true);
  // The lambdas hold references to locals of this coroutine, so the connections must be cut before
  // those locals go.
  QObject::connect(clock, &QTimer::timeout, raw, [raw, &transfer] {
    transfer.late = true;
    raw->abort();
  });
  // The arrival of the headers switches the watchdog from the header limit to the chunk limit;
  // each readyRead then restarts it.
  QObject::connect(raw, &QNetworkReply::metaDataChanged, clock, [clock, limits] { clock->start(limits.betweenChunks); });
  QObject::connect(raw, &QNetworkReply::readyRead, clock, [raw, clock, &part, &transfer, &offer, &progress, limits] {
    takeChunk(raw, part, transfer);
    clock->start(limits.betweenChunks);
    const qint64 length = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Without a Content-Length the offered size serves as the total; with neither, no progress is
    // reported. 5 MB of 20 MB gives 0.25.
    const qint64 total = length > 0 ? length : offer.size;
    if (total > 0 && progress && transfer.written > 0)
      progress(double(transfer.written) / double(total));
  });
  clock->start(limits.headers);
  if (!raw->isFinished())
    co_await qCoro(raw).waitForFinished();
  // From here the coroutine alone uses `part` and `transfer`; a late timeout can no longer mark a
  // finished transfer as late.
  QObject::disconnect(raw, nullptr, clock, nullptr);
  QObject::disconnect(clock, nullptr, raw, nullptr);
  clock->stop();
  takeChunk(raw, part, transfer); // whatever came with the end
  const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The causes are tested before raw->error(), because an abort sets that too and would hide the
  // real reason. The status is tested again here since takeChunk doesn't look at it when a refused
  // reply has no body.
  if (transfer.late)
    throw DownloadError("no data for too long");
  if (transfer.refusedStatus || status != 200)
    throw DownloadError("status " + std::to_string(transfer.refusedStatus ? transfer.refusedStatus : status));
  if (transfer.writeFailed)
    throw DownloadError("cannot write the download");
  if (raw->error() != QNetworkReply::NoError)
    throw DownloadError(raw->errorString().toStdString());
  // Closing flushes buffered bytes, so the size and digest are taken from the complete file.
  part.close();
  if (offer.size > 0 && part.size() != offer.size)
    throw DownloadError("incomplete download");
  if (!verifyArchive(partPath, offer.sha256)) {
    QFile::remove(partPath);
    throw DownloadError("digest mismatch");
  }
  // QFile::rename does not overwrite, so the old archive has to go first.
  QFile::remove(target);
  if (!QFile::rename(partPath, target))
    throw DownloadError("cannot move the download in place");
  co_return target;
}

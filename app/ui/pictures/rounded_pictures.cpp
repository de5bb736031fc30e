#include "rounded_pictures.h"

#include "picture_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QRunnable>
#include <QThreadPool>
#include <QThreadStorage>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <memory>

namespace {

constexpr int transferTimeoutMs = 30000;
constexpr int cancelCheckMs = 50;

// Set while every fetch is being stopped: fetches under way let their threads go.
std::atomic_bool stopping{false};

QThreadPool &pool() {
  static QThreadPool *threads = [] {
    // Owned by the application. First asked for on the picture loader's thread, so it is
    // handed over to the application's.
    auto *made = new QThreadPool;
    if (QCoreApplication *app = QCoreApplication::instance()) {
      made->moveToThread(app->thread());
      made->setParent(app);
      // Before the application goes: after that no thread receives its events any more, so a
      // fetch could never hear it should end, and the pool's end would wait for it for ever.
      qAddPostRoutine(rounded_pictures::stopFetches);
    }
    made->setMaxThreadCount(3);
    return made;
  }();
  return *threads;
}

// One access per fetching thread: an access is used only on the thread that made it.
QNetworkAccessManager *access() {
  static QThreadStorage<QNetworkAccessManager *> perThread;
  if (!perThread.hasLocalData())
    perThread.setLocalData(picture_cache::makeAccess(nullptr));
  return perThread.localData();
}

// A fetch whose picture is no longer wanted (or the program quits) is aborted, so that it does
// not hold one of the pool's few threads until the server answers.
QByteArray fetch(const QUrl &url, const std::atomic_bool &cancelled, QString *error) {
  QNetworkRequest request(url);
  request.setTransferTimeout(transferTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(access()->get(request));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The loop is left here too: a reply read from the disk cache can end, or be aborted,
  // without ever saying it finished.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
    if (cancelled || stopping)
      reply->abort();
    if (cancelled || stopping || reply->isFinished())
      loop.quit();
  });
  watch.start(cancelCheckMs);
  if (!reply->isFinished())
    loop.exec();
  if (cancelled || stopping) {
    *error = QStringLiteral("cancelled");
    return {};
  }
  if (reply->error() != QNetworkReply::NoError) {
    *error = reply->errorString();
    return {};
  }
  return reply->readAll();
}

QImage decodeCovering(const QByteArray &bytes, QSize size, QString *error) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  const QSize natural = reader.size();
  if (natural.isValid() && !natural.isEmpty() && !size.isEmpty()) {
    const qreal scale = std::max(qreal(size.width()) / natural.width(), qreal(size.height()) / natural.height());
    reader.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * scale))),
                               std::max(1, int(std::ceil(natural.height() * scale)))));
  }
  QImage image = reader.read();
  if (image.isNull())
    *error = reader.errorString();
  return image;
}

class RoundedResponse : public QQuickImageResponse {
public:
  std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);

  QQuickTextureFactory *textureFactory() const override {
    return QQuickTextureFactory::textureFactoryForImage(image_);
  }
  QString errorString() const override { return error_; }
  void cancel() override { *cancelled = true; }

  void done(const QImage &image, const QString &error) {
    image_ = image;
    error_ = image.isNull() && error.isEmpty() ? QStringLiteral("no picture") : error;
    emit finished();
  }

private:
  QImage image_;
  QString error_;
};

} // namespace

// Runs on the pool; hands its result over by a signal, so a response that was cancelled and
// deleted meanwhile is never touched.
class RoundedPictureJob : public QObject, public QRunnable {
  Q_OBJECT

public:
  RoundedPictureJob(QUrl url, QSize size, qreal radius, std::shared_ptr<std::atomic_bool> cancelled)
      : url_(std::move(url)), size_(size), radius_(radius), cancelled_(std::move(cancelled)) {}

  void run() override {
    QString error;
    QImage image;
    if (!*cancelled_) {
      const QByteArray bytes = fetch(url_, *cancelled_, &error);
      if (error.isEmpty() && !*cancelled_)
        image = rounded_pictures::cropAndRound(decodeCovering(bytes, size_, &error), size_, radius_);
    }
    emit ready(image, error);
  }

signals:
  void ready(const QImage &image, const QString &error);

private:
  QUrl url_;
  QSize size_;
  qreal radius_;
  std::shared_ptr<std::atomic_bool> cancelled_;
};

namespace rounded_pictures {

QUrl source(const QUrl &picture, qreal radius) {
  if (picture.isEmpty())
    return {};
  return QUrl(QStringLiteral("image://%1/%2/%3")
                  .arg(providerId, QString::number(radius, 'g', 4),
                       QString::fromLatin1(QUrl::toPercentEncoding(picture.toString(QUrl::FullyEncoded)))));
}

Asked parse(const QString &id) {
  const qsizetype slash = id.indexOf(QLatin1Char('/'));
  bool numeric = false;
  const qreal radius = id.left(slash).toDouble(&numeric);
  const QUrl picture = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
  if (slash < 0 || !numeric || !picture.isValid() || picture.isRelative())
    return {};
  return {radius, picture};
}

QImage cropAndRound(const QImage &picture, QSize size, qreal radius) {
  if (picture.isNull())
    return {};
  if (size.width() <= 0 || size.height() <= 0)
    size = picture.size();
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  // Cover the whole size, centred, as a crop fill would.
  const qreal scale = std::max(qreal(size.width()) / picture.width(), qreal(size.height()) / picture.height());
  const QSizeF drawn(picture.width() * scale, picture.height() * scale);
  const QRectF target(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
  QPainter painter(&out);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const qreal corner = std::clamp(radius, 0.0, 0.5) * size.width();
  QPainterPath shape;
  shape.addRoundedRect(QRectF(QPointF(0, 0), size), corner, corner);
  painter.setClipPath(shape);
  painter.drawImage(target, picture);
  return out;
}

void stopFetches() {
  QThreadPool &threads = pool();
  stopping = true;
  threads.clear(); // fetches not started yet never start
  threads.waitForDone();
  stopping = false;
}

void install(QQmlEngine *engine) {
  if (!engine->imageProvider(providerId))
    engine->addImageProvider(providerId, new RoundedPictureProvider);
}

} // namespace rounded_pictures

QUrl RoundedPictures::source(const QUrl &picture, qreal radius) const {
  if (QQmlEngine *engine = qmlEngine(this))
    rounded_pictures::install(engine);
  return rounded_pictures::source(picture, radius);
}

QQuickImageResponse *RoundedPictureProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
  // id: "<radius>/<percent-encoded picture address>"
  auto *response = new RoundedResponse;
  const rounded_pictures::Asked asked = rounded_pictures::parse(id);
  if (asked.picture.isEmpty()) {
    QMetaObject::invokeMethod(response, [response] { response->done({}, QStringLiteral("bad picture address")); },
                              Qt::QueuedConnection);
    return response;
  }
  auto *job = new RoundedPictureJob(asked.picture, requestedSize, asked.radius, response->cancelled);
  QObject::connect(job, &RoundedPictureJob::ready, response, &RoundedResponse::done);
  pool().start(job);
  return response;
}

#include "rounded_pictures.moc"

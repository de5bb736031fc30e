/*
 * Makes media on the fly in place of stored files. serve first gathers the video and sound paths
 * named anywhere in the fixtures and gives each a route, with one shared clip for the videos and
 * one shared tone for the sounds. Fliers work in two steps: the POST draws a PNG, keeps it in a
 * slot and answers with its address, and the GET route for that slot returns the bytes.
 */
#include "dev_media.h"

#include "test_media.h"
#include "test_server.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <memory>

namespace dev_media {

namespace {

// Walks arrays and object values to any depth, but does not look at object keys. The sets drop
// repeated paths, and the suffix test is case-sensitive.
void collect(const nlohmann::json &value, QSet<QByteArray> &videos, QSet<QByteArray> &sounds) {
  if (value.is_string()) {
    const QByteArray text = QByteArray::fromStdString(value.get<std::string>());
    if (!text.startsWith("/media/"))
      return;
    if (text.endsWith(".mp4") || text.endsWith(".webm") || text.endsWith(".mov"))
      videos.insert(text);
    else if (text.endsWith(".m4a") || text.endsWith(".mp3") || text.endsWith(".ogg") || text.endsWith(".wav"))
      sounds.insert(text);
  } else if (value.is_structured()) {
    for (const auto &item : value)
      collect(item, videos, sounds);
  }
}

QString field(const RecordedRequest &request, const QByteArray &name) {
  for (const MultipartPart &part : request.parts())
    if (part.name == name && part.fileName.isEmpty())
      return QString::fromUtf8(part.data);
  return {};
}

// The flier as the server might draw it: the theme's colours, the words, the badge.
QByteArray flier(const RecordedRequest &request) {
  const bool banner = field(request, "shape") == QStringLiteral("banner");
  QImage image(banner ? QSize(1200, 400) : QSize(800, 1000), QImage::Format_ARGB32);
  const QByteArray hash = QCryptographicHash::hash(field(request, "theme").toUtf8(), QCryptographicHash::Md5);
  // Scales the first hash byte to a hue from 0 to 358, so a theme keeps the same colours each
  // time: byte 128 gives 180.
  const int hue = quint8(hash[0]) * 360 / 256;
  QPainter painter(&image);
  QLinearGradient ground(0, 0, image.width(), image.height());
  ground.setColorAt(0, QColor::fromHsv(hue, 190, 230));
  // The remainder keeps the second hue on the colour circle: 320 + 60 becomes 20.
  ground.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 220, 120));
  painter.fillRect(image.rect(), ground);
  painter.setPen(Qt::white);
  const auto write = [&painter, &image](const QString &text, int size, int weight, QRect box) {
    QFont font;
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    Q_UNUSED(image);
  };
  const int w = image.width(), h = image.height();
  write(field(request, "headline"), banner ? 84 : 96, 800, QRect(40, h / 8, w - 80, h / 2));
  write(field(request, "sub"), 40, 500, QRect(40, h * 5 / 8, w - 80, h / 6));
  write(field(request, "footer"), 30, 400, QRect(40, h * 5 / 6, w - 80, h / 8));
  const QString badge = field(request, "badge");
  if (!badge.isEmpty()) {
    painter.setBrush(QColor(0xFF, 0xA6, 0x3D));
    painter.setPen(Qt::NoPen);
    // A radius of 100 around (w - 130, 130) fills exactly the 200 by 200 box that the badge text
    // is centred in below.
    painter.drawEllipse(QPoint(w - 130, 130), 100, 100);
    // The pen was switched off for a circle without an outline, and text is not drawn without one.
    painter.setPen(Qt::black);
    write(badge, 32, 800, QRect(w - 230, 30, 200, 200));
  }
  // Painting has to be finished before the image is saved.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

void serve(TestServer &server, const QStringList &fixtureFiles) {
  QSet<QByteArray> videos, sounds;
  for (const QString &file : fixtureFiles) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = in.readAll();
    // A file that does not parse gives a discarded value, in which collect finds nothing.
    collect(nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false), videos, sounds);
  }
  // Made on first request only, then kept.
  auto video = std::make_shared<QByteArray>();
  for (const QByteArray &path : videos)
    server.route("GET", path, [video](const RecordedRequest &) {
      if (video->isEmpty())
        *video = test_media::y4mVideo(320, 180, 12, 72); // six seconds
      // The content type is the same whatever suffix the path has.
      return CannedReply::raw(*video, 200, "video/x-yuv4mpeg");
    });
  auto sound = std::make_shared<QByteArray>();
  for (const QByteArray &path : sounds)
    server.route("GET", path, [sound](const RecordedRequest &) {
      if (sound->isEmpty())
        *sound = test_media::wavTone(22050, 5000);
      return CannedReply::raw(*sound, 200, "audio/wav");
    });

  // Made fliers take turns in a few fixed places, each address new for the picture's cache.
  constexpr int places = 32;
  auto made = std::make_shared<std::vector<QByteArray>>(places);
  auto count = std::make_shared<int>(0);
  for (int i = 0; i < places; ++i)
    server.route("GET", "/media/fliers/made-" + QByteArray::number(i) + ".png",
                 [made, i](const RecordedRequest &) { return CannedReply::raw((*made)[i], 200, "image/png"); });
  server.route("POST", "/api/v1/pelora/flier", [made, count](const RecordedRequest &request) {
    // The 33rd flier goes into slot 0 again and replaces the first. A slot not yet used answers
    // with empty bytes.
    const int slot = (*count)++ % places;
    (*made)[slot] = flier(request);
    return CannedReply::json({{"url", "/media/fliers/made-" + std::to_string(slot) + ".png"}});
  });
}

} // namespace dev_media

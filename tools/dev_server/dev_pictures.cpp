/*
 * Turns the picture paths named in fixture JSON into GET routes that answer with generated PNGs.
 * serve gathers the paths of the readable files into one set and hands it to servePaths, which
 * registers a route per path. Nothing is drawn at that point: the first request for a path runs
 * draw and png, and later requests get the stored bytes. Size and colours follow from the path
 * alone.
 */
#include "dev_pictures.h"

#include "test_server.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSize>
#include <cmath>
#include <memory>

namespace dev_pictures {

namespace {

// Walks arrays and objects to any depth, testing values but not object keys. A path must have both
// the prefix and the suffix, so "/media/a.mp4" is passed over.
void collectPaths(const nlohmann::json &value, QSet<QByteArray> &out)
{
  if (value.is_string()) {
    const QByteArray text = QByteArray::fromStdString(value.get<std::string>());
    if (text.startsWith("/media/") && text.endsWith(".png"))
      out.insert(text);
  } else if (value.is_structured()) {
    for (const auto &item : value)
      collectPaths(item, out);
  }
}

QSize sizeFor(const QByteArray &path)
{
  if (path.contains("/avatars/"))
    return {160, 160};
  if (path.contains("/covers/") || path.contains("/groups/"))
    return {1200, 420};
  if (path.contains("/stories/"))
    return {540, 960};
  if (path.contains("/stickers/"))
    return {256, 256};
  if (path.contains("/cards/"))
    return {480, 360};
  return {1080, 810};
}

// Two colours that stay the same for a path from run to run.
std::pair<QColor, QColor> coloursFor(const QByteArray &path)
{
  const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Md5);
  // Scales a hash byte to the colour circle: 128 * 360 / 256 gives 180. The second hue lies 40 to
  // 119 degrees further on, so the two hues always differ.
  const int hue = (quint8(hash[0]) * 360) / 256;
  return {QColor::fromHsv(hue, 170, 235), QColor::fromHsv((hue + 40 + quint8(hash[1]) % 80) % 360, 200, 150)};
}

QRgb mix(const QColor &a, const QColor &b, double t, int alpha = 255)
{
  return qRgba(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
               int(a.blue() + (b.blue() - a.blue()) * t), alpha);
}

// A diagonal gradient with a soft round shape; stickers get a transparent ground.
QImage draw(const QByteArray &path)
{
  const QSize size = sizeFor(path);
  const auto [from, to] = coloursFor(path);
  const bool sticker = path.contains("/stickers/");
  QImage image(size, QImage::Format_ARGB32);
  const double cx = size.width() * 0.5, cy = size.height() * (sticker ? 0.5 : 0.42);
  const double radius = std::min(size.width(), size.height()) * (sticker ? 0.45 : 0.28);
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const double t = double(x + y) / double(size.width() + size.height());
      // Distance from the centre measured in radii: below 1 is inside the circle. Squaring it for
      // the non-sticker shape keeps the light middle wider before it fades.
      const double d = std::hypot(x - cx, y - cy) / radius;
      if (sticker)
        line[x] = d < 1 ? mix(to, from, d) : qRgba(0, 0, 0, 0);
      else
        line[x] = d < 1 ? mix(from.lighter(140), from, d * d) : mix(from, to, t);
    }
  }
  return image;
}

QByteArray png(const QImage &image)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

void serve(TestServer &server, const QStringList &fixtureFiles)
{
  QSet<QByteArray> paths;
  for (const QString &file : fixtureFiles) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = in.readAll();
    // With exceptions off, malformed text parses to a discarded value, neither string nor
    // structured, so that file adds no paths.
    collectPaths(nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false), paths);
  }
  servePaths(server, paths);
}

void servePaths(TestServer &server, const QSet<QByteArray> &paths)
{
  for (const QByteArray &path : paths) {
    // Drawn on first request only, then kept.
    auto cached = std::make_shared<QByteArray>();
    server.route("GET", path, [path, cached](const RecordedRequest &) {
      if (cached->isEmpty())
        *cached = png(draw(path));
      return CannedReply::raw(*cached, 200, "image/png");
    });
  }
}

} // namespace dev_pictures

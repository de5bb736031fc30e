// Short media files written by code, for the playback tests and the development server.
#pragma once

#include "test_server.h"

#include <QByteArray>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <memory>

namespace test_media {

// A grey-ramp video in the YUV4MPEG2 format: `frames` pictures at `fps`.
inline QByteArray y4mVideo(int width, int height, int fps, int frames) {
  QByteArray out = QByteArray("YUV4MPEG2 W") + QByteArray::number(width) + " H" + QByteArray::number(height) +
                   " F" + QByteArray::number(fps) + ":1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < frames; ++i) {
    out += "FRAME\n";
    out += QByteArray(width * height, char(16 + i * 12 % 220));
    out += QByteArray(width * height / 2, char(128));
  }
  return out;
}

// A 440 Hz mono 16-bit PCM tone in a WAV file.
inline QByteArray wavTone(int rate, int ms) {
  const int samples = rate * ms / 1000;
  QByteArray pcm(samples * 2, Qt::Uninitialized);
  for (int i = 0; i < samples; ++i)
    qToLittleEndian<qint16>(qint16(6000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
  QByteArray out;
  const auto u32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4); };
  const auto u16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2); };
  out += "RIFF";
  u32(36 + pcm.size());
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(pcm.size());
  return out + pcm;
}

// A test server that answers from a thread of its own. Qt 6.4's FFmpeg backend opens a medium on
// the thread that sets it and waits there for the first bytes, so a server on that same thread
// would never get to answer.
class MediaServer {
public:
  explicit MediaServer(const std::function<void(TestServer &)> &setUp) {
    anchor_->moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        anchor_.get(),
        [&] {
          server_ = std::make_unique<TestServer>();
          setUp(*server_);
        },
        Qt::BlockingQueuedConnection);
  }
  ~MediaServer() {
    QMetaObject::invokeMethod(anchor_.get(), [this] { server_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  MediaServer(const MediaServer &) = delete;
  MediaServer &operator=(const MediaServer &) = delete;

  QString base() const { return server_->base(); }

private:
  QThread thread_;
  std::unique_ptr<QObject> anchor_ = std::make_unique<QObject>();
  std::unique_ptr<TestServer> server_;
};

} // namespace test_media

// Short media files written by code, for the playback tests and the development server.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>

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

} // namespace test_media

// Which Qt Multimedia backend the media plug-ins use, chosen before their first player.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace pelora_plugins {

inline void chooseMediaBackend() {
#ifdef _WIN32
  // Windows Media Foundation, Qt's default there.
#else
  // Debian's GStreamer backend needs GStreamer plug-ins the system may lack; the FFmpeg backend
  // brings its codecs along. A backend the user chose stays.
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
    qputenv("QT_MEDIA_BACKEND", QByteArray("ffmpeg"));
#endif
}

} // namespace pelora_plugins

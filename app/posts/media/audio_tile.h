// The one-line player of an audio file of a post: play and pause, a seek slider and a clock.
// Its player is made on the first press and released when the tile goes.
//
// QML:  AudioTile { url: item.url }                        (AudioTile.qml; the post's own address)
//       AudioTileState { url: api.abs(tile.url) }; toggle(); seekTo(fraction)
#pragma once

#include "media_player.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace audio_tile {
// Whole seconds as minutes (not limited to 59, not padded), ":" and two-digit seconds.
QString mmss(qint64 seconds);
} // namespace audio_tile

class AudioTileState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString url MEMBER url_ NOTIFY urlChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(QString clock READ clock NOTIFY changed)

public:
  explicit AudioTileState(QObject *parent = nullptr);
  ~AudioTileState() override;

  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool hasPlayer() const { return player_ != nullptr; }
  bool playing() const { return player_ && player_->value().playing; }
  // The slider: position over duration in whole seconds, 0 .. 1; 0 under a second's duration.
  double fraction() const;
  // "0:05 / 1:15"; empty under a second's duration.
  QString clock() const;

  // The play button. Nothing while the player loads or after it failed.
  Q_INVOKABLE void toggle();
  // A drag of the slider to `fraction` of the duration, in whole seconds.
  Q_INVOKABLE void seekTo(double fraction);

signals:
  void urlChanged();
  void changed();

private:
  QCoro::Task<> open();
  void rewind();
  qint64 positionSeconds() const;
  qint64 durationSeconds() const;

  QString url_;
  std::unique_ptr<MediaPlayer> player_;
  bool loading_ = false;
  bool failed_ = false;
};

/*
 * Plays one audio file on demand and turns the player's milliseconds into the clock text and
 * slider fraction QML shows. The first toggle() runs open(), which makes and starts the player;
 * later ones switch between pause and play. player_ is set only after initialize() succeeded, so
 * the other methods take null as nothing to play yet.
 */
#include "audio_tile.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace audio_tile {
QString mmss(qint64 seconds) {
  seconds = std::max<qint64>(0, seconds);
  // 75 gives "1:15" and 3605 gives "60:05".
  return QString::number(seconds / 60) + QLatin1Char(':') +
         QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace audio_tile

AudioTileState::AudioTileState(QObject *parent) : QObject(parent) {}

AudioTileState::~AudioTileState() {
  if (player_) {
    // Cut first, so that no change signalled during the release reaches a tile being destroyed.
    disconnect(player_.get(), nullptr, this, nullptr);
    player_->releaseLater();
  }
}

qint64 AudioTileState::positionSeconds() const { return player_ ? player_->value().position / 1000 : 0; }
qint64 AudioTileState::durationSeconds() const { return player_ ? player_->value().duration / 1000 : 0; }

double AudioTileState::fraction() const {
  const qint64 duration = durationSeconds();
  if (duration < 1)
    return 0;
  return std::clamp(double(positionSeconds()) / double(duration), 0.0, 1.0);
}

QString AudioTileState::clock() const {
  const qint64 duration = durationSeconds();
  if (duration < 1)
    return {};
  return audio_tile::mmss(positionSeconds()) + QStringLiteral(" / ") + audio_tile::mmss(duration);
}

void AudioTileState::toggle() {
  if (loading_ || failed_)
    return; // one player at a time; a failed file stays failed
  if (!player_) {
    open();
    return;
  }
  player_->value().playing ? player_->pause() : player_->play();
}

void AudioTileState::seekTo(double fraction) {
  if (!player_)
    return;
  // Half of 75 seconds is 37.5, which rounds to 38 and is sent as 38000 ms.
  const qint64 seconds = std::llround(std::clamp(fraction, 0.0, 1.0) * double(durationSeconds()));
  player_->seekTo(seconds * 1000);
}

QCoro::Task<> AudioTileState::open() {
  QPointer<AudioTileState> self(this);
  // Set before the first wait, so a second press during loading returns early in toggle() and
  // makes no second player.
  loading_ = true;
  emit changed();
  std::unique_ptr<MediaPlayer> player = makePlayer(QUrl(url_), false);
  bool opened = false;
  try {
    co_await player->initialize();
    opened = true;
  } catch (const std::exception &) {
  }
  if (!self) {
    // Closed while loading: nothing may go on playing for a tile that is gone.
    player->releaseLater();
    co_return;
  }
  if (opened) {
    // Connected before play(), so the changes that play() brings reach the tile.
    connect(player.get(), &MediaPlayer::changed, this, &AudioTileState::rewind);
    player_ = std::move(player);
    player_->play();
  } else {
    try {
      co_await player->release();
    } catch (...) {
    }
    // The release was another wait, in which the tile may have gone.
    if (!self)
      co_return;
    failed_ = true;
  }
  loading_ = false;
  emit changed();
}

void AudioTileState::rewind() {
  const PlayerValue &value = player_->value();
  // Played to the end and stopped: going back to 0 lets the next press play from the beginning.
  if (value.duration > 0 && value.position >= value.duration && !value.playing)
    player_->seekTo(0);
  emit changed();
}

/*
 * Plays one video through a MediaPlayer, mirrors its state in shown_ and replaces the player when
 * playback drops. start() opens it once; tick() then follows each change and may call resume(),
 * which releases the old player before opening a new one at the saved position. Since a player can
 * be replaced during a wait, open() goes on only while its own is still the current one.
 */
#include "post_video.h"

#include "vformat.h"

#include <QPointer>

namespace {
// Automatic re-opens in a part's life.
constexpr int maxRetries = 1;
} // namespace

PostVideoState::PostVideoState(QObject *parent) : QObject(parent) {}

PostVideoState::~PostVideoState() {
  if (player_) {
    // Cut first, so that nothing the player emits while being released reaches an object under
    // destruction.
    disconnect(player_.get(), nullptr, this, nullptr);
    player_->releaseLater();
  }
}

void PostVideoState::setUrl(const QString &url) {
  if (url == url_)
    return;
  url_ = url;
  emit configChanged();
}

qint64 PostVideoState::texture() const { return player_ ? player_->texture() : 0; }

QString PostVideoState::clock() const { return vformat::clock(std::chrono::milliseconds(shown_.position)); }

void PostVideoState::start() {
  if (started_)
    return;
  started_ = true;
  open(0, autoplay_, true);
}

QCoro::Task<> PostVideoState::open(qint64 position, bool play, bool first) {
  QPointer<PostVideoState> self(this);
  player_ = makePlayer(QUrl(url_), true);
  MediaPlayer *player = player_.get();
  connect(player, &MediaPlayer::changed, this, &PostVideoState::tick);
  emit changed();
  try {
    co_await player->initialize();
  } catch (const std::exception &) {
    if (!self || self->player_.get() != player)
      co_return;
    (first ? self->failed_ : self->dropped_) = true;
    emit self->changed();
    co_return;
  }
  if (!self || self->player_.get() != player)
    co_return;
  player->setLooping(loop_);
  if (position > 0)
    player->seekTo(position);
  ready_ = true;
  dropped_ = false;
  shown_ = player->value();
  emit changed();
  if (play)
    player->play();
}

void PostVideoState::tick() {
  if (!player_)
    return;
  const PlayerValue &value = player_->value();
  shown_ = value;
  // Errors before ready_ are left to the catch in open(), so one failure is not handled twice.
  if (!value.error.isEmpty() && ready_ && !dropped_) {
    if (retries_ < maxRetries) {
      ++retries_;
      resume();
      return;
    }
    dropped_ = true;
    emit changed();
    return;
  }
  // A duration of 0 never counts as the end, and ended_ keeps later ticks at the end from emitting
  // end() again.
  if (!ended_ && value.initialized && value.duration > 0 && value.position >= value.duration) {
    ended_ = true;
    emit end();
  }
  emit changed();
}

QCoro::Task<> PostVideoState::resume() {
  if (resuming_ || !player_)
    co_return;
  resuming_ = true;
  QPointer<PostVideoState> self(this);
  // A re-open that failed never played: go back to where the last one was.
  const qint64 position = ready_ ? player_->value().position : resumeAt_;
  // Saved for a re-open that fails: after a drop at 42000 ms, tryAgain() finds ready_ false and
  // aims for 42000 again.
  resumeAt_ = position;
  // With player_ null, texture() is 0 and the playback controls do nothing until open() installs
  // the next player.
  std::unique_ptr<MediaPlayer> old = std::move(player_);
  disconnect(old.get(), nullptr, this, nullptr);
  try {
    co_await old->release();
  } catch (...) {
  }
  old.reset();
  if (!self)
    co_return;
  resuming_ = false;
  ready_ = false;
  dropped_ = false;
  emit changed();
  open(position, true, false);
}

void PostVideoState::play() {
  if (player_ && ready_)
    player_->play();
}

void PostVideoState::pause() {
  if (player_ && ready_)
    player_->pause();
}

void PostVideoState::toggleMute() {
  if (player_ && ready_)
    player_->setVolume(muted() ? 1.0 : 0.0);
}

void PostVideoState::seek(qint64 ms) {
  if (player_ && ready_)
    player_->seekTo(std::max<qint64>(0, ms));
}

void PostVideoState::tryAgain() {
  if (dropped_)
    resume();
}

/*
 * Holds what all players share: a state update that signals real changes only, and a replaceable
 * maker.
 */
#include "media_player.h"
#include "channel_player.h"

namespace {
PlayerMaker &storedMaker() {
  static PlayerMaker maker;
  return maker;
}
} // namespace

void MediaPlayer::setValue(const PlayerValue &value) {
  if (value == value_)
    return;
  value_ = value;
  emit changed();
}

void MediaPlayer::releaseLater() {
  // The task is a parameter, not a capture: it moves into the coroutine's frame, which outlives
  // this temporary lambda.
  [](QCoro::Task<> released) -> QCoro::Task<> {
    try {
      co_await std::move(released);
    } catch (...) {
      // Nothing waits for it, and a failed release leaves nothing to undo.
    }
  }(release());
}

std::unique_ptr<MediaPlayer> makePlayer(const QUrl &url, bool video) {
  if (storedMaker())
    return storedMaker()(url, video);
  return std::make_unique<ChannelPlayer>(url, video);
}

void setPlayerMaker(PlayerMaker maker) { storedMaker() = std::move(maker); }

/*
 * Stands for a player that lives in the plug-in: commands go out as channel messages with its id,
 * and its state comes back through watch(), a loop of calls whose answers go to setValue().
 * initialize() must come first, since it obtains the id; without one, and after a release, send()
 * drops commands. The waiting coroutines keep their own copy of link_, so they can still read the
 * id and the released flag when the player is gone.
 */
#include "channel_player.h"

#include "channels.h"

#include <QPointer>

namespace {

constexpr const char *channel = "pelora/video_player";

// A call nobody waits for; its failure changes nothing here.
QCoro::Task<> sendDetached(QString method, nlohmann::json args) {
  try {
    co_await callChannel(channel, method, std::move(args));
  } catch (...) {
  }
}

// Message arguments are made outside the coroutines: GCC 12 cannot build these lists inside one.
nlohmann::json createArgs(const QUrl &url, bool video) { return {{"url", url.toString().toStdString()}, {"video", video}}; }
nlohmann::json idArgs(qint64 id) { return {{"id", id}}; }
nlohmann::json watchArgs(qint64 id, qint64 after) { return {{"id", id}, {"after", after}}; }

} // namespace

ChannelPlayer::ChannelPlayer(QUrl url, bool video, QObject *parent)
    : MediaPlayer(parent), url_(std::move(url)), video_(video) {}

ChannelPlayer::~ChannelPlayer() {
  // A player that was released earlier is not released a second time.
  if (!link_->released)
    releaseLater();
}

// A missing field or one of the wrong type reads as false, 0 or an empty string, so an incomplete
// state does not throw. Fractions are cut off: a position of 1500.7 becomes 1500. The state must
// be an object, which watch() checks before calling.
PlayerValue ChannelPlayer::readValue(const nlohmann::json &state) {
  const auto flag = [&state](const char *key) { return state.value(key, nlohmann::json()).is_boolean() && state[key].get<bool>(); };
  const auto number = [&state](const char *key) {
    const auto it = state.find(key);
    return it != state.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  const auto error = state.find("error");
  return {.initialized = flag("initialized"),
          .playing = flag("playing"),
          .buffering = flag("buffering"),
          .position = qint64(number("position")),
          .duration = qint64(number("duration")),
          .buffered = qint64(number("buffered")),
          .aspect = number("aspect"),
          .volume = number("volume"),
          .error = error != state.end() && error->is_string() ? QString::fromStdString(error->get<std::string>())
                                                               : QString()};
}

QCoro::Task<> ChannelPlayer::initialize() {
  const auto link = link_;
  QPointer<ChannelPlayer> self(this);
  try {
    const auto created =
        co_await callChannel(channel, QStringLiteral("create"), createArgs(url_, video_));
    link->id = created.value("id", qint64(0));
    link->texture = created.value("texture", qint64(0));
    // Only now is the id known, so a release() made during the create call is carried out here,
    // and the caller gets an error instead of a player.
    if (link->released) {
      sendDetached(QStringLiteral("release"), idArgs(link->id));
      throw PlayerError("The player was released.");
    }
    // Started before the initialize call, so states reported during it are received too. It is not
    // awaited, as the loop may run until the release.
    if (self)
      self->watch();
    co_await callChannel(channel, QStringLiteral("initialize"), idArgs(link->id));
  } catch (const ChannelError &error) {
    // Channel failures and badly formed answers both become PlayerError, so callers need to handle
    // one type.
    throw PlayerError(error.what());
  } catch (const nlohmann::json::exception &error) {
    throw PlayerError(error.what());
  }
}

QCoro::Task<> ChannelPlayer::watch() {
  const auto link = link_;
  QPointer<ChannelPlayer> self(this);
  qint64 after = 0;
  while (self && !link->released) {
    nlohmann::json state;
    try {
      state = co_await callChannel(channel, QStringLiteral("watch"), watchArgs(link->id, after));
    } catch (...) {
      co_return; // released, or the plug-in is gone
    }
    // The player may have gone or been released during the wait, and a late state must not be set
    // then.
    if (!self || link->released || !state.is_object())
      co_return;
    // Each call passes on the last number received: after a state with seq 7 the next one asks
    // with after 7. An answer without seq keeps the former number.
    after = state.value("seq", after);
    self->setValue(readValue(state));
  }
}

void ChannelPlayer::send(const char *method, nlohmann::json args) {
  if (link_->released || link_->id == 0)
    return;
  // Added here for all commands, so seekTo(1500) need only give ms, and the message carries ms
  // 1500 and the id.
  args["id"] = link_->id;
  sendDetached(QString::fromLatin1(method), std::move(args));
}

void ChannelPlayer::setLooping(bool looping) { send("setLooping", {{"looping", looping}}); }
void ChannelPlayer::seekTo(qint64 ms) { send("seek", {{"ms", ms}}); }
void ChannelPlayer::play() { send("play"); }
void ChannelPlayer::pause() { send("pause"); }
void ChannelPlayer::setVolume(double volume) { send("setVolume", {{"volume", volume}}); }

QCoro::Task<> ChannelPlayer::release() {
  const auto link = link_;
  if (link->released)
    co_return;
  // Set before the wait, so a second release() returns at once, send() stops passing commands on
  // and watch() ends with its next answer.
  link->released = true;
  if (link->id == 0)
    co_return; // still being created: the creation lets it go
  try {
    co_await callChannel(channel, QStringLiteral("release"), idArgs(link->id));
  } catch (const ChannelError &) {
  }
}

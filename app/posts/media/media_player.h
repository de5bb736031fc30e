// The media player the video and audio parts drive: a small interface so their rules (ready,
// failed, dropped, one retry, the end) run the same over the video plug-in and over a scripted
// player in tests.
//
//   auto player = makePlayer(url, true);
//   connect(player.get(), &MediaPlayer::changed, this, &X::tick);
//   co_await player->initialize();          // throws PlayerError when it cannot be opened
//   player->play(); player->seekTo(5000); player->setVolume(0);
//   co_await player->release();             // or player->releaseLater() when not waiting
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

// What a player reports after each change.
struct PlayerValue {
  bool initialized = false;
  bool playing = false;
  bool buffering = false;
  qint64 position = 0; // milliseconds
  qint64 duration = 0; // milliseconds
  qint64 buffered = 0; // milliseconds from the start that are loaded
  double aspect = 0;   // width / height of the picture; 0 when unknown
  double volume = 1;
  QString error;       // present once playback failed
  bool operator==(const PlayerValue &) const = default;
};

class PlayerError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class MediaPlayer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  const PlayerValue &value() const { return value_; }
  // The engine texture the picture goes to; 0 for none (audio, scripted players).
  virtual qint64 texture() const { return 0; }

  virtual QCoro::Task<> initialize() = 0;
  virtual void setLooping(bool looping) = 0;
  virtual void seekTo(qint64 ms) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void setVolume(double volume) = 0;
  // Lets the medium go; the object may be deleted as soon as this was called.
  virtual QCoro::Task<> release() = 0;
  // The same without waiting.
  void releaseLater();

signals:
  void changed();

protected:
  void setValue(const PlayerValue &value);

private:
  PlayerValue value_;
};

using PlayerMaker = std::function<std::unique_ptr<MediaPlayer>(const QUrl &url, bool video)>;

// A player for a network address: the video plug-in's, unless tests put their own in.
std::unique_ptr<MediaPlayer> makePlayer(const QUrl &url, bool video);
// Replaces the maker (tests); an empty one restores the plug-in's.
void setPlayerMaker(PlayerMaker maker);

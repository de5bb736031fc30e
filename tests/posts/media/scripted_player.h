// Playback tests: a media player driven by the test. Everything it is asked goes into one log
// shared by every scripted player (players are deleted by their parts, the log stays).
#pragma once

#include "media_player.h"

#include <QCoro/QCoroSignal>
#include <QList>
#include <QPointer>
#include <QStringList>

struct PlayerScript {
  QStringList log;                     // "make URL", "initialize", "play", "seek 5000", "release"…
  QList<QPointer<class ScriptedPlayer>> players; // in the order made
  QList<bool> opens;                   // each new player's open succeeds (true when not listed)
  bool holdOpen = false;               // initialize waits for ScriptedPlayer::finishOpen()
};

class ScriptedPlayer : public MediaPlayer {
  Q_OBJECT
public:
  ScriptedPlayer(PlayerScript &script, bool opens) : script_(script), opens_(opens) {}

  QCoro::Task<> initialize() override {
    script_.log << QStringLiteral("initialize");
    QPointer<ScriptedPlayer> self(this);
    if (script_.holdOpen)
      co_await qCoro(this, &ScriptedPlayer::opened);
    else
      co_await qCoro(this, &ScriptedPlayer::opened, std::chrono::milliseconds(1));
    if (!self || !opens_)
      throw PlayerError("cannot open");
    update([](PlayerValue &v) { v.initialized = true; });
  }
  void setLooping(bool looping) override { script_.log << QStringLiteral("loop %1").arg(looping); }
  void seekTo(qint64 ms) override {
    script_.log << QStringLiteral("seek %1").arg(ms);
    update([ms](PlayerValue &v) { v.position = ms; });
  }
  void play() override {
    script_.log << QStringLiteral("play");
    update([](PlayerValue &v) { v.playing = true; });
  }
  void pause() override {
    script_.log << QStringLiteral("pause");
    update([](PlayerValue &v) { v.playing = false; });
  }
  void setVolume(double volume) override {
    script_.log << QStringLiteral("volume %1").arg(volume);
    update([volume](PlayerValue &v) { v.volume = volume; });
  }
  QCoro::Task<> release() override {
    script_.log << QStringLiteral("release");
    co_return;
  }

  // The test's side: the open ends, the medium reports.
  void finishOpen() { emit opened(); }
  template <class Change> void update(Change change) {
    PlayerValue v = value();
    change(v);
    setValue(v);
  }

signals:
  void opened();

private:
  PlayerScript &script_;
  bool opens_;
};

// Makes every new player a scripted one of `script`.
inline void useScriptedPlayers(PlayerScript &script) {
  setPlayerMaker([&script](const QUrl &url, bool video) -> std::unique_ptr<MediaPlayer> {
    script.log << QStringLiteral("make %1%2").arg(url.toString(), video ? QString() : QStringLiteral(" audio"));
    const bool opens = script.opens.isEmpty() || script.opens.takeFirst();
    auto player = std::make_unique<ScriptedPlayer>(script, opens);
    script.players << player.get();
    return player;
  });
}

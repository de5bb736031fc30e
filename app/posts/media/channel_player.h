// The media player of the video plug-in, reached through its channel: the plug-in plays, this
// side asks and listens ("watch" answers each change of the player's state).
#pragma once

#include "media_player.h"

#include <nlohmann/json.hpp>

#include <memory>

class ChannelPlayer : public MediaPlayer {
  Q_OBJECT
public:
  // video: the plug-in also makes a picture (an engine texture) for a video view.
  ChannelPlayer(QUrl url, bool video, QObject *parent = nullptr);
  ~ChannelPlayer() override;

  qint64 texture() const override { return link_->texture; }

  QCoro::Task<> initialize() override;
  void setLooping(bool looping) override;
  void seekTo(qint64 ms) override;
  void play() override;
  void pause() override;
  void setVolume(double volume) override;
  QCoro::Task<> release() override;

  // The player's state as the plug-in reports it.
  static PlayerValue readValue(const nlohmann::json &state);

private:
  // What outlives this object while a call is on its way.
  struct Link {
    qint64 id = 0;
    qint64 texture = 0;
    bool released = false;
  };

  void send(const char *method, nlohmann::json args = nlohmann::json::object());
  QCoro::Task<> watch();

  QUrl url_;
  bool video_ = true;
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
};

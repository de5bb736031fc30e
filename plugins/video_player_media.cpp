// Plays network video and audio for the application: one QMediaPlayer per id, frames handed
// to the engine's texture under the player's texture id, state changes answered to "watch".
//
// Methods (args): create {url, video} -> {id, texture}; initialize {id} -> {duration} once the
// medium is open (error "open_failed" when it cannot be); play, pause {id}; seek {id, ms};
// setVolume {id, volume}; setLooping {id, looping}; watch {id, after} -> the state once its
// "seq" is above `after`; release {id}.
#include "channel_reply.h"
#include "media_backend.h"
#include "pelora_plugins.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QImage>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using pelora_plugins::Call;
using pelora_plugins::replyError;
using pelora_plugins::replyResult;

bool flagArg(const nlohmann::json &args, const char *key, bool fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

class Player : public QObject {
public:
  Player(PeloraRegistrarRef registrar, const QUrl &url, bool video) {
    // Without an output device an attached audio output brings the player down; such a
    // machine plays pictures only.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
      audio_ = new QAudioOutput(this);
      player_.setAudioOutput(audio_);
    }
    if (video) {
      texture_ = pelora_texture_create(registrar);
      sink_ = new QVideoSink(this);
      player_.setVideoOutput(sink_);
      // Queued: the sink may report from the decoder's thread.
      connect(sink_, &QVideoSink::videoFrameChanged, this, &Player::showFrame, Qt::QueuedConnection);
    }
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &Player::statusChanged);
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, [this] { changed(); });
    connect(&player_, &QMediaPlayer::positionChanged, this, [this] { changed(); });
    connect(&player_, &QMediaPlayer::durationChanged, this, [this] { changed(); });
    connect(&player_, &QMediaPlayer::errorOccurred, this, &Player::failed);
    player_.setSource(url);
  }

  ~Player() override {
    // The stop below still reports; every caller is answered once, here.
    disconnect(&player_, nullptr, this, nullptr);
    if (sink_)
      disconnect(sink_, nullptr, this, nullptr);
    for (PeloraResponderRef responder : std::exchange(opening_, {}))
      replyError(responder, "released", "The player was released.");
    for (auto &[after, responder] : std::exchange(watching_, {}))
      replyError(responder, "released", "The player was released.");
    player_.stop();
    if (texture_)
      pelora_texture_destroy(texture_);
  }

  int64_t texture() const { return texture_; }

  void initialize(PeloraResponderRef responder) {
    if (open_)
      replyResult(responder, {{"duration", player_.duration()}});
    else if (!error_.isEmpty())
      replyError(responder, "open_failed", error_.toStdString());
    else
      opening_.push_back(responder);
  }

  void watch(int64_t after, PeloraResponderRef responder) {
    if (seq_ > after)
      replyResult(responder, state());
    else
      watching_.emplace_back(after, responder);
  }

  void play() {
    ended_ = false;
    player_.play();
  }
  void pause() { player_.pause(); }
  void seek(qint64 ms) {
    ended_ = false;
    player_.setPosition(ms);
  }
  void setLooping(bool looping) { player_.setLoops(looping ? QMediaPlayer::Infinite : 1); }
  void setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (audio_)
      audio_->setVolume(float(volume_));
    changed();
  }

private:
  nlohmann::json state() const {
    const qint64 duration = player_.duration();
    const auto status = player_.mediaStatus();
    const QSize size = frameSize_;
    return {{"seq", seq_},
            {"initialized", open_},
            {"playing", player_.playbackState() == QMediaPlayer::PlayingState},
            {"buffering", status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::StalledMedia ||
                              status == QMediaPlayer::BufferingMedia},
            // The backend stops a frame short of the end; the end is the whole duration.
            {"position", ended_ ? duration : player_.position()},
            {"duration", duration},
            // Qt reports no loaded range: a medium counts as loaded once the backend says it is.
            {"buffered", status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia
                             ? duration : player_.position()},
            {"aspect", size.height() > 0 ? double(size.width()) / size.height() : 0.0},
            {"volume", volume_},
            {"error", error_.toStdString()}};
  }

  void changed() {
    ++seq_;
    auto waiting = std::move(watching_);
    watching_.clear();
    const auto now = state();
    for (auto &[after, responder] : waiting)
      replyResult(responder, now);
  }

  void statusChanged(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::InvalidMedia && error_.isEmpty())
      error_ = QStringLiteral("The medium cannot be played.");
    if (!open_ && error_.isEmpty() &&
        (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
         status == QMediaPlayer::BufferingMedia)) {
      open_ = true;
      // The player starts on play; opening only loads.
      for (PeloraResponderRef responder : opening_)
        replyResult(responder, {{"duration", player_.duration()}});
      opening_.clear();
    }
    if (status == QMediaPlayer::EndOfMedia)
      ended_ = true;
    if (!open_ && !error_.isEmpty())
      failOpening();
    changed();
  }

  void failed(QMediaPlayer::Error, const QString &message) {
    error_ = message.isEmpty() ? QStringLiteral("Playback failed.") : message;
    if (!open_)
      failOpening();
    changed();
  }

  void failOpening() {
    for (PeloraResponderRef responder : opening_)
      replyError(responder, "open_failed", error_.toStdString());
    opening_.clear();
  }

  void showFrame(const QVideoFrame &frame) {
    if (!frame.isValid())
      return;
    const QImage image = frame.toImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
      return;
    if (image.size() != frameSize_) {
      frameSize_ = image.size();
      changed();
    }
    pelora_texture_publish(texture_, image.constBits(), image.width(), image.height(), int(image.bytesPerLine()));
  }

  QMediaPlayer player_;
  QAudioOutput *audio_ = nullptr;
  QVideoSink *sink_ = nullptr;
  int64_t texture_ = 0;
  int64_t seq_ = 0;
  bool open_ = false;
  bool ended_ = false;
  double volume_ = 1.0;
  QString error_;
  QSize frameSize_;
  std::vector<PeloraResponderRef> opening_;
  std::vector<std::pair<int64_t, PeloraResponderRef>> watching_;
};

struct Players {
  PeloraRegistrarRef registrar = nullptr;
  int64_t next = 1;
  std::map<int64_t, std::unique_ptr<Player>> byId;
};

Players &players() {
  static Players instance;
  return instance;
}

void create(const Call &call, PeloraResponderRef responder) {
  const auto url = QUrl(QString::fromStdString(pelora_plugins::stringArg(call.args, "url")), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Only media on a server (and local files, which tests and previews play) are opened.
  if (!url.isValid() || !(scheme == "http" || scheme == "https" || scheme == "file")) {
    replyError(responder, "bad_url", "This address cannot be played.");
    return;
  }
  const int64_t id = players().next++;
  auto player = std::make_unique<Player>(players().registrar, url, flagArg(call.args, "video", true));
  const int64_t texture = player->texture();
  players().byId[id] = std::move(player);
  replyResult(responder, {{"id", id}, {"texture", texture}});
}

void handle(const char *, const char *message, PeloraResponderRef responder, void *) {
  const Call call = pelora_plugins::readCall(message);
  if (call.method == "create") {
    create(call, responder);
    return;
  }
  const auto idIt = call.args.find("id");
  const int64_t id = idIt != call.args.end() && idIt->is_number_integer() ? idIt->get<int64_t>() : 0;
  auto found = players().byId.find(id);
  if (found == players().byId.end()) {
    replyError(responder, "no_player", "No such player.");
    return;
  }
  Player &player = *found->second;
  const auto number = [&call](const char *key) {
    const auto it = call.args.find(key);
    return it != call.args.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  if (call.method == "initialize")
    return player.initialize(responder);
  if (call.method == "watch")
    return player.watch(int64_t(number("after")), responder);
  if (call.method == "release") {
    players().byId.erase(found);
    return replyResult(responder, nullptr);
  }
  if (call.method == "play")
    player.play();
  else if (call.method == "pause")
    player.pause();
  else if (call.method == "seek")
    player.seek(qint64(number("ms")));
  else if (call.method == "setVolume")
    player.setVolume(number("volume"));
  else if (call.method == "setLooping")
    player.setLooping(flagArg(call.args, "looping", false));
  else
    return replyError(responder, "unknown_method", "Unknown method: " + call.method);
  replyResult(responder, nullptr);
}

} // namespace

extern "C" PELORA_PLUGIN_API PeloraMessageHandler pelora_video_player_media_open(PeloraRegistrarRef registrar) {
  pelora_plugins::chooseMediaBackend();
  players().registrar = registrar;
  // Players go before the application object does.
  qAddPostRoutine([] { players().byId.clear(); });
  return &handle;
}

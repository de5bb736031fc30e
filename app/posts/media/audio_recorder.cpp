/*
 * Drives the recording plug-in over one channel and keeps the state of a recording in a shared
 * Link instead of the recorder itself. start() and stop() hold their own reference to it, so the
 * recorder may be deleted during their calls. The first start() creates the plug-in's recorder and
 * later ones reuse its id; after each wait start() looks whether release() came in between.
 */
#include "audio_recorder.h"

#include "channels.h"
#include "media_tools.h"

#include <utility>

namespace {

constexpr const char *channel = "pelora/audio_recorder";

// A static inside the function is made on first use, so it is ready whatever the order in which
// other statics are set up.
RecorderMaker &storedMaker() {
  static RecorderMaker maker;
  return maker;
}

// The arguments are taken by value, because the caller does not wait and its own variables may be
// gone before the call ends.
QCoro::Task<> sendDetached(QString method, nlohmann::json args) {
  try {
    co_await callChannel(channel, method, std::move(args));
  } catch (...) {
  }
}

// Message arguments are made outside the coroutines: GCC 12 cannot build these lists inside one.
nlohmann::json idArgs(qint64 id) { return {{"id", id}}; }
nlohmann::json startArgs(qint64 id, const RecordSettings &settings, const QString &path) {
  return {{"id", id},
          {"path", path.toStdString()},
          {"encoder", settings.encoder.toStdString()},
          {"bitRate", settings.bitRate},
          {"sampleRate", settings.sampleRate},
          {"numChannels", settings.numChannels},
          {"autoGain", settings.autoGain},
          {"echoCancel", settings.echoCancel},
          {"noiseSuppress", settings.noiseSuppress}};
}

// The plug-in answers a dispose once the recording has stopped; what it wrote is only a part.
QCoro::Task<> disposeDetached(qint64 id, QString partial) {
  // sendDetached() swallows failures, so the partial file is removed also when the dispose call
  // failed.
  co_await sendDetached(QStringLiteral("dispose"), idArgs(id));
  if (!partial.isEmpty())
    media_tools::removeVoiceFile(partial);
}

} // namespace

std::unique_ptr<AudioRecorder> makeRecorder() {
  if (storedMaker())
    return storedMaker()();
  return std::make_unique<ChannelRecorder>();
}

void setRecorderMaker(RecorderMaker maker) { storedMaker() = std::move(maker); }

ChannelRecorder::~ChannelRecorder() { release(); }

QCoro::Task<bool> ChannelRecorder::hasPermission() {
  const auto granted = co_await callChannel(channel, QStringLiteral("hasPermission"), nlohmann::json::object());
  // Any answer other than a plain true counts as no permission.
  co_return granted.is_boolean() && granted.get<bool>();
}

QCoro::Task<> ChannelRecorder::start(RecordSettings settings, QString path) {
  const auto link = link_;
  if (link->id == 0) {
    const auto created = co_await callChannel(channel, QStringLiteral("create"), nlohmann::json::object());
    // An answer without a whole-number id leaves 0, which stands for not created, so a later
    // start() tries the creation again.
    link->id = created.is_object() && created.value("id", nlohmann::json()).is_number_integer() ? created["id"].get<qint64>() : 0;
    if (link->id == 0)
      throw ChannelError("bad_reply", "The recorder gave no id.");
  }
  // A release() during the create call saw id 0 and could dispose of nothing, so that is done
  // here.
  if (link->released) {
    sendDetached(QStringLiteral("dispose"), idArgs(link->id));
    throw ChannelError("released", "The recorder was released.");
  }
  co_await callChannel(channel, QStringLiteral("start"), startArgs(link->id, settings, path));
  // Released while starting: what started must not record on for nobody.
  if (link->released) {
    // The path is noted in the link only after a successful start, so a release() during the call
    // did not know it and it is passed on here.
    disposeDetached(link->id, path);
    throw ChannelError("released", "The recorder was released.");
  }
  link->recording = path;
}

QCoro::Task<std::optional<QString>> ChannelRecorder::stop() {
  const auto link = link_;
  if (link->id == 0)
    co_return std::nullopt;
  const auto path = co_await callChannel(channel, QStringLiteral("stop"), idArgs(link->id));
  link->recording.clear(); // the file is the caller's now
  if (!path.is_string() || path.get<std::string>().empty())
    co_return std::nullopt;
  co_return QString::fromStdString(path.get<std::string>());
}

void ChannelRecorder::release() {
  if (link_->released)
    return;
  // Set first, so a second release(), such as the destructor's, does nothing.
  link_->released = true;
  if (link_->id != 0)
    disposeDetached(link_->id, std::exchange(link_->recording, {}));
}

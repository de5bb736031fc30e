// Records voice notes for the application: one QMediaRecorder per id, AAC-LC in an M4A file.
//
// Methods (args): hasPermission {} -> bool; create {} -> {id}; start {id, path, bitRate,
// sampleRate, numChannels} -> null once recording (error "no_input" without a microphone,
// "start_failed" when the recorder refuses); stop {id} -> the file's path, or null when nothing
// was recorded; dispose {id} -> null once a running recording has stopped and its file is closed
// (the application then removes the partial file).
// When the microphone in use goes away the recording pauses.
#include "channel_reply.h"
#include "media_backend.h"
#include "pelora_plugins.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

namespace {

using pelora_plugins::Call;
using pelora_plugins::replyError;
using pelora_plugins::replyResult;

constexpr int disposeWaitMs = 5000;

int intArg(const nlohmann::json &args, const char *key, int fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

class Recorder : public QObject {
public:
  Recorder() {
    session_.setAudioInput(&input_);
    session_.setRecorder(&recorder_);
    connect(&recorder_, &QMediaRecorder::recorderStateChanged, this, &Recorder::stateChanged);
    connect(&recorder_, &QMediaRecorder::errorOccurred, this, &Recorder::failed);
    connect(&devices_, &QMediaDevices::audioInputsChanged, this, &Recorder::inputsChanged);
  }

  ~Recorder() override {
    answerStart("start_failed", "The recorder was released.");
    answerStop();
    if (disposing_)
      replyResult(std::exchange(disposing_, nullptr), nullptr);
    recorder_.stop();
  }

  void start(const nlohmann::json &args, PeloraResponderRef responder) {
    const QString path = QString::fromStdString(pelora_plugins::stringArg(args, "path"));
    if (QMediaDevices::audioInputs().isEmpty())
      return replyError(responder, "no_input", "No microphone.");
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || starting_ || recording())
      return replyError(responder, "start_failed", "The recorder cannot start.");
    device_ = QMediaDevices::defaultAudioInput();
    input_.setDevice(device_);
    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    recorder_.setMediaFormat(format);
    recorder_.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    recorder_.setAudioBitRate(intArg(args, "bitRate", 128000));
    recorder_.setAudioSampleRate(intArg(args, "sampleRate", 44100));
    recorder_.setAudioChannelCount(intArg(args, "numChannels", 2));
    recorder_.setOutputLocation(QUrl::fromLocalFile(path));
    path_ = path;
    starting_ = responder;
    recorder_.record();
  }

  // Answers once nothing records any more, then deletes itself.
  void dispose(PeloraResponderRef responder) {
    answerStart("start_failed", "The recorder was released.");
    disposing_ = responder;
    if (!recording())
      return finishDisposing();
    // A backend that never reports the stop must not keep the caller waiting.
    QTimer::singleShot(disposeWaitMs, this, &Recorder::finishDisposing);
    recorder_.stop();
  }

  void stop(PeloraResponderRef responder) {
    if (!recording()) {
      replyResult(responder, nullptr);
      return;
    }
    stopping_.push_back(responder);
    recorder_.stop();
  }

private:
  bool recording() const { return recorder_.recorderState() != QMediaRecorder::StoppedState; }

  void stateChanged(QMediaRecorder::RecorderState state) {
    if (state == QMediaRecorder::RecordingState)
      answerStart({}, {});
    if (state == QMediaRecorder::StoppedState) {
      answerStop();
      finishDisposing();
    }
  }

  void failed(QMediaRecorder::Error, const QString &message) {
    answerStart("start_failed", message.toStdString());
    answerStop();
    finishDisposing();
  }

  void finishDisposing() {
    if (!disposing_)
      return;
    replyResult(std::exchange(disposing_, nullptr), nullptr);
    deleteLater();
  }

  void inputsChanged() {
    // The microphone in use went away (unplugged, switched): pause rather than record silence.
    if (recorder_.recorderState() == QMediaRecorder::RecordingState &&
        !QMediaDevices::audioInputs().contains(device_))
      recorder_.pause();
  }

  void answerStart(const std::string &code, const std::string &message) {
    if (!starting_)
      return;
    auto *responder = std::exchange(starting_, nullptr);
    code.empty() ? replyResult(responder, nullptr) : replyError(responder, code, message);
  }

  void answerStop() {
    const QString written = recorder_.actualLocation().toLocalFile();
    const QString path = !written.isEmpty() ? written : path_;
    const bool kept = QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
    for (PeloraResponderRef responder : std::exchange(stopping_, {}))
      kept ? replyResult(responder, path.toStdString()) : replyResult(responder, nullptr);
  }

  QMediaDevices devices_;
  QAudioInput input_;
  QAudioDevice device_;
  QMediaCaptureSession session_;
  QMediaRecorder recorder_;
  QString path_;
  PeloraResponderRef starting_ = nullptr;
  PeloraResponderRef disposing_ = nullptr;
  std::vector<PeloraResponderRef> stopping_;
};

struct Recorders {
  int64_t next = 1;
  std::map<int64_t, std::unique_ptr<Recorder>> byId;
};

Recorders &recorders() {
  static Recorders instance;
  return instance;
}

void handle(const char *, const char *message, PeloraResponderRef responder, void *) {
  const Call call = pelora_plugins::readCall(message);
  if (call.method == "hasPermission") {
    // Desktop Qt has no microphone permission to ask for; a machine without one cannot record.
    return replyResult(responder, !QMediaDevices::audioInputs().isEmpty());
  }
  if (call.method == "create") {
    const int64_t id = recorders().next++;
    recorders().byId[id] = std::make_unique<Recorder>();
    return replyResult(responder, {{"id", id}});
  }
  const auto idIt = call.args.find("id");
  const int64_t id = idIt != call.args.end() && idIt->is_number_integer() ? idIt->get<int64_t>() : 0;
  const auto found = recorders().byId.find(id);
  if (found == recorders().byId.end())
    return replyError(responder, "no_recorder", "No such recorder.");
  if (call.method == "start")
    return found->second->start(call.args, responder);
  if (call.method == "stop")
    return found->second->stop(responder);
  if (call.method == "dispose") {
    Recorder *recorder = found->second.release(); // deletes itself once stopped
    recorders().byId.erase(found);
    return recorder->dispose(responder);
  }
  replyError(responder, "unknown_method", "Unknown method: " + call.method);
}

} // namespace

extern "C" PELORA_PLUGIN_API PeloraMessageHandler pelora_audio_recorder_media_open(PeloraRegistrarRef) {
  pelora_plugins::chooseMediaBackend();
  // Recorders go before the application object does.
  qAddPostRoutine([] { recorders().byId.clear(); });
  return &handle;
}

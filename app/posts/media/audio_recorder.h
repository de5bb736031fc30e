// The audio recorder the media tools record voice notes with: a small interface over the
// audio-recording plug-in so the recording flow also runs over a scripted recorder in tests.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// How a voice note is recorded.
struct RecordSettings {
  QString encoder = QStringLiteral("aacLc");
  int bitRate = 128000;
  int sampleRate = 44100;
  int numChannels = 2;
  bool autoGain = false;
  bool echoCancel = false;
  bool noiseSuppress = false;
};

class AudioRecorder {
public:
  virtual ~AudioRecorder() = default;
  // Whether the microphone may be used.
  virtual QCoro::Task<bool> hasPermission() = 0;
  // Starts recording into `path`; throws when it cannot.
  virtual QCoro::Task<> start(RecordSettings settings, QString path) = 0;
  // Stops; the recorded file's path, or nothing when no file was written. Throws on failure.
  virtual QCoro::Task<std::optional<QString>> stop() = 0;
  // Lets the recorder go, stopping a recording without keeping it (its partial file is removed).
  // The object may be deleted right after.
  virtual void release() = 0;
};

using RecorderMaker = std::function<std::unique_ptr<AudioRecorder>()>;

// The audio-recording plug-in's recorder, unless tests put their own in.
std::unique_ptr<AudioRecorder> makeRecorder();
// Replaces the maker (tests); an empty one restores the plug-in's.
void setRecorderMaker(RecorderMaker maker);

// The plug-in's recorder, through its channel.
class ChannelRecorder : public AudioRecorder {
public:
  ~ChannelRecorder() override;
  QCoro::Task<bool> hasPermission() override;
  QCoro::Task<> start(RecordSettings settings, QString path) override;
  QCoro::Task<std::optional<QString>> stop() override;
  void release() override;

private:
  // What outlives this object while a call is on its way.
  struct Link {
    qint64 id = 0;
    bool released = false;
    QString recording; // the file a started, not yet stopped, recording writes
  };
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
};

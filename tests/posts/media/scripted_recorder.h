// Media tools tests: an audio recorder driven by the test; what it is asked goes into a log
// that outlives it.
#pragma once

#include "audio_recorder.h"

#include <QFile>
#include <QStringList>

struct RecorderScript {
  QStringList log;        // "permission", "start PATH", "stop", "release"
  bool granted = true;
  bool startFails = false;
  bool stopFails = false;
  bool writesFile = true; // stop yields the file (written with a few bytes)
  RecordSettings settings;
  int made = 0;
};

class ScriptedRecorder : public AudioRecorder {
public:
  explicit ScriptedRecorder(RecorderScript &script) : script_(script) {}
  QCoro::Task<bool> hasPermission() override {
    script_.log << QStringLiteral("permission");
    co_return script_.granted;
  }
  QCoro::Task<> start(RecordSettings settings, QString path) override {
    script_.log << QStringLiteral("start ") + path;
    script_.settings = settings;
    if (script_.startFails)
      throw std::runtime_error("no microphone");
    path_ = path;
    co_return;
  }
  QCoro::Task<std::optional<QString>> stop() override {
    script_.log << QStringLiteral("stop");
    if (script_.stopFails)
      throw std::runtime_error("broken");
    if (!script_.writesFile)
      co_return std::nullopt;
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly))
      file.write("m4a bytes");
    co_return path_;
  }
  void release() override { script_.log << QStringLiteral("release"); }

private:
  RecorderScript &script_;
  QString path_;
};

inline void useScriptedRecorders(RecorderScript &script) {
  setRecorderMaker([&script]() -> std::unique_ptr<AudioRecorder> {
    ++script.made;
    return std::make_unique<ScriptedRecorder>(script);
  });
}

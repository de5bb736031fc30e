// One video in a black box: in a post's media strip with its own controls, in the story viewer
// without them. It recovers once by itself from a connection lost during playback, then offers
// "Try again"; a video that cannot be opened at all is offered for watching outside.
//
// QML:  PostVideo { url: api.abs(item.url); controls: true }              (PostVideo.qml)
//       PostVideo { url: ...; autoplay: true; controls: false; onEnd: viewer.next() }
// The view binds to PostVideoState { url; autoplay; loop; controls } and calls play(), pause(),
// toggleMute(), seek(ms) and tryAgain().
#pragma once

#include "media_player.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PostVideoState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY configChanged)
  Q_PROPERTY(bool autoplay MEMBER autoplay_ NOTIFY configChanged)
  Q_PROPERTY(bool loop MEMBER loop_ NOTIFY configChanged)
  Q_PROPERTY(bool controls MEMBER controls_ NOTIFY configChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool dropped READ dropped NOTIFY changed)
  Q_PROPERTY(bool ended READ ended NOTIFY changed)
  Q_PROPERTY(int retries READ retries NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(bool buffering READ buffering NOTIFY changed)
  Q_PROPERTY(qint64 position READ position NOTIFY changed)
  Q_PROPERTY(qint64 duration READ duration NOTIFY changed)
  Q_PROPERTY(qint64 buffered READ buffered NOTIFY changed)
  Q_PROPERTY(double aspect READ aspect NOTIFY changed)
  Q_PROPERTY(bool muted READ muted NOTIFY changed)
  Q_PROPERTY(qint64 texture READ texture NOTIFY changed)
  Q_PROPERTY(QString clock READ clock NOTIFY changed)

public:
  explicit PostVideoState(QObject *parent = nullptr);
  ~PostVideoState() override;

  QString url() const { return url_; }
  void setUrl(const QString &url);
  bool ready() const { return ready_; }
  bool failed() const { return failed_; }
  bool dropped() const { return dropped_; }
  bool ended() const { return ended_; }
  int retries() const { return retries_; }
  bool playing() const { return shown_.playing; }
  bool buffering() const { return shown_.buffering; }
  qint64 position() const { return shown_.position; }
  qint64 duration() const { return shown_.duration; }
  qint64 buffered() const { return shown_.buffered; }
  // The picture's width over its height; 1 while the player reports none.
  double aspect() const { return shown_.aspect > 0 ? shown_.aspect : 1.0; }
  bool muted() const { return shown_.volume == 0; }
  qint64 texture() const;
  QString clock() const;

  // Opens the player (QML does it when the part is complete).
  void start();

  Q_INVOKABLE void play();
  Q_INVOKABLE void pause();
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void seek(qint64 ms);
  // "Try again" after a drop: opens again where playback was.
  Q_INVOKABLE void tryAgain();

  void classBegin() override {}
  void componentComplete() override { start(); }

signals:
  void configChanged();
  void changed();
  // Playback reached the end; once in the part's life.
  void end();

private:
  QCoro::Task<> open(qint64 position, bool play, bool first);
  QCoro::Task<> resume();
  void tick();

  QString url_;
  bool autoplay_ = false;
  bool loop_ = false;
  bool controls_ = true;
  bool started_ = false;
  std::unique_ptr<MediaPlayer> player_;
  PlayerValue shown_; // the current player's last report, kept while it is replaced
  bool ready_ = false;
  bool failed_ = false;
  bool ended_ = false;
  bool dropped_ = false;
  bool resuming_ = false;
  int retries_ = 0;
  qint64 resumeAt_ = 0;
};

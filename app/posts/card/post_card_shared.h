// Where the post card and its parts reach the run's shared state (the context property
// "peloraState"): the service that carries out their actions and the server's option
// record. One place, so the parts do not each know where the root keeps them. It also keeps which posts have a reaction or
// vote on its way: list delegates come and go while scrolling, so that flag belongs to
// the record, not to one card.
#pragma once

#include <QObject>
#include <QSet>

#include <optional>

#include "models.h"

class PeloraService;
class PeloraState;

class PostCardShared : public QObject {
  Q_OBJECT
public:
  static PostCardShared *instance();

  // For a part made by QML (or any object below one); null when its context has none.
  static PeloraState *userState(const QObject *part);
  static PeloraService *service(const QObject *part);
  // Absent while the option record is not loaded.
  static std::optional<Meta> meta(const QObject *part);
  // The server address of a path; empty while there is no service.
  static QString abs(const QObject *part, const QString &path);

  bool busy(const Post *post) const { return busy_.contains(post); }
  void setBusy(const Post *post, bool on);

signals:
  void busyChanged(const Post *post);

private:
  QSet<const Post *> busy_;
};

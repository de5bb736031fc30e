// Where the post card and its parts reach the run's shared objects: the service that
// carries out their actions and the server's option record. One place, so the parts
// do not each know where the root keeps them. It also keeps which posts have a
// reaction or vote on its way: list delegates come and go while scrolling, so that
// flag belongs to the record, not to one card.
#pragma once

#include <QObject>
#include <QSet>

#include <optional>

#include "api/models.h"

class Api;
class PeloraService;

class PostCardShared : public QObject {
  Q_OBJECT
public:
  static PostCardShared *instance();

  PeloraService *service() const { return service_; }
  // Null while the option record is not loaded.
  const Meta *meta() const { return meta_ ? &*meta_ : nullptr; }

  // The server address of a path; empty while there is no Api.
  QString abs(const QString &path) const;

  void setService(PeloraService *service) { service_ = service; }
  void setApi(Api *api) { api_ = api; }
  void setMeta(std::optional<Meta> meta);

  bool busy(const Post *post) const { return busy_.contains(post); }
  void setBusy(const Post *post, bool on);

signals:
  void metaChanged();
  void busyChanged(const Post *post);

private:
  PeloraService *service_ = nullptr;
  Api *api_ = nullptr;
  std::optional<Meta> meta_;
  QSet<const Post *> busy_;
};

/*
 * Finds the run's shared state for a card part through the part's QML context; when a step on that
 * way is missing, the caller gets null, no option record or an empty address. One process-wide
 * instance records which posts have an action under way.
 */
#include "post_card_shared.h"

#include "api.h"
#include "pelora_service.h"
#include "pelora_state.h"

#include <QQmlContext>
#include <QQmlEngine>

PostCardShared *PostCardShared::instance() {
  // Never destroyed: cards may outlive the application object in tests.
  static auto *shared = new PostCardShared;
  return shared;
}

PeloraState *PostCardShared::userState(const QObject *part) {
  const QQmlContext *context = part ? qmlContext(part) : nullptr;
  return context ? qobject_cast<PeloraState *>(context->contextProperty(QStringLiteral("peloraState")).value<QObject *>())
                 : nullptr;
}

PeloraService *PostCardShared::service(const QObject *part) {
  const PeloraState *state = userState(part);
  return state ? state->service() : nullptr;
}

std::optional<Meta> PostCardShared::meta(const QObject *part) {
  const PeloraState *state = userState(part);
  return state ? state->meta() : std::nullopt;
}

QString PostCardShared::abs(const QObject *part, const QString &path) {
  const PeloraService *shared = service(part);
  const Api *api = shared ? shared->api() : nullptr;
  return api ? api->abs(path) : QString();
}

// Marks are not counted: a single off clears the post however often it was set. The pointer serves
// only as a key here.
void PostCardShared::setBusy(const Post *post, bool on) {
  if (on == busy_.contains(post))
    return;
  if (on)
    busy_.insert(post);
  else
    busy_.remove(post);
  emit busyChanged(post);
}

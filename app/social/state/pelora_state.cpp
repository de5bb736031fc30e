/*
 * Keeps the signed-in user's options and counts, announcing changes through one shared signal. A
 * new name clears the state and requests the meta record; the badges request follows even when
 * that one fails. Both coroutines note userRun_ before waiting and drop a reply if the user was
 * switched meanwhile.
 */
#include "pelora_state.h"

#include "pelora_service.h"

#include <QPointer>

PeloraState::PeloraState(PeloraService *service, QObject *parent) : QObject(parent), service_(service) {}

void PeloraState::signedIn(const QString &username) {
  if (username_ == username)
    return;
  username_ = username;
  ++userRun_;
  meta_.reset();
  badges_ = Badges{};
  memories_ = 0;
  emit changed(); // the cleared counts show at once, before the new user's arrive
  load();
}

QCoro::Task<> PeloraState::load() {
  QPointer<PeloraState> self(this);
  const quint64 run = userRun_;
  try {
    Meta meta = co_await service_->meta();
    // self is tested first: the object may be gone after the wait, and userRun_ could not be read
    // then.
    if (!self || self->userRun_ != run)
      co_return;
    meta_ = std::move(meta);
    emit changed();
  } catch (...) {
    // Screens that need the options use their own defaults.
  }
  if (self && self->userRun_ == run)
    co_await refreshBadges();
}

QCoro::Task<> PeloraState::refreshBadges() {
  QPointer<PeloraState> self(this);
  const quint64 run = userRun_;
  try {
    const Badges badges = co_await service_->badges();
    if (!self || self->userRun_ != run)
      co_return;
    badges_ = badges;
    emit changed();
  } catch (...) {
    // The previous counts stay.
  }
}

void PeloraState::setBadges(const std::optional<Badges> &badges, qint64 memories) {
  if (badges)
    badges_ = *badges;
  memories_ = memories;
  emit changed();
}

void PeloraState::setMe(const Person &me) {
  if (!meta_)
    return;
  meta_->me = me;
  emit changed();
}

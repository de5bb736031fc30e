/*
 * Offers the buttons that fit a friend state and carries out the one pressed. act() sends the
 * action and emits reported() with the server's answer, but never changes state_ itself: the owner
 * has to pass the new state back through setState(), which makes QML read the buttons again.
 */
#include "friend_buttons.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>
#include <QVariantMap>

namespace friend_buttons {

QList<Button> buttonsFor(const QString &state) {
  if (state == QLatin1String("received"))
    return {{QStringLiteral("accept"), QStringLiteral("Confirm"), true, QStringLiteral("check")},
            {QStringLiteral("decline"), QStringLiteral("Delete request"), false, {}}};
  if (state == QLatin1String("sent"))
    return {{QStringLiteral("cancel"), QStringLiteral("Cancel request"), false, {}}};
  if (state == QLatin1String("friends"))
    return {{QStringLiteral("unfriend"), QStringLiteral("Unfriend"), false, {}}};
  if (state == QLatin1String("none"))
    return {{QStringLiteral("add"), QStringLiteral("Add friend"), true, QStringLiteral("person_add")}};
  return {};
}

} // namespace friend_buttons

FriendButtonsState::FriendButtonsState(QObject *parent) : ScreenState(parent) {
  // The labels are translated when buttons() is read, so a language change announces stateChanged
  // although the state is the same.
  connect(AppLang::instance(), &AppLang::langChanged, this, &FriendButtonsState::stateChanged);
}

void FriendButtonsState::setUsername(const QString &username) {
  if (username == username_)
    return;
  username_ = username;
  emit usernameChanged();
}

void FriendButtonsState::setState(const QString &state) {
  if (state == state_)
    return;
  state_ = state;
  emit stateChanged();
}

QVariantList FriendButtonsState::buttons() const {
  QVariantList list;
  for (const friend_buttons::Button &b : friend_buttons::buttonsFor(state_))
    list << QVariantMap{{"action", b.action}, {"label", i18n::t(b.label)}, {"filled", b.filled}, {"icon", b.icon}};
  return list;
}

void FriendButtonsState::setBusy(bool on) {
  if (on == busy_)
    return;
  busy_ = on;
  emit busyChanged();
}

QCoro::Task<> FriendButtonsState::act(QString action) {
  if (busy_)
    co_return;
  QPointer<FriendButtonsState> self(this);
  // Only unfriending waits for an answer here; the other actions skip the dialog through the
  // short-circuit.
  if (action == QLatin1String("unfriend") &&
      !co_await nav::confirm(this, QStringLiteral("Remove from your friends?"), QStringLiteral("Unfriend"), true))
    co_return;
  // busy_ is still false while the dialog is open, so another action may have started or the
  // object may be gone; all of it is tested again.
  if (!self || !nav::isShown(this) || busy_)
    co_return;
  setBusy(true);
  std::exception_ptr failure;
  try {
    const QString state = co_await service()->friendAction(username_, action);
    if (self)
      emit reported(state);
    // `self` is tested again because a handler of reported() may have destroyed this object.
    if (self && pelora())
      pelora()->refreshBadges(); // the friend-request badge follows; not awaited
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Reached after success and failure alike, or the buttons would stay blocked.
  setBusy(false);
  if (failure)
    co_await nav::showApiError(this, failure);
}

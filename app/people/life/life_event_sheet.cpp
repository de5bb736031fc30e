/*
 * Holds the fields of the life event sheet and sends them as one NewLifeEvent. The choices offered
 * come from the Meta of the attached PeloraState, which may arrive after the sheet is created, so
 * followPelora() listens for it and preselects a kind. save() copies the fields, sends them and
 * ends in either saved() or an error message.
 */
#include "life_event_sheet.h"

#include "i18n.h"
#include "nav.h"

#include <QPointer>
#include <QVariantMap>

namespace life_sheet {

QString kindToSend(const QString &chosen, const Meta *meta) {
  if (!chosen.isEmpty())
    return chosen;
  if (meta && !meta->lifeKinds.isEmpty())
    return meta->lifeKinds.first().key;
  return QStringLiteral("other");
}

NewLifeEvent event(const QString &kind, const QString &title, const QString &day, const QString &place, bool share,
                   const QString &visibility) {
  return {.kind = kind, .title = title.trimmed(), .day = day, .place = place.trimmed(), .share = share,
          .visibility = visibility};
}

} // namespace life_sheet

LifeEventSheetState::LifeEventSheetState(QObject *parent) : ScreenState(parent) {
  connect(this, &ScreenState::peloraChanged, this, &LifeEventSheetState::followPelora);
  connect(AppLang::instance(), &AppLang::langChanged, this, &LifeEventSheetState::metaChanged);
}

void LifeEventSheetState::followPelora() {
  // Drops the link to the previous PeloraState, whose changes would otherwise keep calling
  // preselect.
  disconnect(peloraLink_);
  const auto preselect = [this] {
    // The first kind is chosen until the user picks one.
    if (kind_.isEmpty() && meta() && !meta()->lifeKinds.isEmpty()) {
      kind_ = meta()->lifeKinds.first().key;
      emit fieldsChanged();
    }
    emit metaChanged();
  };
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, preselect);
  // Also run at once, because the Meta may be there already; with no PeloraState it still tells
  // QML to read the now empty choices.
  preselect();
}

QVariantList LifeEventSheetState::kinds() const {
  QVariantList list;
  if (meta())
    for (const Choice &c : meta()->lifeKinds)
      list << QVariantMap{{"key", c.key}, {"label", c.emoji + QLatin1Char(' ') + i18n::t(c.label)}};
  return list;
}

// Empty until the Meta is there. The "group" audience is left out and the rest keep their order.
QVariantList LifeEventSheetState::audiences() const {
  QVariantList list;
  if (meta())
    for (const Choice &c : meta()->visibility)
      if (c.key != QLatin1String("group"))
        list << QVariantMap{{"key", c.key}, {"label", i18n::t(c.label)}};
  return list;
}

void LifeEventSheetState::setBusy(bool on) {
  if (on == busy_)
    return;
  busy_ = on;
  emit busyChanged();
}

QCoro::Task<> LifeEventSheetState::save() {
  // A second request during a running save ends here, so a double tap adds one event.
  if (busy_)
    co_return;
  QPointer<LifeEventSheetState> self(this);
  // Built before the wait, so edits made while the request runs do not alter what is sent.
  const NewLifeEvent event =
      life_sheet::event(life_sheet::kindToSend(kind_, meta()), title_, day_, place_, share_, visibility_);
  setBusy(true);
  std::exception_ptr failure;
  try {
    co_await service()->addLife(event);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Released before the error is shown, so the sheet is not busy while the message is awaited.
  setBusy(false);
  if (failure)
    co_await nav::showApiError(this, failure); // the sheet stays open with everything typed
  else
    emit saved();
}

/*
 * Gathers the flier's text, choices and photo into one makeFlier request and keeps the address
 * that comes back in made_. The choice lists and the fallback theme are read afresh from Meta on
 * each call, so they follow whatever pelora() holds at that moment. Picking and making are
 * coroutines that may outlast the page, so both check a QPointer after a wait before they touch
 * members.
 */
#include "flier_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "pelora_state.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

namespace flier_screen {

QString shownTheme(const QString &chosen, const Meta *meta) {
  if (!chosen.isEmpty())
    return chosen;
  return meta && !meta->flierThemes.isEmpty() ? meta->flierThemes.first().key : QString();
}

// With nothing tapped and no Meta loaded, shownTheme() is empty, so the page marks no theme while
// "festival" is sent.
QString sentTheme(const QString &chosen, const Meta *meta) {
  const QString shown = shownTheme(chosen, meta);
  return shown.isEmpty() ? QStringLiteral("festival") : shown;
}

} // namespace flier_screen

namespace {
QVariantList choiceList(const QList<Choice> &choices) {
  QVariantList list;
  for (const Choice &choice : choices)
    list << QVariantMap{{QStringLiteral("key"), choice.key}, {QStringLiteral("label"), i18n::t(choice.label)}};
  return list;
}
} // namespace

FlierScreenState::FlierScreenState(QObject *parent) : ScreenState(parent) {
  connect(this, &ScreenState::peloraChanged, this, [this] {
    // Without this, a replaced PeloraState would go on firing metaChanged here. When pelora()
    // becomes null no new link is made, but the signals below still tell bindings to reread the
    // now empty lists.
    disconnect(metaLink_);
    if (pelora())
      metaLink_ = connect(pelora(), &PeloraState::changed, this, &FlierScreenState::metaChanged);
    emit metaChanged();
    emit changed();
  });
  // shownTheme depends on Meta yet notifies through changed, so a Meta update has to raise both.
  connect(this, &FlierScreenState::metaChanged, this, &FlierScreenState::changed);
}

const Meta *FlierScreenState::meta() const {
  return pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr;
}

QString FlierScreenState::shownTheme() const { return flier_screen::shownTheme(theme_, meta()); }

QVariantList FlierScreenState::shapes() const { return meta() ? choiceList(meta()->flierShapes) : QVariantList(); }

QVariantList FlierScreenState::decorations() const {
  return meta() ? choiceList(meta()->flierDecor) : QVariantList();
}

QVariantList FlierScreenState::themes() const {
  QVariantList list;
  if (!meta())
    return list;
  for (const FlierTheme &theme : meta()->flierThemes) {
    QVariantList colors;
    for (const QColor &color : models::bgColors(theme.css))
      colors << color;
    list << QVariantMap{{QStringLiteral("key"), theme.key},
                        {QStringLiteral("label"), i18n::t(theme.label)},
                        {QStringLiteral("colors"), colors}};
  }
  return list;
}

void FlierScreenState::setPhoto(std::optional<UploadFile> photo) {
  photo_ = std::move(photo);
  emit changed();
}

QCoro::Task<> FlierScreenState::pickPhoto() {
  QPointer<FlierScreenState> self(this);
  const std::vector<UploadFile> picked = co_await pickers::pickMedia(this, {.multiple = false, .videos = false});
  if (self && !picked.empty())
    setPhoto(picked.front());
}

QCoro::Task<> FlierScreenState::make() {
  if (busy_)
    co_return;
  if (headline_.trimmed().isEmpty()) {
    nav::toast(this, QStringLiteral("Write the main words of your flier."));
    co_return;
  }
  QPointer<FlierScreenState> self(this);
  busy_ = true;
  emit changed();
  // A snapshot taken before the wait: edits made while the server draws do not reach this request.
  const FlierForm form{.shape = shape_,
                       .headline = headline_.trimmed(),
                       .sub = sub_.trimmed(),
                       .footer = footer_.trimmed(),
                       .theme = flier_screen::sentTheme(theme_, meta()),
                       .badge = badge_.trimmed(),
                       .decor = decor_.isEmpty() ? QStringLiteral("none") : decor_,
                       .photo = photo_};
  // C++ forbids co_await inside a catch handler, so the exception is carried out and shown below.
  // On failure made_ keeps its earlier address.
  std::exception_ptr failure;
  try {
    const QString url = co_await service()->makeFlier(form);
    if (self)
      self->made_ = url;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  if (failure)
    co_await nav::showApiError(this, failure);
  // Showing the error was a second wait, so the page may have gone since the last check.
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
}

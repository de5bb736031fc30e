/*
 * Holds the form values behind the compose pages and tells QML when they change. Text and feeling
 * are cut to their limits on the way in and have their own signals, while the other setters share
 * changed(). Options are looked up in the shared record through meta(), which is null until that
 * record exists, so the lookups have fallbacks. Picked files go through the virtual take(), where
 * the page decides how many to accept before it stores them with setFiles().
 */
#include "post_form.h"

#include "i18n.h"
#include "pelora_state.h"
#include "pickers.h"
#include "post_card.h"
#include "text_limit.h"

#include <QPointer>

namespace post_form {

const char *const tooManyFiles = "A post can have up to 10 photos or videos — the first 10 are added.";

QString audienceIcon(const QString &key) { return post_card::audienceIcon(key); }

int indexOfKey(const QList<Choice> &choices, const QString &key) {
  for (int i = 0; i < choices.size(); ++i)
    if (choices.at(i).key == key)
      return i;
  return -1;
}

} // namespace post_form

PostFormState::PostFormState(QObject *parent)
    : ScreenState(parent), tools_(new MediaToolsController(this)) {
  connect(tools_, &MediaToolsController::changed, this, &PostFormState::changed);
  connect(this, &ScreenState::peloraChanged, this, &PostFormState::followPelora);
}

void PostFormState::followPelora() {
  // Drops the link to the previous shared state, which would otherwise keep triggering redraws
  // here. On the first call the connection is still empty, and disconnecting it does nothing.
  disconnect(peloraLink_);
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, &PostFormState::changed);
  emit changed();
}

const Meta *PostFormState::meta() const {
  // The address points into the shared state's own record, so callers ask again at each use
  // instead of storing it.
  return pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr;
}

void PostFormState::setText(const QString &text) {
  // The limit depends on the editor shown before this call. If a coloured text of 100 characters
  // may have 120, pasting 130 keeps 120; in the plain field all 130 stay.
  const QString kept = text_limit::cut(text, textLimit());
  if (kept == text_ && kept == text)
    return;
  // Both answers are taken before text_ is replaced, because coloured() can depend on the text's
  // length.
  const bool wasColoured = coloured();
  const bool hadSwatches = showBackgrounds();
  text_ = kept;
  emit textChanged(); // also when the text was cut, so the field shows what was kept
  // A longer or shorter text can hide or bring back the swatches and the coloured editor.
  if (coloured() != wasColoured || showBackgrounds() != hadSwatches)
    emit changed();
}

void PostFormState::setFeeling(const QString &feeling) {
  const QString kept = text_limit::cut(feeling, feelingLimit());
  // With a limit of 40 and 40 characters stored, typing one more gives a cut value equal to
  // feeling_ but not to the input. The signal must still go out, or the field would keep showing
  // 41.
  if (kept == feeling_ && kept == feeling)
    return;
  feeling_ = kept;
  emit feelingChanged();
}

int PostFormState::textLength() const { return text_limit::length(text_); }

QString PostFormState::meName() const { return meta() ? meta()->me.name : QString(); }
QString PostFormState::meAvatar() const { return meta() ? meta()->me.avatar : QString(); }

int PostFormState::bgLimit() const { return int(meta() ? meta()->bgMaxChars : Meta::defaultBgMaxChars); }

// Outer spaces don't count here, though textLength() includes them: 100 characters plus 5 trailing
// spaces fit a limit of 100.
bool PostFormState::shortEnough() const { return text_limit::length(text_.trimmed()) <= bgLimit(); }

const Background *PostFormState::chosenBackground() const {
  if (!meta())
    return nullptr;
  for (const Background &background : meta()->backgrounds)
    if (background.key == bg_)
      return &background;
  return nullptr;
}

// Dereferences without a null check, so every override of coloured() must return false when
// chosenBackground() is null.
QString PostFormState::bgCss() const { return coloured() ? chosenBackground()->css : QString(); }
bool PostFormState::bgDark() const { return coloured() && chosenBackground()->dark; }

QVariantList PostFormState::backgroundRows() const {
  QVariantList rows;
  if (!meta())
    return rows;
  for (const Background &background : meta()->backgrounds)
    rows << QVariantMap{{"key", background.key}, {"css", background.css}, {"dark", background.dark}};
  return rows;
}

QList<Choice> PostFormState::audiences() const {
  QList<Choice> choices;
  if (meta())
    for (const Choice &choice : meta()->visibility)
      if (choice.key != QLatin1String("group"))
        choices << choice;
  return choices;
}

QVariantList PostFormState::audienceRows() const {
  QVariantList rows;
  for (const Choice &choice : audiences())
    rows << QVariantMap{{"key", choice.key},
                        {"label", i18n::t(choice.label)},
                        {"icon", post_form::audienceIcon(choice.key)}};
  return rows;
}

QVariantList PostFormState::fileRows() const {
  QVariantList rows;
  for (const UploadFile &file : files_)
    rows << QVariant::fromValue(pickers::PickedFile(file));
  return rows;
}

void PostFormState::chooseBackground(const QString &key) { setBg(key); }

void PostFormState::chooseAudience(int index) {
  const QList<Choice> choices = audiences();
  setVis(index >= 0 && index < choices.size() ? choices.at(index).key : emptyAudience());
}

void PostFormState::removeFile(int index) {
  if (index < 0 || index >= int(files_.size()))
    return;
  files_.erase(files_.begin() + index);
  emit changed();
}

void PostFormState::takeFiles(const QVariantList &pickedFiles) {
  take(media_tools::uploadFiles(pickedFiles));
}

QCoro::Task<> PostFormState::pickAndTake() {
  QPointer<PostFormState> self(this);
  // The dialog may outlast the page, so the picked files are dropped when the form is destroyed or
  // no longer shown.
  std::vector<UploadFile> picked = co_await pickers::pickMedia(this);
  if (self && nav::isShown(self))
    self->take(std::move(picked));
}

void PostFormState::setBusy(bool on) {
  // Setting the same value again emits nothing, which spares the bindings on changed() a needless
  // update.
  if (busy_ == on)
    return;
  busy_ = on;
  emit changed();
}

void PostFormState::setVis(const QString &vis) {
  if (vis_ == vis)
    return;
  vis_ = vis;
  emit changed();
}

void PostFormState::setBg(const QString &bg) {
  if (bg_ == bg)
    return;
  bg_ = bg;
  emit changed();
}

void PostFormState::setFiles(std::vector<UploadFile> files) {
  files_ = std::move(files);
  emit changed();
}

/*
 * Holds the profile form, from the loaded profile to the request that saves it. Incoming data
 * becomes Fields once, the setters clamp or parse what QML gives them, and save() sends the fields
 * with the two optional pictures. Choice lists are built from the server's meta data on each read,
 * so metaChanged() follows both the language and the shared PeloraState. Picking and saving are
 * coroutines that check the state still exists after each wait.
 */
#include "edit_profile_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace edit_profile {

// Lengths count UTF-16 units, and a negative max means no limit. The cut never splits a surrogate
// pair: "ab😀" has 4 units, so with max 3 the cut would fall inside the emoji and the result is
// "ab".
QString clamp(const QString &text, int max) {
  if (max < 0 || text.size() <= max)
    return text;
  int end = max;
  if (end > 0 && text.at(end - 1).isHighSurrogate())
    --end;
  return text.left(end);
}

// Gives an invalid date for anything but three numbers that form a real day: "2024-2-5" is read,
// "2024-02-30" and an empty text are not.
QDate readDay(const QString &text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('-'));
  if (parts.size() != 3)
    return {};
  bool ok[3] = {};
  const int year = parts[0].toInt(&ok[0]), month = parts[1].toInt(&ok[1]), day = parts[2].toInt(&ok[2]);
  return ok[0] && ok[1] && ok[2] && year > 0 ? QDate(year, month, day) : QDate();
}

// Pads with zeros, so 5 March 2024 becomes "2024-03-05"; an invalid date becomes an empty text.
QString dayText(const QDate &day) {
  if (!day.isValid())
    return {};
  const auto pad = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
  return pad(day.year(), 4) + QLatin1Char('-') + pad(day.month(), 2) + QLatin1Char('-') + pad(day.day(), 2);
}

Fields Fields::from(const ProfileData &data) {
  const About &a = data.about;
  const QString show = data.edit.value(QStringLiteral("birthday_show"));
  // A display name that is present but empty is kept as it is; the person's name steps in only
  // when the key is missing.
  return {.display = data.edit.contains(QStringLiteral("display")) ? data.edit.value(QStringLiteral("display"))
                                                                    : data.person.name,
          .bio = a.bio,
          .work = a.work,
          .education = a.education,
          .city = a.city,
          .hometown = a.hometown,
          .relationship = a.relationship,
          .birthday = readDay(data.edit.value(QStringLiteral("birthday"))),
          .birthdayShow = show.isEmpty() ? QStringLiteral("day") : show};
}

// Sends all fields, changed or not, and a missing birthday goes out as an empty text.
TextMap Fields::toSend() const {
  return {{QStringLiteral("display"), display.trimmed()},
          {QStringLiteral("bio"), bio.trimmed()},
          {QStringLiteral("work"), work.trimmed()},
          {QStringLiteral("education"), education.trimmed()},
          {QStringLiteral("city"), city.trimmed()},
          {QStringLiteral("hometown"), hometown.trimmed()},
          {QStringLiteral("relationship"), relationship},
          {QStringLiteral("birthday"), dayText(birthday)},
          {QStringLiteral("birthday_show"), birthdayShow}};
}

} // namespace edit_profile

EditProfileScreenState::EditProfileScreenState(QObject *parent) : ScreenState(parent) {
  connect(this, &ScreenState::peloraChanged, this, &EditProfileScreenState::followPelora);
  connect(AppLang::instance(), &AppLang::langChanged, this, &EditProfileScreenState::metaChanged);
}

void EditProfileScreenState::followPelora() {
  // Drops the link to the previous PeloraState, which would otherwise go on triggering
  // metaChanged().
  disconnect(peloraLink_);
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, &EditProfileScreenState::metaChanged);
  emit metaChanged();
}

void EditProfileScreenState::setData(const QVariant &data) {
  data_ = data;
  // Only the first usable profile fills the form; later ones update data_ without overwriting what
  // the user has typed.
  if (!filled_ && data.canConvert<ProfileData>()) {
    f_ = edit_profile::Fields::from(data.value<ProfileData>());
    filled_ = true;
  }
  emit fieldsChanged();
}

void EditProfileScreenState::setText(QString &field, const QString &value, int max) {
  const QString kept = edit_profile::clamp(value, max);
  if (kept == field)
    return;
  field = kept;
  emit fieldsChanged();
}

void EditProfileScreenState::setBirthday(const QString &day) {
  // Text that is no valid day clears the birthday.
  const QDate date = edit_profile::readDay(day);
  if (date == f_.birthday)
    return;
  f_.birthday = date;
  emit fieldsChanged();
}

void EditProfileScreenState::setBirthdayShow(const QString &v) {
  if (!v.isEmpty()) // no choice keeps the one there was
    setText(f_.birthdayShow, v, -1);
}

QVariantList EditProfileScreenState::relationships() const {
  if (!meta())
    return {};
  QVariantList list{QVariantMap{{"key", QString()}, {"label", i18n::t(QStringLiteral("Not shown"))}}};
  for (const Choice &c : meta()->relationships)
    if (!c.key.isEmpty()) // the server may list its own "not shown"; ours stands for it
      list << QVariantMap{{"key", c.key}, {"label", i18n::t(c.label)}};
  return list;
}

QVariantList EditProfileScreenState::birthdayShows() const {
  QVariantList list;
  if (meta())
    for (const Choice &c : meta()->birthdayShow)
      list << QVariantMap{{"key", c.key}, {"label", i18n::t(c.label)}};
  return list;
}

QCoro::Task<> EditProfileScreenState::pick(bool cover) {
  QPointer<EditProfileScreenState> self(this);
  const std::vector<UploadFile> files = co_await pickers::pickMedia(this, {.multiple = false, .videos = false});
  // An empty pick leaves the earlier picture in place.
  if (!self || files.empty() || !nav::isShown(this))
    co_return;
  (cover ? cover_ : avatar_) = files.front();
  emit filesChanged();
}

void EditProfileScreenState::clearAvatar() {
  avatar_.reset();
  emit filesChanged();
}

void EditProfileScreenState::clearCover() {
  cover_.reset();
  emit filesChanged();
}

void EditProfileScreenState::setBusy(bool on) {
  if (on == busy_)
    return;
  busy_ = on;
  emit busyChanged();
}

QCoro::Task<> EditProfileScreenState::save() {
  if (busy_)
    co_return;
  QPointer<EditProfileScreenState> self(this);
  setBusy(true);
  std::exception_ptr failure;
  try {
    const Person me = co_await service()->saveMe(f_.toSend(), avatar_, cover_);
    // Once the screen is no longer shown, the answer is dropped: no shared update, toast or
    // signal.
    if (self && nav::isShown(this)) {
      if (pelora())
        pelora()->setMe(me);
      nav::toast(this, QStringLiteral("Saved."));
      emit saved();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Checked again because the state may have gone during the request or in a handler of saved().
  if (!self)
    co_return;
  setBusy(false);
  if (failure && nav::isShown(this))
    co_await nav::showApiError(this, failure); // every field and picture stays for another try
}

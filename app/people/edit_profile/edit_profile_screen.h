// The form in which the signed-in user changes their own profile: name shown, about, work,
// education, places, relationship, birthday and who sees it, and new pictures. Everything is
// sent in one multipart request; `saved()` after a successful save.
//
// QML:  EditProfileScreenState { id: form; pelora: peloraState; data: page.data }
//       form.display / bio / work / education / city / hometown / relationship / birthday
//       ("yyyy-MM-dd" or "") / birthdayShow, form.relationships / birthdayShows ([{key, label}]),
//       form.requestPick(cover), form.clearAvatar(), form.requestSave()
#pragma once

#include "page_records.h"
#include "pickers.h"
#include "screen_state.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace edit_profile {
// The longest text each field takes (UTF-16 units, as the text fields count them).
inline constexpr int displayMax = 80, bioMax = 300, lineMax = 160, placeMax = 100;
// `text` cut to `max` units without splitting a surrogate pair.
QString clamp(const QString &text, int max);
// A "year-month-day" text as a date; invalid for an empty or malformed text.
QDate readDay(const QString &text);
// The date sent: year padded to 4 digits, month and day to 2; empty for an invalid date.
QString dayText(const QDate &day);
// The form's starting values from the loaded profile, in the order they are sent.
struct Fields {
  QString display, bio, work, education, city, hometown, relationship;
  QDate birthday;
  QString birthdayShow;

  static Fields from(const ProfileData &data);
  TextMap toSend() const;
};
} // namespace edit_profile

class EditProfileScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY fieldsChanged)
  Q_PROPERTY(QString display READ display WRITE setDisplay NOTIFY fieldsChanged)
  Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY fieldsChanged)
  Q_PROPERTY(QString work READ work WRITE setWork NOTIFY fieldsChanged)
  Q_PROPERTY(QString education READ education WRITE setEducation NOTIFY fieldsChanged)
  Q_PROPERTY(QString city READ city WRITE setCity NOTIFY fieldsChanged)
  Q_PROPERTY(QString hometown READ hometown WRITE setHometown NOTIFY fieldsChanged)
  Q_PROPERTY(QString relationship READ relationship WRITE setRelationship NOTIFY fieldsChanged)
  Q_PROPERTY(QString birthday READ birthday WRITE setBirthday NOTIFY fieldsChanged)
  Q_PROPERTY(QString birthdayShow READ birthdayShow WRITE setBirthdayShow NOTIFY fieldsChanged)
  Q_PROPERTY(bool hasAvatar READ hasAvatar NOTIFY filesChanged)
  Q_PROPERTY(bool hasCover READ hasCover NOTIFY filesChanged)
  Q_PROPERTY(pickers::PickedFile avatarFile READ avatarFile NOTIFY filesChanged)
  Q_PROPERTY(pickers::PickedFile coverFile READ coverFile NOTIFY filesChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool hasMeta READ hasMeta NOTIFY metaChanged)
  Q_PROPERTY(QVariantList relationships READ relationships NOTIFY metaChanged)
  Q_PROPERTY(QVariantList birthdayShows READ birthdayShows NOTIFY metaChanged)

public:
  explicit EditProfileScreenState(QObject *parent = nullptr);

  QVariant data() const { return data_; }
  void setData(const QVariant &data);

  QString display() const { return f_.display; }
  QString bio() const { return f_.bio; }
  QString work() const { return f_.work; }
  QString education() const { return f_.education; }
  QString city() const { return f_.city; }
  QString hometown() const { return f_.hometown; }
  QString relationship() const { return f_.relationship; }
  QString birthday() const { return edit_profile::dayText(f_.birthday); }
  QString birthdayShow() const { return f_.birthdayShow; }
  void setDisplay(const QString &v) { setText(f_.display, v, edit_profile::displayMax); }
  void setBio(const QString &v) { setText(f_.bio, v, edit_profile::bioMax); }
  void setWork(const QString &v) { setText(f_.work, v, edit_profile::lineMax); }
  void setEducation(const QString &v) { setText(f_.education, v, edit_profile::lineMax); }
  void setCity(const QString &v) { setText(f_.city, v, edit_profile::placeMax); }
  void setHometown(const QString &v) { setText(f_.hometown, v, edit_profile::placeMax); }
  void setRelationship(const QString &v) { setText(f_.relationship, v, -1); }
  void setBirthday(const QString &day);
  void setBirthdayShow(const QString &v);

  bool hasAvatar() const { return avatar_.has_value(); }
  bool hasCover() const { return cover_.has_value(); }
  pickers::PickedFile avatarFile() const { return pickers::PickedFile(avatar_.value_or(UploadFile())); }
  pickers::PickedFile coverFile() const { return pickers::PickedFile(cover_.value_or(UploadFile())); }
  bool busy() const { return busy_; }
  bool hasMeta() const { return meta() != nullptr; }
  QVariantList relationships() const;
  QVariantList birthdayShows() const;

  // One picture from the file-open dialog as the cover or the profile picture.
  QCoro::Task<> pick(bool cover);
  Q_INVOKABLE void requestPick(bool cover) { pick(cover); }
  Q_INVOKABLE void clearAvatar();
  Q_INVOKABLE void clearCover();
  QCoro::Task<> save();
  Q_INVOKABLE void requestSave() { save(); }

signals:
  void fieldsChanged();
  void filesChanged();
  void busyChanged();
  void metaChanged();
  void saved();

private:
  const Meta *meta() const { return pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr; }
  void followPelora();
  void setText(QString &field, const QString &value, int max);
  void setBusy(bool on);

  QVariant data_;
  bool filled_ = false; // the fields took the profile's values; later edits are the user's
  edit_profile::Fields f_;
  std::optional<UploadFile> avatar_;
  std::optional<UploadFile> cover_;
  bool busy_ = false;
  QMetaObject::Connection peloraLink_;
};

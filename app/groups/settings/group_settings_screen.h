// A group's settings for its admins: the group form, a new cover picture, and for the owner
// the way to delete the group. Pushed by the group page with {group}; it closes with "saved"
// or "deleted", and going back gives nothing.
//
// QML:  GroupSettingsScreenState { id: settings; pelora: peloraState; group: page.group }
//       settings.name = ...; settings.requestSave(); settings.requestDelete()
//       settings.pickCover(); settings.clearCover()
#pragma once

#include "api.h"
#include "models.h"
#include "pickers.h"
#include "screen_state.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class GroupSettingsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant group READ groupValue WRITE setGroup NOTIFY changed)
  Q_PROPERTY(QString name MEMBER name_ NOTIFY changed)
  Q_PROPERTY(QString about MEMBER about_ NOTIFY changed)
  Q_PROPERTY(QString rules MEMBER rules_ NOTIFY changed)
  Q_PROPERTY(QString privacy MEMBER privacy_ NOTIFY changed)
  Q_PROPERTY(bool approve MEMBER approve_ NOTIFY changed)
  Q_PROPERTY(bool hasCover READ hasCover NOTIFY changed)
  Q_PROPERTY(pickers::PickedFile cover READ pickedCover NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)

public:
  using ScreenState::ScreenState;

  QVariant groupValue() const { return QVariant::fromValue(group_); }
  void setGroup(const QVariant &group);
  void setGroup(const Group &group);
  const Group &group() const { return group_; }
  bool hasCover() const { return cover_.has_value(); }
  const std::optional<UploadFile> &cover() const { return cover_; }
  pickers::PickedFile pickedCover() const { return pickers::PickedFile(cover_.value_or(UploadFile{})); }
  void setCover(std::optional<UploadFile> cover);
  bool busy() const { return busy_; }
  // The signed-in user made the group.
  bool isOwner() const;

  QCoro::Task<> save();
  // Asks first; the owner only.
  QCoro::Task<> remove();
  QCoro::Task<> chooseCover();

  Q_INVOKABLE void requestSave() { save(); }
  Q_INVOKABLE void requestDelete() { remove(); }
  Q_INVOKABLE void pickCover() { chooseCover(); }
  Q_INVOKABLE void clearCover() { setCover(std::nullopt); }

signals:
  void changed();

private:
  Group group_;
  QString name_;
  QString about_;
  QString rules_;
  QString privacy_ = QStringLiteral("public");
  bool approve_ = false;
  std::optional<UploadFile> cover_;
  bool busy_ = false;
};

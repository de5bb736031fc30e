// The Notifications tab: the user's notices in the server's order, unread ones tinted;
// a tap opens what a notice is about. After each load the shell's badges are refreshed.
//
// QML:  NotificationsScreenState { id: notices; pelora: peloraState }
//       ListView { model: notices.items }   // rows: see NoticeListModel
//       notices.requestReload(); notices.open(index)
// C++:  co_await state->reload();           // what the home shell's reload() runs
#pragma once

#include "models.h"
#include "screen_state.h"
#include "synced_list_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace notifications_screen {
// The row's title as rich text: the actor's name extra-bold, a blank, the translated
// notice text, then " · " and the group in bold when there is one. Every piece is escaped.
QString titleHtml(const Notice &notice);
} // namespace notifications_screen

// Roles: name, avatar, title (rich text, see titleHtml), when, unread.
// A reload changes the rows in place, so the list keeps its place.
class NoticeListModel : public SyncedListModel<Notice> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notifications screen's state makes its rows")

public:
  enum Role { NameRole = Qt::UserRole + 1, AvatarRole, TitleRole, WhenRole, UnreadRole };

  explicit NoticeListModel(QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setNotices(const QList<Notice> &notices);
};

class NotificationsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(NoticeListModel *items READ items CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed) // the first load has ended
  Q_PROPERTY(bool empty READ empty NOTIFY changed)   // loaded, and no notices
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)

public:
  explicit NotificationsScreenState(QObject *parent = nullptr);

  NoticeListModel *items() const { return items_; }
  // Absent until the first load ends; empty after a failed first load.
  const std::optional<QList<Notice>> &notices() const { return notices_; }
  bool loaded() const { return notices_.has_value(); }
  bool empty() const { return notices_ && notices_->isEmpty(); }

  // The notices again; a shown list stays until they arrive. Then the badges follow.
  QCoro::Task<> reload();
  Q_INVOKABLE void requestReload() { reload(); }

  // Opens what the notice in that row concerns: content under review for kinds beginning
  // with "g_", else its post, else its group, else the actor's profile. Not awaited.
  Q_INVOKABLE void open(int row);

signals:
  void changed();

private:
  void show(const QList<Notice> &notices);

  NoticeListModel *items_;
  std::optional<QList<Notice>> notices_;
};

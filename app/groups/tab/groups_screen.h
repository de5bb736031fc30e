// The Groups tab: the viewer's groups (requests to join too), other groups for the search
// text, opening a group's page, and making a new group through NewGroupSheet.
//
// QML:  GroupsScreenState { id: groups; pelora: peloraState }
//       groups.query = field.text; groups.requestReload()
//       ListView { model: groups.mine } / { model: groups.others }   // rows: GroupRowsModel
//       groups.open(groupId); groups.create()   // create asks the view for the sheet (sheetAsked)
//       groups.made(groupId)                    // the sheet made that group
// C++:  co_await state->reload();               // also what the home shell runs on selecting the tab
#pragma once

#include "group_line.h"
#include "page_records.h"
#include "screen_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class GroupsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(GroupRowsModel *mine READ mineRows CONSTANT)
  Q_PROPERTY(GroupRowsModel *others READ otherRows CONSTANT)
  Q_PROPERTY(QString query MEMBER query_ NOTIFY queryChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)      // `mine` has arrived
  Q_PROPERTY(bool mineEmpty READ mineEmpty NOTIFY changed)
  Q_PROPERTY(bool othersEmpty READ othersEmpty NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)

public:
  explicit GroupsScreenState(QObject *parent = nullptr);

  GroupRowsModel *mineRows() const { return mineRows_; }
  GroupRowsModel *otherRows() const { return otherRows_; }
  const std::optional<QList<Group>> &mine() const { return mine_; }
  const QList<Group> &others() const { return others_; }
  bool loaded() const { return mine_.has_value(); }
  bool mineEmpty() const { return mine_ && mine_->isEmpty(); }
  bool othersEmpty() const { return others_.isEmpty(); }
  void setQuery(const QString &query) { query_ = query; }

  // Both lists for the trimmed search text (no "q" when it is empty); a failure is shown
  // and both lists stay.
  QCoro::Task<> reload();
  // The group's page; the tab reloads once it closes.
  QCoro::Task<> open(qint64 groupId);

  Q_INVOKABLE void requestReload() { reload(); }
  Q_INVOKABLE void requestOpen(qint64 groupId) { open(groupId); }
  // "Make a group": the view shows NewGroupSheet.
  Q_INVOKABLE void create() { emit sheetAsked(); }
  // The sheet made this group: its page opens, then the tab reloads.
  Q_INVOKABLE void made(qint64 groupId) { open(groupId); }

signals:
  void changed();
  void queryChanged();
  void sheetAsked();

private:
  GroupRowsModel *mineRows_;
  GroupRowsModel *otherRows_;
  std::optional<QList<Group>> mine_;
  QList<Group> others_;
  QString query_;
};

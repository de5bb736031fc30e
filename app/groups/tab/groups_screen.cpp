/*
 * Loads both group lists for the search text and puts them into the state and its two row models.
 * Each reload takes a run number, and only the latest run may store its answer, so a slow reply to
 * an older search cannot replace newer results. Closing a group's page reloads too.
 */
#include "groups_screen.h"

#include "nav.h"
#include "pelora_service.h"

#include <QPointer>

GroupsScreenState::GroupsScreenState(QObject *parent)
    : ScreenState(parent), mineRows_(new GroupRowsModel(false, this)), otherRows_(new GroupRowsModel(true, this)) {}

QCoro::Task<> GroupsScreenState::reload() {
  QPointer<GroupsScreenState> self(this);
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    const GroupLists lists = co_await service()->groups(query_.trimmed());
    if (self && self->isLatest(run)) {
      mine_ = lists.mine;
      others_ = lists.others;
      mineRows_->setGroups(lists.mine);
      otherRows_->setGroups(lists.others);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  reloadEnded();
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure);
}

QCoro::Task<> GroupsScreenState::open(qint64 groupId) {
  QPointer<GroupsScreenState> self(this);
  co_await nav::openGroup(this, groupId);
  if (self)
    co_await reload();
}

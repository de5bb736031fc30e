/*
 * Sends the new-group form once at a time and reports the new id through made(), or shows the
 * error and keeps the form. The busy flag is set before the first await, so a second tap returns
 * at once.
 */
#include "new_group_sheet.h"

#include "group_line.h"
#include "nav.h"
#include "pelora_service.h"

#include <QPointer>

QCoro::Task<> NewGroupSheetState::make() {
  if (busy_)
    co_return;
  QPointer<NewGroupSheetState> self(this);
  busy_ = true;
  emit changed();
  const GroupForm form = groups_screen::formOf(name_, about_, rules_, privacy_, approvePosts_);
  std::exception_ptr failure;
  qint64 groupId = 0;
  try {
    const Group group = co_await service()->createGroup(form);
    groupId = group.id;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure);
  else
    emit made(groupId);
}

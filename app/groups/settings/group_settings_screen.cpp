/*
 * Fills the form from a group, then saves it, deletes the group or picks a cover in coroutines.
 * Each coroutine keeps a QPointer to the state, since the screen can go away during an await, and
 * checks it before touching members again. A failed save or delete goes to nav::showApiError and
 * the form keeps its values, while success shows a toast and closes the screen with a result text.
 */
#include "group_settings_screen.h"

#include "group_line.h"
#include "nav.h"
#include "pelora_service.h"
#include "session.h"

#include <QPointer>

void GroupSettingsScreenState::setGroup(const QVariant &group) {
  if (group.canConvert<Group>())
    setGroup(group.value<Group>());
}

// Replaces each form value, so setting the group again drops unsaved edits; a picked cover stays.
void GroupSettingsScreenState::setGroup(const Group &group) {
  group_ = group;
  name_ = group.name;
  about_ = group.about;
  rules_ = group.rules;
  privacy_ = group.isPrivate() ? QStringLiteral("private") : QStringLiteral("public");
  approve_ = group.approvePosts;
  emit changed();
}

void GroupSettingsScreenState::setCover(std::optional<UploadFile> cover) {
  cover_ = std::move(cover);
  emit changed();
}

// A group with an empty owner belongs to nobody here, whatever the session's name is.
bool GroupSettingsScreenState::isOwner() const {
  Session *session = Nav::instance()->session();
  return session && session->signedIn() && !group_.owner.isEmpty() && session->usernameText() == group_.owner;
}

QCoro::Task<> GroupSettingsScreenState::save() {
  if (busy_)
    co_return;
  QPointer<GroupSettingsScreenState> self(this);
  busy_ = true;
  emit changed();
  const GroupForm form = groups_screen::formOf(name_, about_, rules_, privacy_, approve_);
  std::exception_ptr failure;
  try {
    co_await service()->editGroup(group_.id, form, cover_);
  } catch (...) {
    // C++ allows no co_await inside a catch block, so the error is kept and shown further down.
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
  if (failure) {
    co_await nav::showApiError(this, failure);
    co_return;
  }
  nav::toast(this, QStringLiteral("Saved."));
  nav::close(this, QStringLiteral("saved"));
}

QCoro::Task<> GroupSettingsScreenState::remove() {
  if (!isOwner())
    co_return;
  QPointer<GroupSettingsScreenState> self(this);
  const bool yes = co_await nav::confirm(this, QStringLiteral("Delete this group for everyone?"),
                                         QStringLiteral("Delete the group"), true);
  if (!self || !yes)
    co_return;
  std::exception_ptr failure;
  try {
    co_await service()->deleteGroup(group_.id);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  if (failure) {
    co_await nav::showApiError(this, failure);
    co_return;
  }
  nav::toast(this, QStringLiteral("Deleted."));
  nav::close(this, QStringLiteral("deleted"));
}

QCoro::Task<> GroupSettingsScreenState::chooseCover() {
  QPointer<GroupSettingsScreenState> self(this);
  const std::vector<UploadFile> files = co_await pickers::pickMedia(this, {.multiple = false, .videos = false});
  if (self && !files.empty())
    setCover(files.front());
}

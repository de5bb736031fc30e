/*
 * Fetches the user's notices and keeps them twice: as the list open() looks a tapped row up in,
 * and as the model rows QML draws. show() sets both from the same list, so one row number fits
 * both. reload() takes a run number before its request and shows the answer only while that run is
 * still the latest.
 */
#include "notifications_screen.h"

#include "pelora_service.h"
#include "i18n.h"
#include "nav.h"

#include <QPointer>

namespace notifications_screen {

QString titleHtml(const Notice &notice) {
  QString html = QStringLiteral("<span style=\"font-weight:800\">") + notice.actor.name.toHtmlEscaped() +
                 QStringLiteral("</span> ") + i18n::t(notice.text).toHtmlEscaped();
  if (!notice.group.isEmpty())
    html += QStringLiteral(" · <b>") + notice.group.toHtmlEscaped() + QStringLiteral("</b>");
  return html;
}

} // namespace notifications_screen

NoticeListModel::NoticeListModel(QObject *parent) : SyncedListModel<Notice>(parent) {
  // The titles hold translated text.
  connect(AppLang::instance(), &AppLang::langChanged, this, [this] {
    // Without rows the last index would be row -1, which is no range to announce.
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size() - 1)), {TitleRole});
  });
}

QVariant NoticeListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Notice &notice = rows_[index.row()];
  switch (role) {
  case NameRole:
    return notice.actor.name;
  case AvatarRole:
    return notice.actor.avatar;
  case TitleRole:
    return notifications_screen::titleHtml(notice);
  case WhenRole:
    return notice.when;
  case UnreadRole:
    return !notice.read;
  default:
    return {};
  }
}

QHash<int, QByteArray> NoticeListModel::roleNames() const {
  return {{NameRole, "name"}, {AvatarRole, "avatar"}, {TitleRole, "title"}, {WhenRole, "when"}, {UnreadRole, "unread"}};
}

void NoticeListModel::setNotices(const QList<Notice> &notices) {
  // Notices have no id: one that differs only in being read is the same notice.
  syncRows(notices, [](Notice a, const Notice &b) {
    // The copy takes over the other's read flag before the comparison, so a notice that was merely
    // read in between still matches its old row.
    a.read = b.read;
    return a == b;
  });
}

NotificationsScreenState::NotificationsScreenState(QObject *parent)
    : ScreenState(parent), items_(new NoticeListModel(this)) {}

void NotificationsScreenState::show(const QList<Notice> &notices) {
  notices_ = notices;
  items_->setNotices(notices);
}

QCoro::Task<> NotificationsScreenState::reload() {
  QPointer<NotificationsScreenState> self(this);
  // Held apart from the screen, because the badges are refreshed even when the screen went away
  // during the wait.
  QPointer<PeloraState> pelora = this->pelora();
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    const QList<Notice> notices = co_await service()->notifications();
    if (self && self->isLatest(run))
      show(notices);
    if (pelora)
      pelora->refreshBadges(); // not awaited; it ignores its own failures
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  reloadEnded();
  // Only while nothing was ever shown does a failure show the empty list, which also turns
  // loaded() true.
  if (failure && !notices_)
    show({});
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure); // a shown list stays
}

void NotificationsScreenState::open(int row) {
  if (!notices_ || row < 0 || row >= notices_->size())
    return;
  const Notice &notice = notices_->at(row);
  // The order decides: a "g_" notice that also has a post id opens the guard page, not the post.
  if (notice.kind.startsWith(QLatin1String("g_")))
    nav::openGuard(this);
  else if (notice.postId)
    nav::openPost(this, *notice.postId);
  else if (notice.groupId)
    nav::openGroup(this, *notice.groupId);
  else
    nav::openProfile(this, notice.actor.username);
}

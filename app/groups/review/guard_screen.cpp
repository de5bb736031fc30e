/*
 * Lists the user's moderated items and carries out what can be done with them. The screen state
 * reaches the server and the other screens through the functions in calls_, which setCalls must
 * supply before load can succeed. load keeps the reply in items_ and hands it to the model; the
 * row requests turn a row into an id, and the action then looks the item up by that id. Deleting
 * and appealing share send, which reloads after success.
 */
#include "guard_screen.h"

#include "i18n.h"
#include "json_read.h"
#include "nav.h"

#include <QPointer>

namespace guard_screen {

// Each reason is translated by itself before joining, so reasons A and B read "Why: A, B" in
// English.
QString reasonsLine(const GuardItem &item) {
  if (item.reasons.isEmpty())
    return {};
  QStringList reasons;
  for (const QString &reason : item.reasons)
    reasons << i18n::t(reason);
  return i18n::t(QStringLiteral("Why")) + QStringLiteral(": ") + reasons.join(QStringLiteral(", "));
}

QString remarkLine(const GuardItem &item) {
  if (item.remark.isEmpty())
    return {};
  return i18n::t(QStringLiteral("Our team says")) + QStringLiteral(": ") + i18n::t(item.remark);
}

// The one date in due has two uses: with the status "changes" it is the deadline for the change,
// and with canAppeal, in appealByLine, the last day to appeal. An item that meets both conditions
// shows both lines.
QString changeByLine(const GuardItem &item) {
  if (item.status != QLatin1String("changes") || item.due.isEmpty())
    return {};
  return i18n::t(QStringLiteral("Change it by")) + QStringLiteral(": ") + item.due + QStringLiteral(" — ") +
         i18n::t(QStringLiteral("or it will be removed."));
}

QString appealByLine(const GuardItem &item) {
  if (!item.canAppeal || item.due.isEmpty())
    return {};
  return i18n::t(QStringLiteral("Last date to appeal")) + QStringLiteral(": ") + item.due;
}

QString appealLine(const GuardItem &item) {
  if (item.appeal.isEmpty())
    return {};
  return i18n::t(QStringLiteral("Your appeal")) + QStringLiteral(": ") + item.appeal;
}

// With "5 May" as the end, the English line reads "⛔ You cannot post for now. Ends on: 5 May";
// without an end it stops after the first sentence.
QString banLine(const QString &banUntil) {
  QString line = QStringLiteral("⛔ ") + i18n::t(QStringLiteral("You cannot post for now."));
  if (!banUntil.isEmpty())
    line += QLatin1Char(' ') + i18n::t(QStringLiteral("Ends on")) + QStringLiteral(": ") + banUntil;
  return line;
}

GuardTarget targetOf(const GuardItem &item) {
  return {.app = item.app, .kind = item.kind, .targetId = item.targetId, .viewLink = item.viewLink,
          .editLink = item.editLink};
}

} // namespace guard_screen

// ---------------------------------------------------------------------------------------

GuardItemsModel::GuardItemsModel(QObject *parent) : SyncedListModel<GuardItem>(parent) {
  // The row texts are translated on reading, so announcing the rows is enough to refresh them
  // after a language switch.
  connect(AppLang::instance(), &AppLang::langChanged, this, [this] {
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size()) - 1));
  });
}

QVariant GuardItemsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size())
    return {};
  using namespace guard_screen;
  const GuardItem &item = rows_[index.row()];
  switch (role) {
  case KeyRole: return QStringLiteral("guard-") + QString::number(item.id);
  case AppLabelRole: return item.appLabel;
  case KindLabelRole: return QStringLiteral("· ") + i18n::t(item.kindLabel);
  case StateLabelRole: return item.stateLabel();
  case ToneRole: return item.tone();
  case WhenRole: return item.when;
  case TextRole: return item.text;
  case ReasonsRole: return reasonsLine(item);
  case RemarkRole: return remarkLine(item);
  case ChangeByRole: return changeByLine(item);
  case AppealByRole: return appealByLine(item);
  case AppealRole: return appealLine(item);
  case CanEditRole: return item.canEdit;
  case CanViewRole: return item.canView();
  case CanDeleteRole: return item.canDelete;
  case CanAppealRole: return item.canAppeal;
  default: return {};
  }
}

QHash<int, QByteArray> GuardItemsModel::roleNames() const {
  return {{KeyRole, "key"},           {AppLabelRole, "appLabel"},   {KindLabelRole, "kindLabel"},
          {StateLabelRole, "stateLabel"}, {ToneRole, "tone"},       {WhenRole, "when"},
          {TextRole, "text"},         {ReasonsRole, "reasonsLine"}, {RemarkRole, "remarkLine"},
          {ChangeByRole, "changeByLine"}, {AppealByRole, "appealByLine"}, {AppealRole, "appealLine"},
          {CanEditRole, "canEdit"},   {CanViewRole, "canView"},     {CanDeleteRole, "canDelete"},
          {CanAppealRole, "canAppeal"}};
}

void GuardItemsModel::setItems(const QList<GuardItem> &items) {
  // Items are told apart by their id; an id sent unreadably (0) stands for its row.
  syncRows(items, [](const GuardItem &a, const GuardItem &b) { return a.id != 0 && a.id == b.id; });
}

// ---------------------------------------------------------------------------------------

namespace {
const QString minePath = QStringLiteral("/api/v1/guard/mine");

// Item 12 with "delete" gives "/api/v1/guard/mine/12/delete".
QString itemPath(qint64 id, const char *action) {
  return minePath + QLatin1Char('/') + QString::number(id) + QLatin1Char('/') + QLatin1String(action);
}
} // namespace

GuardScreenState::GuardScreenState(QObject *parent) : QObject(parent), model_(new GuardItemsModel(this)) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &GuardScreenState::changed);
}

// A value of another type leaves the earlier calls in place; changed is sent either way.
void GuardScreenState::setCalls(const QVariant &calls) {
  if (calls.canConvert<GuardCalls>())
    calls_ = calls.value<GuardCalls>();
  emit changed();
}

QCoro::Task<> GuardScreenState::load() {
  QPointer<GuardScreenState> self(this);
  // A count rather than a flag, because loads can overlap: two of them take it to 2, and it is
  // back at 0 only when both have ended.
  ++reloads_;
  emit changed();
  std::exception_ptr failure;
  try {
    // Thrown inside the try so that a missing function ends like a failed request, with the count
    // lowered and the error reported.
    if (!calls_.fetchJson)
      throw NetworkError("no moderation calls");
    const Json reply = co_await calls_.fetchJson(minePath);
    if (self) {
      items_ = tolerant::listOf<GuardItem>(reply, "items");
      banned_ = tolerant::trueOnly(reply, "banned");
      banUntil_ = tolerant::text(reply, "ban_until");
      model_->setItems(*items_);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  --reloads_;
  // After a failed first load items_ holds an empty list, which sets it apart from a page that has
  // not finished loading. A later failure keeps the items already shown.
  if (failure && !items_) {
    items_ = QList<GuardItem>();
    model_->setItems({});
  }
  emit changed();
  // Comes last, when count and list are settled, because onError may itself wait.
  if (failure)
    co_await report(failure);
}

// Returns a copy, so a caller can keep the item across a wait even if a reload replaces items_.
std::optional<GuardItem> GuardScreenState::itemOf(qint64 id) const {
  if (items_)
    for (const GuardItem &item : *items_)
      if (item.id == id)
        return item;
  return std::nullopt;
}

// Gives -1 for a row outside the list or when there is no list yet; the actions look the id up
// again and stop if no item has it.
qint64 GuardScreenState::idAt(int row) const {
  return items_ && row >= 0 && row < items_->size() ? items_->at(row).id : -1;
}

QCoro::Task<> GuardScreenState::edit(qint64 id) {
  const std::optional<GuardItem> item = itemOf(id);
  if (!item || !calls_.onEdit)
    co_return;
  QPointer<GuardScreenState> self(this);
  // onEdit answers whether the item was changed; the list is fetched again only then, and only if
  // the page still exists.
  const bool changedIt = co_await calls_.onEdit(this, guard_screen::targetOf(*item));
  if (self && changedIt)
    co_await load();
}

// Viewing leaves the item as it is, so no reload follows, and with no member used after the wait
// no QPointer is needed.
QCoro::Task<> GuardScreenState::view(qint64 id) {
  const std::optional<GuardItem> item = itemOf(id);
  if (item && calls_.onView)
    co_await calls_.onView(this, guard_screen::targetOf(*item));
}

// Works with the id and not the row, so a reload while the question is open cannot turn the
// deletion onto another item.
QCoro::Task<> GuardScreenState::remove(qint64 id) {
  if (!itemOf(id))
    co_return;
  QPointer<GuardScreenState> self(this);
  const bool yes = co_await nav::confirm(this, QStringLiteral("Delete it?"), QStringLiteral("Delete"), true);
  if (!self || !yes)
    co_return;
  const QString path = itemPath(id, "delete");
  // An empty object: the path alone says what to delete.
  const JsonBody body = JsonBody::object();
  const QString done = QStringLiteral("Deleted.");
  co_await send(path, body, done);
}

// Unlike remove it asks no question first. The note is trimmed, and an empty one is still sent.
QCoro::Task<> GuardScreenState::appeal(qint64 id, QString note) {
  if (!itemOf(id))
    co_return;
  const QString path = itemPath(id, "appeal");
  const JsonBody body{{"note", note.trimmed().toStdString()}};
  const QString done = QStringLiteral("Your appeal went to our team. You will get a notice.");
  co_await send(path, body, done);
}

// On success the toast comes before the reload, so the user has the answer without waiting for the
// list. A failure is reported and leaves the list as it was.
QCoro::Task<> GuardScreenState::send(QString path, JsonBody body, QString done) {
  QPointer<GuardScreenState> self(this);
  std::exception_ptr failure;
  try {
    if (!calls_.sendJson)
      throw NetworkError("no moderation calls");
    co_await calls_.sendJson(path, body);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Kept until here because co_await is not allowed inside a catch block.
  if (failure) {
    co_await report(failure);
    co_return;
  }
  nav::toast(this, done);
  co_await load();
}

QCoro::Task<> GuardScreenState::report(std::exception_ptr error) {
  if (calls_.onError)
    co_await calls_.onError(this, error);
}

// These four do not wait for the coroutine they start. The row becomes an id at once, so it refers
// to the list as it stands at the moment of the call.
void GuardScreenState::requestEdit(int row) { edit(idAt(row)); }
void GuardScreenState::requestView(int row) { view(idAt(row)); }
void GuardScreenState::requestRemove(int row) { remove(idAt(row)); }
void GuardScreenState::requestAppeal(int row, const QString &note) { appeal(idAt(row), note); }

// The user's own content held or judged by the suite's moderators ("My posts under review"):
// why it is held, what the team says, and the actions change, view, delete and appeal.
// It reaches the server and other screens only through the GuardCalls it is given, so the
// page depends on neither the HTTP layer nor the screens it opens.
//
// QML:  GuardScreenState { id: guard; calls: page.calls; justDone: page.justDone }
//       guard.requestLoad(); ListView { model: guard.items }   // rows: see GuardItemsModel
//       guard.edit(row); guard.view(row); guard.remove(row); guard.appeal(row, text)
// C++:  co_await state->load();
#pragma once

#include "guard_item.h"
#include "nav_calls.h"
#include "synced_list_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace guard_screen {
// The card's lines, translated; empty when the line is not shown.
QString reasonsLine(const GuardItem &item);
QString remarkLine(const GuardItem &item);
QString changeByLine(const GuardItem &item);
QString appealByLine(const GuardItem &item);
QString appealLine(const GuardItem &item);
// The dark banner: "⛔ You cannot post for now." and, with a date, " Ends on: <date>".
QString banLine(const QString &banUntil);
// What the edit and view functions are told of an item.
GuardTarget targetOf(const GuardItem &item);
} // namespace guard_screen

// Rows: key ("guard-<id>"), appLabel, kindLabel, stateLabel, tone, when, text, reasonsLine,
// remarkLine, changeByLine, appealByLine, appealLine, canEdit, canView, canDelete, canAppeal.
class GuardItemsModel : public SyncedListModel<GuardItem> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The moderation page makes its rows")

public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    AppLabelRole,
    KindLabelRole,
    StateLabelRole,
    ToneRole,
    WhenRole,
    TextRole,
    ReasonsRole,
    RemarkRole,
    ChangeByRole,
    AppealByRole,
    AppealRole,
    CanEditRole,
    CanViewRole,
    CanDeleteRole,
    CanAppealRole,
  };

  explicit GuardItemsModel(QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setItems(const QList<GuardItem> &items);
};

class GuardScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant calls READ callsValue WRITE setCalls NOTIFY changed)
  Q_PROPERTY(QString justDone MEMBER justDone_ NOTIFY changed)
  Q_PROPERTY(GuardItemsModel *items READ items CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)   // the first load has ended
  Q_PROPERTY(bool empty READ empty NOTIFY changed)     // loaded, and nothing under review
  Q_PROPERTY(bool held READ held NOTIFY changed)       // opened right after a post was held
  Q_PROPERTY(bool banned READ banned NOTIFY changed)
  Q_PROPERTY(QString banLine READ banLine NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)

public:
  explicit GuardScreenState(QObject *parent = nullptr);

  QVariant callsValue() const { return QVariant::fromValue(calls_); }
  void setCalls(const QVariant &calls);
  void setCalls(GuardCalls calls) { calls_ = std::move(calls); }

  GuardItemsModel *items() const { return model_; }
  const std::optional<QList<GuardItem>> &itemList() const { return items_; }
  bool loaded() const { return items_.has_value(); }
  bool empty() const { return items_ && items_->isEmpty(); }
  bool held() const { return justDone_ == QLatin1String("held"); }
  bool banned() const { return banned_; }
  const QString &banUntil() const { return banUntil_; }
  QString banLine() const { return guard_screen::banLine(banUntil_); }
  bool reloading() const { return reloads_ > 0; }

  QCoro::Task<> load();
  QCoro::Task<> edit(qint64 id);
  QCoro::Task<> view(qint64 id);
  // Asks "Delete it?" first.
  QCoro::Task<> remove(qint64 id);
  // The appeal dialog's text, sent trimmed (an empty text too).
  QCoro::Task<> appeal(qint64 id, QString note);

  Q_INVOKABLE void requestLoad() { load(); }
  Q_INVOKABLE void requestEdit(int row);
  Q_INVOKABLE void requestView(int row);
  Q_INVOKABLE void requestRemove(int row);
  Q_INVOKABLE void requestAppeal(int row, const QString &note);

signals:
  void changed();

private:
  std::optional<GuardItem> itemOf(qint64 id) const;
  qint64 idAt(int row) const;
  QCoro::Task<> send(QString path, JsonBody body, QString done);
  QCoro::Task<> report(std::exception_ptr error);

  GuardCalls calls_;
  QString justDone_;
  GuardItemsModel *model_;
  std::optional<QList<GuardItem>> items_;
  bool banned_ = false;
  QString banUntil_;
  int reloads_ = 0;
};

// Who reacted to one post: a chip per reaction kind to filter by, and the people.
//
// QML:  ReactionsScreenState { id: reactions; pelora: peloraState; postId: page.postId }
//       reactions.requestLoad(); reactions.choose(key)     // "" for All
//       reactions.chips: [{key, emoji, count, selected}]   // All (key ""), then each kind in order of first use
//       ListView { model: reactions.people }                // rows: see ReactorListModel
#pragma once

#include "models.h"
#include "screen_state.h"

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace reactions_screen {
// The distinct kinds in order of first occurrence, each with how many people chose it.
QList<QPair<QString, int>> kindCounts(const QList<Person> &people);
// A kind's emoji: empty while the option record is absent, 👍 for a kind it does not list.
QString emojiOf(const std::optional<Meta> &meta, const QString &kind);
} // namespace reactions_screen

// Roles: username, name, avatar, emoji (of the person's reaction).
class ReactorListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The reactions screen's state makes its rows")

public:
  enum Role { UsernameRole = Qt::UserRole + 1, NameRole, AvatarRole, EmojiRole };

  explicit ReactorListModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<Person> &rows() const { return rows_; }
  // The same people again only refresh their emoji.
  void setRows(const QList<Person> &people, const QStringList &emoji);

private:
  QList<Person> rows_;
  QStringList emoji_;
};

class ReactionsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 postId READ postId WRITE setPostId NOTIFY postIdChanged)
  Q_PROPERTY(ReactorListModel *people READ people CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(int total READ total NOTIFY changed)
  Q_PROPERTY(QString filter READ filter NOTIFY changed) // the chosen kind; empty for all
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

public:
  explicit ReactionsScreenState(QObject *parent = nullptr);

  qint64 postId() const { return postId_; }
  void setPostId(qint64 id);
  ReactorListModel *people() const { return people_; }
  // Absent until the load ends; empty after a failed load.
  const std::optional<QList<Person>> &reactors() const { return reactors_; }
  bool loaded() const { return reactors_.has_value(); }
  bool empty() const { return reactors_ && reactors_->isEmpty(); }
  int total() const { return reactors_ ? int(reactors_->size()) : 0; }
  QString filter() const { return filter_; }
  QVariantList chips() const;

  QCoro::Task<> load();
  Q_INVOKABLE void requestLoad() { load(); }
  Q_INVOKABLE void choose(const QString &kind);
  Q_INVOKABLE void openProfile(const QString &username);

signals:
  void postIdChanged();
  void changed();

private:
  void followPelora();
  void showRows();

  ReactorListModel *people_;
  qint64 postId_ = 0;
  std::optional<QList<Person>> reactors_;
  QString filter_;
  QMetaObject::Connection peloraLink_;
};

// A list model whose rows are brought to a new list by inserts, removals and changes rather
// than a reset: a view then keeps its delegates and its place (a reset scrolls it to the top).
// Row needs ==; rows that are equal are left alone.
#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>

template <typename Row>
class SyncedListModel : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  const QList<Row> &rows() const { return rows_; }

protected:
  // `same`: the two rows show one record (its newer copy replaces the row's).
  void syncRows(const QList<Row> &fresh, const std::function<bool(const Row &, const Row &)> &same) {
    for (qsizetype i = 0; i < fresh.size(); ++i) {
      const qsizetype found = findFrom(fresh[i], i, same);
      if (found < 0) {
        beginInsertRows({}, int(i), int(i));
        rows_.insert(i, fresh[i]);
        endInsertRows();
        continue;
      }
      if (found > i) { // the rows before it are gone
        beginRemoveRows({}, int(i), int(found - 1));
        rows_.remove(i, found - i);
        endRemoveRows();
      }
      if (!(rows_[i] == fresh[i])) { // the same record fetched again
        rows_[i] = fresh[i];
        emit dataChanged(index(int(i)), index(int(i)));
      }
    }
    if (rows_.size() > fresh.size()) {
      beginRemoveRows({}, int(fresh.size()), int(rows_.size() - 1));
      rows_.resize(fresh.size());
      endRemoveRows();
    }
  }

  QList<Row> rows_;

private:
  qsizetype findFrom(const Row &row, qsizetype from, const std::function<bool(const Row &, const Row &)> &same) const {
    for (qsizetype i = from; i < rows_.size(); ++i)
      if (same(rows_[i], row))
        return i;
    return -1;
  }
};

/*
 * Turns groups into the texts and rows that lists show, and form values into what the server is
 * sent. The model builds each subtitle when a view reads it, through listSubtitle and groupLine,
 * so a change of language needs only a signal and no new data.
 */
#include "group_line.h"

#include "i18n.h"

namespace groups_screen {

// A private group with 12 members gives "Private group · 12 members" in English.
QString groupLine(const Group &group) {
  const QString privacy = i18n::t(group.isPrivate() ? QStringLiteral("Private group") : QStringLiteral("Public group"));
  return privacy + QStringLiteral(" · ") + QString::number(group.members) + QLatin1Char(' ') +
         i18n::t(QStringLiteral("members"));
}

QString listSubtitle(const Group &group, bool about) {
  // A pending request returns here, so its about text is left out even when `about` is true.
  if (group.role == QLatin1String("pending"))
    return i18n::t(QStringLiteral("Waiting for an admin"));
  QString line = groupLine(group);
  if (about && !group.about.isEmpty())
    line += QLatin1Char('\n') + group.about;
  return line;
}

GroupForm formOf(const QString &name, const QString &about, const QString &rules, const QString &privacy,
                 bool approve) {
  return {.name = name.trimmed(), .about = about.trimmed(), .privacy = privacy, .rules = rules.trimmed(),
          .approve = approve};
}

} // namespace groups_screen

GroupRowsModel::GroupRowsModel(bool withAbout, QObject *parent) : SyncedListModel<Group>(parent), withAbout_(withAbout) {
  connect(AppLang::instance(), &AppLang::langChanged, this, [this] {
    // With no rows the last index would be -1, which is no valid row to announce.
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size()) - 1));
  });
}

QVariant GroupRowsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size())
    return {};
  const Group &group = rows_[index.row()];
  switch (role) {
  case GroupIdRole: return group.id;
  case KeyRole: return QStringLiteral("group-") + QString::number(group.id);
  case NameRole: return group.name;
  case CoverRole: return group.cover;
  case SubtitleRole: return groups_screen::listSubtitle(group, withAbout_);
  case AdminRole: return group.isAdmin();
  default: return {};
  }
}

QHash<int, QByteArray> GroupRowsModel::roleNames() const {
  return {{GroupIdRole, "groupId"}, {KeyRole, "key"},           {NameRole, "name"},
          {CoverRole, "cover"},     {SubtitleRole, "subtitle"}, {AdminRole, "admin"}};
}

void GroupRowsModel::setGroups(const QList<Group> &groups) {
  // Rows are matched by id alone, so a renamed group still counts as the same row.
  syncRows(groups, [](const Group &a, const Group &b) { return a.id == b.id; });
}

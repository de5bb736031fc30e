// One of the user's own items that the suite's moderators hold or have judged, as the
// moderation API sends it, and how its state is named and coloured.
#pragma once

#include "api.h"

#include <QColor>
#include <QString>
#include <QStringList>

struct GuardItem {
  qint64 id = 0;
  qint64 targetId = 0;
  QString app;
  QString appLabel;
  QString kind;
  QString kindLabel;
  QString text;
  QString status;
  QString remark;
  QString due;
  QString appeal;
  QString when;
  QString editLink;
  QString viewLink;
  QStringList reasons;
  bool canEdit = false;
  bool canAppeal = false;
  bool canDelete = false;

  // An object of the reply's "items" list.
  static GuardItem fromJson(const Json &obj);

  // The state's label (translated; an unknown status as it is) and its colour.
  QString stateLabel() const;
  QColor tone() const;
  // Removed and stopped items cannot be looked at.
  bool canView() const;

  bool operator==(const GuardItem &) const = default;
};

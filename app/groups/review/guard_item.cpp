/*
 * Reads one moderation item from JSON and works out how its status looks. fromJson fills the
 * fields through the tolerant readers and keeps the status as raw text; stateLabel and tone look
 * that text up in one table, so wording and colour come from the same row.
 */
#include "guard_item.h"

#include "i18n.h"
#include "json_read.h"

namespace {

struct StateLook {
  const char *status;
  const char *label;
  QRgb tone;
};

// The tones are 0xAARRGGBB, all fully opaque. The labels stay in English here and are translated
// in stateLabel at each call, so they follow a language switch.
constexpr StateLook states[] = {
    {"held", "Being checked", 0xFFF59E0B},       {"resubmitted", "Being checked again", 0xFFF59E0B},
    {"changes", "Please change it", 0xFF0EA5E9}, {"appeal", "Appeal being checked", 0xFF8B5CF6},
    {"published", "Published", 0xFF22C55E},      {"removed", "Removed", 0xFFEF4444},
    {"stopped", "Not posted", 0xFFEF4444},
};

// Points into the static table, so the result stays valid; it is null for an unlisted status,
// which callers must test.
const StateLook *lookOf(const QString &status) {
  for (const StateLook &look : states)
    if (status == QLatin1String(look.status))
      return &look;
  return nullptr;
}

// Each element's text form; null gives the empty text.
QStringList textsOf(const Json &v) {
  QStringList texts;
  // A value that is not an array gives an empty list.
  if (v.is_array())
    for (const Json &element : v)
      texts << tolerant::text(element);
  return texts;
}

} // namespace

GuardItem GuardItem::fromJson(const Json &obj) {
  GuardItem item;
  item.id = tolerant::integer(obj, "id");
  item.targetId = tolerant::integer(obj, "target_id");
  item.app = tolerant::text(obj, "app");
  item.appLabel = tolerant::text(obj, "app_label");
  item.kind = tolerant::text(obj, "kind");
  item.kindLabel = tolerant::text(obj, "kind_label");
  item.text = tolerant::text(obj, "text");
  item.status = tolerant::text(obj, "status");
  item.remark = tolerant::text(obj, "remark");
  item.due = tolerant::text(obj, "due");
  item.appeal = tolerant::text(obj, "appeal");
  item.when = tolerant::text(obj, "when");
  item.editLink = tolerant::text(obj, "edit_link");
  item.viewLink = tolerant::text(obj, "view_link");
  item.reasons = textsOf(tolerant::field(obj, "reasons"));
  item.canEdit = tolerant::trueOnly(obj, "can_edit");
  item.canAppeal = tolerant::trueOnly(obj, "can_appeal");
  item.canDelete = tolerant::trueOnly(obj, "can_delete");
  return item;
}

QString GuardItem::stateLabel() const {
  const StateLook *look = lookOf(status);
  return look ? i18n::t(QString::fromLatin1(look->label)) : status;
}

QColor GuardItem::tone() const {
  const StateLook *look = lookOf(status);
  return look ? QColor::fromRgba(look->tone) : QColor(0xFF9E9E9E); // the toolkit's neutral grey
}

// Only these two words rule out viewing, so an unknown status counts as viewable.
bool GuardItem::canView() const { return status != QLatin1String("removed") && status != QLatin1String("stopped"); }

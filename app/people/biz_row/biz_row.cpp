/*
 * Works out the texts and buttons of a business from its BizInfo and carries out a pressed button.
 * The action keys made in buttonsFor travel through QML and come back to run(), which compares
 * them as plain text, so both places must change together.
 */
#include "biz_row.h"

#include "i18n.h"
#include "nav_calls.h"

#include <QVariantMap>

namespace biz_row {

QList<Button> buttonsFor(const BizInfo &info) {
  QList<Button> buttons;
  if (!info.phone.isEmpty())
    buttons.append({QStringLiteral("call"), QStringLiteral("📞 "), QStringLiteral("Call")});
  buttons.append({QStringLiteral("message"), QStringLiteral("💬 "), QStringLiteral("Message")});
  if (!info.shop.isEmpty())
    buttons.append({QStringLiteral("shop"), QStringLiteral("🛍️ "), QStringLiteral("Visit shop")});
  if (!info.website.isEmpty())
    buttons.append({QStringLiteral("website"), QStringLiteral("🌐 "), QStringLiteral("Website")});
  return buttons;
}

// Category "Bakery" and city "Pune" give "Bakery · Pune"; without a city only the category
// remains.
QString secondLine(const BizInfo &info) {
  QString line = i18n::t(info.categoryLabel);
  if (!info.city.isEmpty())
    line += QStringLiteral(" · ") + info.city;
  return line;
}

QString phoneLink(const BizInfo &info) { return QStringLiteral("tel:+91") + info.phone; }

} // namespace biz_row

BizRowState::BizRowState(QObject *parent) : QObject(parent) {
  // Labels are translated when read, so changed() makes QML read them again in the new language.
  connect(AppLang::instance(), &AppLang::langChanged, this, &BizRowState::changed);
}

void BizRowState::setInfo(const QVariant &value) {
  // A value that holds no BizInfo becomes an empty one, which clears the box.
  const BizInfo info = value.value<BizInfo>();
  if (info == info_)
    return;
  info_ = info;
  emit changed();
}

QVariantList BizRowState::buttons() const {
  QVariantList list;
  for (const biz_row::Button &b : biz_row::buttonsFor(info_))
    list << QVariantMap{{"action", b.action}, {"label", b.emoji + i18n::t(b.label)}};
  return list;
}

QCoro::Task<> BizRowState::run(QString action) {
  // Kept in the coroutine's frame, so the functions it holds live until the awaited call ends.
  const BizRow row = nav::bizRow(this, info_);
  try {
    if (action == QLatin1String("message"))
      co_await row.onMessage(this, info_.username);
    else if (action == QLatin1String("call"))
      co_await row.onOpen(this, biz_row::phoneLink(info_));
    else if (action == QLatin1String("shop"))
      co_await row.onOpen(this, info_.shop);
    else if (action == QLatin1String("website"))
      co_await row.onOpen(this, info_.website);
  } catch (...) {
    // A link that is no address opens nothing and says nothing.
  }
}

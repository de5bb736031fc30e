/*
 * Loads server-defined banners and pop-ups, filters them by position and by what was closed today,
 * and prepares them for the views. start() shows the cached items of the saved language first,
 * then lets refresh() replace both the shown list and the cache. A failed or refused reply changes
 * neither. Closing an item hides it in memory and stores India's current date under its id, which
 * the next start compares with the date then. Dates and countdowns read one replaceable clock.
 */
#include "zoru_places.h"

#include "open_external.h"
#include "settings_store.h"
#include "zoru_fetch.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QString kItemsKey = QStringLiteral("zoru.places.");
const QString kClosedKey = QStringLiteral("zoru.places.closed.");
constexpr auto kFetchLimit = 8s;
// 5.5 hours of 3600 seconds. India has no daylight saving time, so a fixed offset is enough.
constexpr qint64 kIndiaOffset = 19800; // seconds ahead of UTC

std::function<QDateTime()> &placesClock() {
  static std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
  return now;
}

QNetworkAccessManager *client() {
  static QNetworkAccessManager *only = newZoruClient(); // kept for the run
  return only;
}

// An item list: the elements of a list that are objects, in order.
QVariantList listOf(const QVariant &value) {
  QVariantList items;
  if (value.typeId() != QMetaType::QVariantList)
    return items;
  for (const QVariant &element : value.toList())
    if (element.typeId() == QMetaType::QVariantMap)
      items << element;
  return items;
}

// Text that is not JSON gives a null document and so no list, which listOf() turns into an empty
// one; a damaged cache shows nothing instead of failing.
QVariant decode(const QByteArray &text) { return QJsonDocument::fromJson(text).toVariant(); }

// A value's text form, trimmed; the empty text when absent.
QString textOf(const QVariantMap &item, const QString &key) {
  const QVariant value = item.value(key);
  if (!value.isValid() || value.isNull())
    return {};
  return value.toString().trimmed();
}

QString idOf(const QVariantMap &item) { return item.value(QStringLiteral("id")).toString(); }

// A button without a label is left out, while cardsOf() keeps a card even when its texts are
// empty.
QVariantList buttonsOf(const QVariantMap &item) {
  QVariantList buttons;
  for (const QVariant &entry : listOf(item.value(QStringLiteral("items")))) {
    const QVariantMap button = entry.toMap();
    const QString label = textOf(button, QStringLiteral("label"));
    if (label.isEmpty())
      continue;
    buttons << QVariantMap{{"label", label},
                           {"url", textOf(button, QStringLiteral("url"))},
                           {"ghost", textOf(button, QStringLiteral("kind")) == QLatin1String("ghost")}};
  }
  return buttons;
}

// Each card gets all five keys, with empty text for an absent one, so a view need not test for
// missing values.
QVariantList cardsOf(const QVariantMap &item) {
  QVariantList cards;
  for (const QVariant &entry : listOf(item.value(QStringLiteral("items")))) {
    const QVariantMap card = entry.toMap();
    QVariantMap shown;
    for (const char *key : {"url", "img", "icon", "title", "text"})
      shown.insert(QString::fromLatin1(key), textOf(card, QString::fromLatin1(key)));
    cards << shown;
  }
  return cards;
}

// "slider" is drawn as cards, and a type not listed here falls back to "plain", so an item of a
// newer kind still shows.
QString kindOf(const QString &type) {
  static const QStringList kinds{"image", "video", "countdown", "buttons", "cards", "quote"};
  if (type == QLatin1String("slider"))
    return QStringLiteral("cards");
  return kinds.contains(type) ? type : QStringLiteral("plain");
}

// "until" in India time when it names none ("2026-02-01 18:30"), else as an ISO date or date-time.
QDateTime targetOf(const QString &until) {
  // "2026-02-01 18:30" becomes "2026-02-01T18:30:00+05:30", which is 13:00 UTC. Text that does not
  // parse with this ending is tried again as it stands.
  QString india = until + QStringLiteral(":00+05:30");
  if (india.size() > 10 && india[10] == QLatin1Char(' '))
    india[10] = QLatin1Char('T');
  QDateTime target = QDateTime::fromString(india, Qt::ISODate);
  if (target.isValid())
    return target;
  target = QDateTime::fromString(until, Qt::ISODate);
  if (target.isValid())
    return target;
  const QDate day = QDate::fromString(until, Qt::ISODate);
  return day.isValid() ? day.startOfDay() : QDateTime();
}

} // namespace

ZoruPlaces *ZoruPlaces::instance() {
  static ZoruPlaces *only = new ZoruPlaces;
  return only;
}

// The QML engine would otherwise take ownership of the object and delete it with itself, while C++
// code still uses instance().
ZoruPlaces *ZoruPlaces::create(QQmlEngine *, QJSEngine *) {
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void ZoruPlaces::start(QQuickWindow *window) {
  if (started_)
    return;
  started_ = true; // before anything else: a second host during this start does nothing
  const auto store = settingsStore();
  if (store->status() != QSettings::NoError)
    return;
  const QString lang = store->value(QStringLiteral("app_lang"), QStringLiteral("en")).toString();
  const QString cached = store->value(kItemsKey + lang).toString();
  if (!cached.isEmpty())
    setItems(listOf(decode(cached.toUtf8())));
  const QString day = today();
  QStringList closed;
  // "zoru.places.closed.b7" holding today's date yields the id "b7". An entry with an older date
  // does not match, so that item shows again.
  for (const QString &key : store->allKeys())
    if (key.startsWith(kClosedKey) && store->value(key).toString() == day)
      closed << key.mid(kClosedKey.size());
  closed_ = closed;
  emit closedChanged();
  emit shownChanged();
  if (!window) {
    refresh(lang); // in the background; the cached items show meanwhile
    return;
  }
  // Both triggers below hold a copy of the lambda and share this flag, so whichever fires first
  // starts the refresh and the other does nothing. The timer also covers a window that never draws
  // a frame.
  auto once = std::make_shared<bool>(false);
  auto refreshOnce = [this, lang, once] {
    if (!std::exchange(*once, true))
      refresh(lang);
  };
  connect(window, &QQuickWindow::frameSwapped, this, refreshOnce, Qt::SingleShotConnection);
  QTimer::singleShot(500, this, refreshOnce);
}

// lang is taken by value because the coroutine still needs it after its caller has returned. The
// object itself needs no guard after the wait, as the single instance is never deleted.
QCoro::Task<void> ZoruPlaces::refresh(QString lang) {
  QUrl url(zoruServer() + QStringLiteral("/api/v1/apps/placements"));
  // Encoding keeps an "&" or "=" within the language value from starting another query parameter.
  url.setQuery(QStringLiteral("app=pelora&lang=") + QString::fromLatin1(QUrl::toPercentEncoding(lang)),
               QUrl::StrictMode);
  const auto reply = co_await zoruGet(client(), url, kFetchLimit);
  if (!reply || reply->status != 200 || !strictUtf8(reply->body))
    co_return;
  const QJsonDocument doc = QJsonDocument::fromJson(reply->body);
  // Only a JSON true passes; 1 or "true" leaves the shown and the cached items as they were.
  if (!doc.isObject() || doc[QStringLiteral("ok")] != QJsonValue(true))
    co_return;
  const QJsonValue items = doc[QStringLiteral("items")];
  setItems(listOf(items.toVariant()));
  // The items are cached as received, and listOf() filters them again at the next start. When they
  // are missing, "null" is stored and reads back as an empty list, so such a reply also clears the
  // banners.
  const QByteArray text = items.isArray()    ? QJsonDocument(items.toArray()).toJson(QJsonDocument::Compact)
                          : items.isObject() ? QJsonDocument(items.toObject()).toJson(QJsonDocument::Compact)
                                             : QByteArray("null");
  const auto store = settingsStore();
  store->setValue(kItemsKey + lang, QString::fromUtf8(text));
  store->sync();
}

void ZoruPlaces::close(const QString &id) {
  if (!closed_.contains(id)) {
    closed_ << id;
    emit closedChanged();
    emit shownChanged();
  }
  // This also runs for an id that is already closed, so closing it again after India's midnight
  // renews the stored date.
  const auto store = settingsStore();
  store->setValue(kClosedKey + id, today()); // a failure still hides it for the run
  store->sync();
}

void ZoruPlaces::open(const QString &address) {
  const QString text = address.trimmed();
  const QUrl url(text, QUrl::StrictMode);
  static const QStringList allowed{"https", "http", "tel", "mailto"};
  if (!url.isValid() || !allowed.contains(url.scheme().toLower()))
    return;
  // The lambda captures nothing and takes the address as a parameter, which the coroutine frame
  // owns. Captures would die with the temporary lambda at the end of this statement, while the
  // coroutine may still be waiting.
  [](QString target) -> QCoro::Task<void> {
    try {
      co_await openExternal(target);
    } catch (...) {
    }
  }(text);
}

QVariantMap ZoruPlaces::view(const QVariantMap &item) const {
  const QColor bg1 = hexColour(textOf(item, QStringLiteral("bg1")));
  const QColor bg2 = hexColour(textOf(item, QStringLiteral("bg2")));
  const QColor color = hexColour(textOf(item, QStringLiteral("color")));
  // bg1 alone decides whether the item is coloured: without it, bg2 has no effect on "coloured" or
  // "themeText". With bg1 only, bg2 repeats it, so both ends of the background are the same.
  QVariantMap shown{{"id", idOf(item)},
                    {"kind", kindOf(textOf(item, QStringLiteral("type")))},
                    {"coloured", bg1.isValid()},
                    {"bg1", bg1},
                    {"bg2", bg2.isValid() ? bg2 : bg1},
                    // With a coloured background its own text colour (white when none); else the theme's.
                    {"themeText", !bg1.isValid()},
                    {"textColor", color.isValid() ? color : QColor(Qt::white)},
                    {"buttons", buttonsOf(item)},
                    {"cards", cardsOf(item)}};
  for (const char *key : {"title", "text", "label", "url", "src", "link", "alt", "caption", "until", "after", "by"})
    shown.insert(QString::fromLatin1(key), textOf(item, QString::fromLatin1(key)));
  return shown;
}

QString ZoruPlaces::countdown(const QString &until, const QString &after) const {
  return countdownAt(until, after, placesClock()());
}

QString ZoruPlaces::today() { return indiaDate(placesClock()()); }

// Shifts the UTC time and then reads its date: 2026-01-31 19:00 UTC becomes 00:30 on the next day,
// giving "2026-02-01".
QString ZoruPlaces::indiaDate(const QDateTime &moment) {
  return moment.toUTC().addSecs(kIndiaOffset).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// An unreadable date counts as passed and gives `after`. With 93,784,000 ms left, days are 1,
// hours 26 % 24 = 2 and minutes 1563 % 60 = 3, so the text is "1d 2h 3m". Seconds are cut off, so
// the last minute reads "0h 0m".
QString ZoruPlaces::countdownAt(const QString &until, const QString &after, const QDateTime &now) {
  const QDateTime target = targetOf(until);
  const qint64 left = target.isValid() ? now.msecsTo(target) : -1;
  if (left < 0)
    return after;
  const qint64 days = left / 86'400'000;
  const qint64 hours = left / 3'600'000 % 24;
  const qint64 minutes = left / 60'000 % 60;
  return (days > 0 ? QString::number(days) + QStringLiteral("d ") : QString()) + QString::number(hours) +
         QStringLiteral("h ") + QString::number(minutes) + QStringLiteral("m");
}

// The pattern is tested first because toUInt() returns 0 for unreadable text, which would pass as
// black instead of an invalid colour.
QColor ZoruPlaces::hexColour(const QString &text) {
  static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
  if (!hex.match(text).hasMatch())
    return {};
  return QColor::fromRgb(text.mid(1).toUInt(nullptr, 16) | 0xFF000000u);
}

void ZoruPlaces::setClock(std::function<QDateTime()> now) { placesClock() = std::move(now); }

// Stored items, stored close dates and a replaced clock stay as they are; only the state in memory
// is reset.
void ZoruPlaces::resetForTests() {
  started_ = false;
  setItems({});
  closed_.clear();
  emit closedChanged();
  emit shownChanged();
}

QVariantList ZoruPlaces::shownAt(const QString &pos) const {
  QVariantList shown;
  for (const QVariant &entry : items_) {
    const QVariantMap item = entry.toMap();
    const QVariant where = item.value(QStringLiteral("pos"));
    if (where.typeId() == QMetaType::QString && where.toString() == pos && !closed_.contains(idOf(item)))
      shown << item;
  }
  return shown;
}

// top, bottom and popups are computed from items_, so shownChanged has to follow each replacement
// or their bindings would keep the old lists.
void ZoruPlaces::setItems(QVariantList items) {
  items_ = std::move(items);
  emit itemsChanged();
  emit shownChanged();
}

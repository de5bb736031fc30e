/*
 * Carries a post's media, link card and poll between the C++ records and the plain lists and maps
 * QML handles, and derives what the parts of a post body show. The post_body functions convert in
 * both directions and work out labels; the state classes keep the converted records and compute
 * rows, titles and footers from them on each read. The states' setters replace the record first
 * and then emit changed, so bindings read the new value. Card and poll states also emit changed on
 * a language switch, because their texts are translated at read time. BgGradient stands apart: it
 * turns a CSS string into colours and paints them.
 */
#include "post_body.h"

#include "avatar.h"
#include "i18n.h"
#include "open_external.h"
#include "post_card.h"
#include "post_card_shared.h"
#include "pelora_state.h"

#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>

namespace post_body {

QString cardLabel(const Meta *meta, const QString &kind) {
  // A null meta and a kind the record does not list both end in the fallback, so callers may pass
  // null.
  if (meta && meta->cardKinds.contains(kind))
    return meta->cardKinds.value(kind);
  return QStringLiteral("🔗 Link");
}

// The result points into meta->lifeKinds, so it must not be used after that Meta is destroyed or
// its list changes.
const Choice *lifeKind(const Meta *meta, const LinkCard &card) {
  if (!meta)
    return nullptr;
  const QString key = card.rawText(QStringLiteral("life"));
  const auto found = std::find_if(meta->lifeKinds.begin(), meta->lifeKinds.end(),
                                  [&key](const Choice &choice) { return choice.key == key; });
  return found == meta->lifeKinds.end() ? nullptr : &*found;
}

// Only filled parts enter the list, so no separator is left dangling: kind label "Moved", no day
// and place "Oslo" give "Moved · 📍 Oslo".
QString lifeDetail(const Meta *meta, const LinkCard &card) {
  QStringList parts;
  if (const Choice *kind = lifeKind(meta, card))
    parts.append(i18n::t(kind->label));
  const QString day = card.rawText(QStringLiteral("day"));
  if (!day.isEmpty())
    parts.append(day);
  const QString place = card.rawText(QStringLiteral("place"));
  if (!place.isEmpty())
    parts.append(QStringLiteral("📍 ") + place);
  return parts.join(QStringLiteral(" · "));
}

// Dividing by 100.0 keeps the fraction, where an integer division would give 0 for anything below
// 100. 45 becomes 0.45, and 130 is held at 1.
qreal pollFill(qint64 pct) { return std::clamp(pct / 100.0, 0.0, 1.0); }

namespace {

// A JS array or object can arrive wrapped in a QJSValue, which toList and toMap would not open;
// other values pass through unchanged.
QVariant plain(const QVariant &value) {
  return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

QString textOf(const QVariantMap &map, const char *key) { return map.value(QLatin1String(key)).toString(); }

// A missing key or a value that is no number reads as 0, which for a poll's "mine" means no vote.
qint64 integerOf(const QVariantMap &map, const char *key) { return map.value(QLatin1String(key)).toLongLong(); }

} // namespace

QVariantList mediaToQml(const QList<MediaItem> &media) {
  QVariantList out;
  for (const MediaItem &item : media)
    out.append(QVariantMap{{QStringLiteral("url"), item.url},
                           {QStringLiteral("video"), item.video},
                           {QStringLiteral("audio"), item.audio},
                           {QStringLiteral("sticker"), item.sticker}});
  return out;
}

QList<MediaItem> mediaFromQml(const QVariant &value) {
  QList<MediaItem> out;
  // Both the list and each element are unwrapped, since a plain list may still hold JS values.
  for (const QVariant &element : plain(value).toList()) {
    const QVariantMap map = plain(element).toMap();
    // The values are matched by position, so their order has to follow the members of MediaItem.
    out.append({textOf(map, "url"), map.value(QStringLiteral("video")).toBool(),
                map.value(QStringLiteral("audio")).toBool(), map.value(QStringLiteral("sticker")).toBool()});
  }
  return out;
}

// The raw fields a card's parts read: the life-event kind, day and place.
const char *const cardRawKeys[] = {"life", "day", "place"};

// No card becomes an invalid QVariant rather than an empty map; PostBodyState::hasCard relies on
// that difference.
QVariant cardToQml(const std::optional<LinkCard> &card) {
  if (!card)
    return {};
  QVariantMap map{{QStringLiteral("kind"), card->kind},
                  {QStringLiteral("url"), card->url},
                  {QStringLiteral("title"), card->title},
                  {QStringLiteral("thumb"), card->thumb}};
  for (const char *key : cardRawKeys)
    map.insert(QLatin1String(key), card->rawText(QLatin1String(key)));
  return map;
}

// Missing keys become empty strings, so an undefined value gives a card with empty fields and not
// an error.
LinkCard cardFromQml(const QVariant &value) {
  const QVariantMap map = plain(value).toMap();
  LinkCard card;
  card.kind = textOf(map, "kind");
  card.url = textOf(map, "url");
  card.title = textOf(map, "title");
  card.thumb = textOf(map, "thumb");
  // Writing the same keys that cardToQml reads is what lets lifeKind and lifeDetail work on a card
  // that has been through QML.
  for (const char *key : cardRawKeys)
    card.raw[key] = textOf(map, key).toStdString();
  return card;
}

QVariant pollToQml(const std::optional<Poll> &poll) {
  if (!poll)
    return {};
  QVariantList options;
  for (const PollOption &option : poll->options)
    options.append(QVariantMap{{QStringLiteral("id"), option.id},
                               {QStringLiteral("pct"), option.pct},
                               {QStringLiteral("text"), option.text}});
  return QVariantMap{{QStringLiteral("total"), poll->total},
                     {QStringLiteral("mine"), poll->mine},
                     {QStringLiteral("options"), options}};
}

// The key names must match those in pollToQml; a mismatch would not fail but quietly read as 0 or
// empty text.
Poll pollFromQml(const QVariant &value) {
  const QVariantMap map = plain(value).toMap();
  Poll poll;
  poll.total = integerOf(map, "total");
  poll.mine = integerOf(map, "mine");
  for (const QVariant &element : map.value(QStringLiteral("options")).toList()) {
    const QVariantMap option = plain(element).toMap();
    poll.options.append({integerOf(option, "id"), integerOf(option, "pct"), textOf(option, "text")});
  }
  return poll;
}

} // namespace post_body

void PostBodyState::setMedia(const QVariant &value) {
  media_ = post_body::mediaFromQml(value);
  emit changed();
}

QVariantList PostBodyState::stripItems() const {
  QVariantList out;
  // Audio goes to audioItems and everything else here, so each item lands in exactly one of the
  // two lists, in its original order.
  for (const MediaItem &item : media_)
    if (!item.audio)
      out.append(QVariantMap{{QStringLiteral("url"), item.url},
                             {QStringLiteral("video"), item.video},
                             {QStringLiteral("sticker"), item.sticker}});
  return out;
}

QVariantList PostBodyState::audioItems() const {
  QVariantList out;
  // The name is the last path segment with percent codes decoded: a URL ending in "my%20song.mp3"
  // shows "my song.mp3".
  for (const MediaItem &item : media_)
    if (item.audio)
      out.append(QVariantMap{{QStringLiteral("url"), item.url},
                             {QStringLiteral("name"), QUrl(item.url).fileName(QUrl::FullyDecoded)}});
  return out;
}

CardViewState::CardViewState(QObject *parent) : QObject(parent) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &CardViewState::changed);
}

void CardViewState::setCard(const QVariant &value) {
  card_ = post_body::cardFromQml(value);
  // The flag limits this to one connection per object; connecting on every setCard would emit
  // changed several times for one state change.
  if (!watching_) {
    watching_ = true;
    if (PeloraState *state = PostCardShared::userState(this))
      connect(state, &PeloraState::changed, this, &CardViewState::changed);
  }
  emit changed();
}

// The kind points into the local meta, so the emoji is copied out before that goes out of scope.
QString CardViewState::lifeEmoji() const {
  const std::optional<Meta> meta = PostCardShared::meta(this);
  const Choice *kind = post_body::lifeKind(meta ? &*meta : nullptr, card_);
  return kind ? kind->emoji : QStringLiteral("⭐");
}

QString CardViewState::detail() const {
  const std::optional<Meta> meta = PostCardShared::meta(this);
  return post_body::lifeDetail(meta ? &*meta : nullptr, card_);
}

// Only link cards fall back to the URL; a life card without a title stays empty.
QString CardViewState::title() const { return card_.title.isEmpty() && !life() ? card_.url : card_.title; }

QString CardViewState::untranslatedLabel() const {
  const std::optional<Meta> meta = PostCardShared::meta(this);
  return post_body::cardLabel(meta ? &*meta : nullptr, card_.kind);
}

QString CardViewState::label() const { return i18n::t(untranslatedLabel()); }

// Taken from the untranslated label, so it stays the same when the language changes.
QString CardViewState::initial() const { return firstGrapheme(untranslatedLabel()); }

void CardViewState::open() {
  // The result is not checked: a link the platform cannot open fails silently.
  const QString address = PostCardShared::abs(this, card_.url);
  // The lambda captures nothing and takes the address by value: the coroutine frame owns its copy,
  // while captures would vanish with the temporary lambda at the first suspension. The catch keeps
  // a failure from escaping the unawaited task.
  [](QString address) -> QCoro::Task<> {
    try {
      co_await openExternal(address);
    } catch (...) {
    }
  }(address);
}

PollViewState::PollViewState(QObject *parent) : QObject(parent) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &PollViewState::changed);
}

void PollViewState::setPoll(const QVariant &value) {
  poll_ = post_body::pollFromQml(value);
  emit changed();
}

QVariantList PollViewState::rows() const {
  QVariantList out;
  // "pct" is the text to show and "fill" the bar's share, so 45 gives "45%" and 0.45. A row is
  // marked as mine by comparing its id with the reader's vote.
  for (const PollOption &option : poll_.options)
    out.append(QVariantMap{{QStringLiteral("id"), option.id},
                           {QStringLiteral("text"), option.text},
                           {QStringLiteral("mine"), option.id == poll_.mine},
                           {QStringLiteral("fill"), post_body::pollFill(option.pct)},
                           {QStringLiteral("pct"), QString::number(option.pct) + QLatin1Char('%')}});
  return out;
}

QString PollViewState::footer() const {
  return post_card::plural(poll_.total, QStringLiteral("vote"), QStringLiteral("votes")) + QStringLiteral(" · ") +
         i18n::t(voted() ? QStringLiteral("Tap your answer again to take your vote back")
                         : QStringLiteral("Choose an answer to see the results"));
}

BgGradient::BgGradient(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void BgGradient::setCss(const QString &css) {
  // An unchanged string skips both the parsing and the repaint.
  if (css == css_)
    return;
  css_ = css;
  colors_ = models::bgColors(css);
  emit cssChanged();
  update();
}

void BgGradient::paint(QPainter *painter) {
  if (colors_.isEmpty())
    return;
  QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
  const qsizetype last = colors_.size() - 1;
  // Stops are spread evenly: three colours sit at 0, 0.5 and 1. A single colour goes to 0, which
  // avoids dividing by zero.
  for (qsizetype i = 0; i <= last; ++i)
    gradient.setColorAt(last > 0 ? qreal(i) / last : 0, colors_.at(i));
  QPainterPath path;
  path.addRoundedRect(boundingRect(), radius_, radius_);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(path, gradient);
}

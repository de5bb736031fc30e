/*
 * Places paid ads among the feed's posts and drives the card that shows one ad. mixAds works on
 * the two lists alone and keeps no state. SponsoredAdCardState gets the ad and its callbacks
 * together from nav::feedAdCard in setAd, and the actions go through these callbacks; one that is
 * not set is skipped. Texts are translated on each read, so a language change only raises
 * textsChanged.
 */
#include "ad_card.h"

#include "i18n.h"

#include <QPointer>

#include <algorithm>
#include <vector>

QList<FeedItem> mixAds(const QList<PostRef> &posts, const QList<FeedAd> &ads) {
  QList<FeedItem> items;
  items.reserve(posts.size() + ads.size());
  // Has to return before the slots are made: lastSlot would be -1, and std::clamp is undefined
  // when its upper bound lies below the lower one.
  if (posts.isEmpty()) {
    for (const FeedAd &ad : ads)
      items.append(ad);
    return items;
  }
  const qint64 lastSlot = posts.size() - 1;
  std::vector<QList<const FeedAd *>> bySlot(posts.size());
  // With 3 posts lastSlot is 2, so an after of 9 lands in slot 2 and one of -1 in slot 0. The
  // slots hold pointers into ads, which outlives them.
  for (const FeedAd &ad : ads)
    bySlot[std::clamp<qint64>(ad.after, 0, lastSlot)].append(&ad);
  for (qsizetype i = 0; i < posts.size(); ++i) {
    items.append(posts[i]);
    for (const FeedAd *ad : bySlot[i])
      items.append(*ad);
  }
  return items;
}

namespace ad_card {

QString sponsoredLine(const FeedAd &ad) {
  return QStringLiteral("📣 ") + i18n::t(QStringLiteral("Sponsored")) + QStringLiteral(" · ") +
         i18n::t(ad.categoryLabel);
}

QString whyText(const FeedAd &ad) {
  QStringList paragraphs{i18n::t(QStringLiteral("A business paid to show this ad on our apps."))};
  if (!ad.whyCity.isEmpty())
    paragraphs << i18n::t(QStringLiteral("It is shown to people in")) + QLatin1Char(' ') + ad.whyCity +
                      QLatin1Char('.');
  paragraphs << i18n::t(QStringLiteral(
      "Ads never use your messages, contacts or private details, and are not shown to people under 18."));
  return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace ad_card

SponsoredAdCardState::SponsoredAdCardState(QObject *parent) : QObject(parent) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &SponsoredAdCardState::textsChanged);
}

void SponsoredAdCardState::setAd(const QVariant &value) {
  const FeedAd ad = value.value<FeedAd>();
  // Equality alone is not enough: a default FeedAd equals the one an unused card holds, and
  // skipping it would leave the card without callbacks.
  if (card_.onOpen && ad == card_.ad)
    return;
  card_ = nav::feedAdCard(this, ad);
  emit adChanged();
  emit textsChanged();
}

void SponsoredAdCardState::setHidden(bool value) {
  if (value == hidden_)
    return;
  hidden_ = value;
  emit hiddenChanged();
}

namespace {
// A server path made absolute; empty while there is no path or no session to ask.
QString absolute(const AbsAddress &abs, const QString &path) {
  if (path.isEmpty() || !abs)
    return {};
  try {
    return abs(path);
  } catch (...) {
    return {};
  }
}
} // namespace

QString SponsoredAdCardState::avatarUrl() const { return absolute(card_.abs, card_.ad.avatar); }

QString SponsoredAdCardState::mediaUrl() const {
  // Only the first medium is shown. hasMedia() is tested first because first() must not be called
  // on an empty list.
  return hasMedia() && !mediaVideo() ? absolute(card_.abs, card_.ad.media.first().url) : QString();
}

QString SponsoredAdCardState::ctaLabel() const { return i18n::t(card_.ad.ctaLabel); }

// The values have to match the words in choose(). The prefixes are not Latin-1, hence fromUtf8.
QVariantList SponsoredAdCardState::menuEntries() const {
  const auto entry = [](const char *prefix, const char *label, const char *value) {
    return QVariantMap{{"label", QString::fromUtf8(prefix) + i18n::t(QString::fromUtf8(label))},
                       {"value", QString::fromUtf8(value)}};
  };
  return {entry("🙈 ", "Hide this ad", "hide"), entry("⚑ ", "Report", "report"),
          entry("❓ ", "Why am I seeing this?", "why")};
}

void SponsoredAdCardState::open() {
  if (card_.onOpen)
    card_.onOpen(this, card_.ad);
}

void SponsoredAdCardState::choose(const QString &value) {
  if (value == QLatin1String("hide"))
    hide();
  else if (value == QLatin1String("report"))
    report();
  else if (value == QLatin1String("why"))
    emit whyAsked();
}

void SponsoredAdCardState::learnMore() {
  if (card_.onLearnMore)
    card_.onLearnMore(this);
}

QCoro::Task<> SponsoredAdCardState::hide() {
  // The note shows at once; the server call that follows never changes the screen.
  setHidden(true);
  // Raised on each call, even when the card was already hidden and setHidden stayed silent.
  emit hiddenByUser();
  if (card_.onHide)
    co_await card_.onHide(card_.ad);
}

QCoro::Task<> SponsoredAdCardState::report() {
  if (card_.onReport)
    co_await card_.onReport(this, card_.ad);
}

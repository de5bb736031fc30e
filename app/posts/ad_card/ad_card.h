// Paid ads in the feed: where each ad goes among the posts (mixAds), and the sponsored
// card's logic (SponsoredAdCardState; SponsoredAdCard.qml lays it out).
//
// C++:  const QList<FeedItem> rows = mixAds(posts, ads);
//       if (const auto *ad = std::get_if<FeedAd>(&rows[i])) ...
// QML:  SponsoredAdCard { ad: model.ad; hidden: model.hidden; onHiddenByUser: ... }
//       The card's actions come from nav::feedAdCard; the card itself talks to no server.
#pragma once

#include "ad_records.h"
#include "models.h"
#include "nav_calls.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <variant>

// One row of the feed: a post or a paid ad.
using FeedItem = std::variant<PostRef, FeedAd>;

// The posts in order, each followed by the ads whose `after` names it (clamped to the
// posts there are; ads of one slot keep their list order). Without posts, the ads alone.
QList<FeedItem> mixAds(const QList<PostRef> &posts, const QList<FeedAd> &ads);

namespace ad_card {
// "📣 Sponsored · <category>", translated.
QString sponsoredLine(const FeedAd &ad);
// The paragraphs of "Why am I seeing this?", translated, one empty line apart.
QString whyText(const FeedAd &ad);
} // namespace ad_card

class SponsoredAdCardState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant ad READ ad WRITE setAd NOTIFY adChanged)
  Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
  Q_PROPERTY(QString name READ name NOTIFY adChanged)
  Q_PROPERTY(bool verified READ verified NOTIFY adChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY adChanged) // absolute; empty for none
  Q_PROPERTY(QString headline READ headline NOTIFY adChanged)
  Q_PROPERTY(QString text READ text NOTIFY adChanged)
  Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY adChanged)
  Q_PROPERTY(bool mediaVideo READ mediaVideo NOTIFY adChanged)
  Q_PROPERTY(QString mediaUrl READ mediaUrl NOTIFY adChanged) // absolute; empty for a video
  Q_PROPERTY(QString sponsoredLine READ sponsoredLine NOTIFY textsChanged)
  Q_PROPERTY(QString ctaLabel READ ctaLabel NOTIFY textsChanged)
  Q_PROPERTY(QString whyText READ whyText NOTIFY textsChanged)
  Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY textsChanged) // {label, value}

public:
  explicit SponsoredAdCardState(QObject *parent = nullptr);

  QVariant ad() const { return QVariant::fromValue(card_.ad); }
  void setAd(const QVariant &value);
  bool hidden() const { return hidden_; }
  void setHidden(bool value);

  QString name() const { return card_.ad.name; }
  bool verified() const { return card_.ad.verified; }
  QString avatarUrl() const;
  QString headline() const { return card_.ad.headline; }
  QString text() const { return card_.ad.text; }
  bool hasMedia() const { return !card_.ad.media.isEmpty(); }
  bool mediaVideo() const { return hasMedia() && card_.ad.media.first().video; }
  QString mediaUrl() const;
  QString sponsoredLine() const { return ad_card::sponsoredLine(card_.ad); }
  QString ctaLabel() const;
  QString whyText() const { return ad_card::whyText(card_.ad); }
  QVariantList menuEntries() const;

  // The picture or the button: counts the click and follows the ad's link.
  Q_INVOKABLE void open();
  // A menu entry's value: "hide", "report" or "why".
  Q_INVOKABLE void choose(const QString &value);
  // "Learn more" of the "Why am I seeing this?" dialog.
  Q_INVOKABLE void learnMore();

  // The same steps, awaitable (tests).
  QCoro::Task<> hide();
  QCoro::Task<> report();

signals:
  void adChanged();
  void hiddenChanged();
  void textsChanged();
  // The user hid the ad: the owner keeps that with the ad.
  void hiddenByUser();
  // The view shows the "Why am I seeing this?" dialog.
  void whyAsked();

private:
  SponsoredAdCard card_;
  bool hidden_ = false;
};

// Records of paid feed ads and of business accounts. Their flags are true only for
// JSON true; their lists must be lists or null.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "api.h"

struct AdMedia {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(bool video MEMBER video)
public:
  QString url;
  bool video = false;

  static AdMedia fromJson(const Json &obj);

  bool operator==(const AdMedia &) const = default;
};

struct FeedAd {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(qint64 after MEMBER after)
  Q_PROPERTY(QString owner MEMBER owner)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString avatar MEMBER avatar)
  Q_PROPERTY(QString headline MEMBER headline)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString cta MEMBER cta)
  Q_PROPERTY(QString ctaLabel MEMBER ctaLabel)
  Q_PROPERTY(QString whyCity MEMBER whyCity)
  Q_PROPERTY(QString categoryLabel MEMBER categoryLabel)
  Q_PROPERTY(bool verified MEMBER verified)
public:
  qint64 id = 0;
  qint64 after = 0; // index of the post of its page after which the ad is shown
  QString owner;
  QString name;
  QString avatar;
  QString headline;
  QString text;
  QString cta;
  QString ctaLabel;
  QString whyCity;
  QString categoryLabel;
  bool verified = false;
  QList<AdMedia> media;

  // "media" must be a list or null; another type throws ReadError.
  static FeedAd fromJson(const Json &obj);
  // v must be a list or null (an empty list); another type throws ReadError.
  static QList<FeedAd> listOf(const Json &v);

  bool operator==(const FeedAd &) const = default;
};

struct BizInfo {
  Q_GADGET
  Q_PROPERTY(QString username MEMBER username)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString categoryLabel MEMBER categoryLabel)
  Q_PROPERTY(QString about MEMBER about)
  Q_PROPERTY(QString phone MEMBER phone)
  Q_PROPERTY(QString website MEMBER website)
  Q_PROPERTY(QString city MEMBER city)
  Q_PROPERTY(QString shop MEMBER shop)
  Q_PROPERTY(bool verified MEMBER verified)
public:
  QString username;
  QString name; // never empty
  QString categoryLabel;
  QString about;
  QString phone; // without country code
  QString website;
  QString city;
  QString shop;
  bool verified = false;

  // Details only for an object whose "name" text is not empty; absent otherwise.
  static std::optional<BizInfo> maybe(const Json &v);

  bool operator==(const BizInfo &) const = default;
};

// The function records that keep screens apart from each other and from the HTTP layer:
// the ads centre and the moderation screen get functions instead of Api, a business row and
// a sponsored card get their actions. Built by nav, wired to the session's Api.
//
// C++:  const AdsCalls calls = nav::adsCalls(this);   Json page = co_await calls.get("/api/v1/ads/mine");
//       const SponsoredAdCard card = nav::feedAdCard(this, ad);   card.onOpen(this, card.ad);
//       const BizRow row = nav::bizRow(this, info);   row.onOpen(this, "tel:+919800000000");
// Screens pushed by nav receive AdsCalls / GuardCalls as the QVariant property `calls`:
//       const auto calls = property("calls").value<AdsCalls>();
#pragma once

#include "ad_records.h"
#include "api.h"
#include "models.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <vector>

using ContextAction = std::function<QCoro::Task<>(QObject *context)>;
using ErrorAction = std::function<QCoro::Task<>(QObject *context, std::exception_ptr error)>;
using AddressAction = std::function<QCoro::Task<>(QObject *context, QString address)>;
using AbsAddress = std::function<QString(const QString &path)>;

// The ads centre's wiring.
struct AdsCalls {
  std::function<QCoro::Task<Json>(QString path)> get;
  std::function<QCoro::Task<Json>(QString path, JsonBody body)> post;
  std::function<QCoro::Task<Json>(QString path, TextMap fields, UploadFiles files)> upload;
  std::function<QCoro::Task<std::vector<UploadFile>>(QObject *context)> pickMedia;
  AddressAction openExternal;
  ErrorAction showError;
  AbsAddress abs;
};

// What the moderation screen's actions read of one of its items.
struct GuardTarget {
  QString app;
  QString kind;
  qint64 targetId = 0;
  QString viewLink;
  QString editLink;
};

// The moderation screen's wiring (its `justDone` text is a property of its own).
struct GuardCalls {
  std::function<QCoro::Task<Json>(QString path)> fetchJson;
  std::function<QCoro::Task<Json>(QString path, JsonBody body)> sendJson;
  std::function<QCoro::Task<bool>(QObject *context, GuardTarget item)> onEdit;
  std::function<QCoro::Task<>(QObject *context, GuardTarget item)> onView;
  ErrorAction onError;
};

// A business's contact row on its profile.
struct BizRow {
  BizInfo info;
  AddressAction onOpen;
  std::function<QCoro::Task<>(QObject *context, QString username)> onMessage;
};

// A sponsored card in the feed, keyed "ad-" + the ad's id.
struct SponsoredAdCard {
  QString key;
  FeedAd ad;
  AbsAddress abs;
  std::function<QCoro::Task<>(QObject *context, FeedAd ad)> onOpen;
  std::function<QCoro::Task<>(FeedAd ad)> onHide;
  std::function<QCoro::Task<>(QObject *context, FeedAd ad)> onReport;
  ContextAction onLearnMore;
};

Q_DECLARE_METATYPE(AdsCalls)
Q_DECLARE_METATYPE(GuardCalls)
// The edit page receives the post it edits in place.
Q_DECLARE_METATYPE(PostRef)

namespace nav {

AdsCalls adsCalls(QObject *context);
GuardCalls guardCalls(QObject *context);
BizRow bizRow(QObject *context, BizInfo info);
SponsoredAdCard feedAdCard(QObject *context, FeedAd ad);

} // namespace nav

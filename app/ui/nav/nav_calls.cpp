/*
 * Builds the records of functions through which the ads centre, the moderation screen, business
 * rows and sponsored cards reach the server and other screens. The factories ignore their context;
 * an action that needs a screen gets it when it is called. Server calls look up the Api at that
 * moment through sharedApi, so a record keeps working when the session behind Nav is replaced.
 * Items and links that the application can show itself go to its own screens, and the rest are
 * opened outside.
 */
#include "nav_calls.h"

#include "json_read.h"
#include "pelora_service.h"
#include "nav.h"
#include "open_external.h"
#include "pickers.h"

#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace nav {
namespace {

Api *sharedApi() {
  // Throws instead of returning null, so callers can use the result directly. Ask again for each
  // call and do not keep the pointer, since the session may end in between.
  Api *api = Nav::instance()->api();
  if (!api)
    throw NetworkError("no session");
  return api;
}

QString adPath(const FeedAd &ad, const char *action) {
  // Ad 7 with "hide" gives "/api/v1/ads/7/hide".
  return QStringLiteral("/api/v1/ads/") + QString::number(ad.id) + QLatin1Char('/') + QLatin1String(action);
}

bool isPeloraPost(const GuardTarget &item) {
  return item.app == QLatin1String("pelora") && item.kind == QLatin1String("pelora_post");
}

// An item that is neither a Pelora post nor has a view link does nothing.
QCoro::Task<> guardView(QObject *context, GuardTarget item) {
  if (isPeloraPost(item))
    co_await openPost(context, item.targetId);
  else if (!item.viewLink.isEmpty())
    co_await openExternal(context, sharedApi()->abs(item.viewLink));
}

QCoro::Task<bool> editPost(QObject *context, qint64 postId) {
  QPointer<QObject> screen(context);
  PostRef post;
  // A handler may not contain co_await, so the error is stored here and reported after the try
  // block.
  std::exception_ptr failure;
  try {
    const Thread thread = co_await Nav::instance()->service()->post(postId);
    post = thread.post;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && isShown(screen))
    co_await showApiError(screen, failure);
  // Also stops quietly when the screen went away while the post was loading, as there is nothing
  // left to open the edit page over.
  if (failure || !isShown(screen))
    co_return false;
  const QVariantMap properties{{"post", QVariant::fromValue(post)}};
  const QVariant result =
      co_await openScreen(screen, QStringLiteral("EditPostScreen"), QStringLiteral("Edit post"), properties);
  // Closing the edit page with any result counts as edited; leaving it without one gives false.
  co_return result.isValid();
}

QCoro::Task<bool> guardEdit(QObject *context, GuardTarget item) {
  if (isPeloraPost(item))
    co_return co_await editPost(context, item.targetId);
  if (!item.editLink.isEmpty())
    co_await openExternal(context, sharedApi()->abs(item.editLink));
  // An edit made behind an outside link cannot be observed, so it reports false just like an item
  // with no link.
  co_return false;
}

QCoro::Task<> openBizLink(QObject *context, QString address) {
  // A telephone address is passed on as written. A path such as "/shop/7" has no scheme and
  // becomes a full address through abs.
  const bool phone = QUrl(address).scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0;
  const QString link = phone ? address : sharedApi()->abs(address);
  co_await openExternal(context, link);
}

// The ad is taken by value, so the task owns it even if the card is removed while the request
// runs.
QCoro::Task<> hideAd(FeedAd ad) {
  try {
    co_await sharedApi()->postJson(adPath(ad, "hide"));
  } catch (...) {
    // Hiding is best effort: the card is gone from the feed either way.
  }
}

// The address in the server's reply wins; a failed call or a reply without one falls back to the
// ad's cta.
QCoro::Task<QString> clickedLink(FeedAd ad) {
  try {
    const JsonBody body{{"app", "pelora"}};
    const Json reply = co_await sharedApi()->postJson(adPath(ad, "click"), body);
    const QString url = tolerant::text(reply, "url");
    if (!url.isEmpty())
      co_return url;
  } catch (...) {
    // The click is counted best effort; the ad's own link still works.
  }
  co_return ad.cta;
}

bool isWebScheme(const QString &scheme) { return scheme == QLatin1String("http") || scheme == QLatin1String("https"); }

QStringList pathSegments(const QUrl &url) {
  // "/pelora/u/asha" gives pelora, u, asha: the empty piece before the first slash is dropped so
  // that the indexes used by openInside fit. Decoding comes before the split, so an encoded slash
  // separates too.
  const QString path = url.path(QUrl::FullyDecoded);
  QStringList segments = path.split(QLatin1Char('/'));
  if (path.startsWith(QLatin1Char('/')))
    segments.removeFirst();
  return segments;
}

// Accepts the ASCII digits alone: "-5", "+5", "4 2" and digits of other scripts are refused, which
// QChar::isDigit would not do for the last.
bool isWholeNumber(const QString &text) {
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

// A link of the suite's own server that the application opens itself; true when it did.
QCoro::Task<bool> openInside(QObject *context, const QUrl &url) {
  const QString with = QUrlQuery(url).queryItemValue(QStringLiteral("with"), QUrl::FullyDecoded);
  if (url.path().startsWith(QLatin1String("/static/tavrek-app")) && !with.isEmpty()) {
    co_await messageInTavrek(context, with);
    co_return true;
  }
  const QStringList segments = pathSegments(url);
  // The size test protects the indexes below. Further segments are ignored, so "/pelora/p/42/x"
  // opens post 42.
  if (segments.size() < 3 || segments[0] != QLatin1String("pelora"))
    co_return false;
  if (segments[1] == QLatin1String("u")) {
    co_await openProfile(context, segments[2]);
    co_return true;
  }
  // A path such as "/pelora/p/new" fails the number test and falls through to false, which lets
  // the caller open it outside.
  if (segments[1] == QLatin1String("p") && isWholeNumber(segments[2])) {
    co_await openPost(context, segments[2].toLongLong());
    co_return true;
  }
  co_return false;
}

QCoro::Task<> followAd(QObject *context, FeedAd ad) {
  QPointer<QObject> screen(context);
  // The click is reported first, so it is sent even if the screen is gone by the time the answer
  // arrives.
  QString link = co_await clickedLink(ad);
  if (!isShown(screen) || link.isEmpty())
    co_return;
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid())
    co_return;
  const QString scheme = url.scheme().toLower();
  if (scheme.isEmpty() || isWebScheme(scheme)) {
    // A link without a scheme is a path on the suite's server; one with a scheme is its own when
    // it begins with the address of the server's root.
    const bool own = scheme.isEmpty() || link.startsWith(sharedApi()->abs(QStringLiteral("/")));
    bool opened = false; // no co_await inside a short-circuit condition: g++ 12 miscompiles it
    if (own)
      opened = co_await openInside(screen, url);
    if (opened)
      co_return;
    // Gives a bare path its full address before it leaves the application; without a scheme it
    // could not be opened outside.
    link = sharedApi()->abs(link);
  }
  if (isOpenableAddress(QUrl(link, QUrl::StrictMode)))
    co_await openExternal(screen, link); // other schemes open nothing, silently
}

// The ads centre also opens the payment link of a top-up in the phone's or desktop's UPI app.
QCoro::Task<> openAdsAddress(QObject *context, QString address) {
  QPointer<QObject> screen(context);
  QStringList payment;
  payment << QStringLiteral("upi");
  // The global function is called directly, because nav's openExternal takes no list of extra
  // schemes.
  const bool opened = co_await ::openExternal(address, payment);
  if (!opened && isShown(screen))
    toast(screen, QStringLiteral("Could not open the link."));
}

QCoro::Task<> reportAd(QObject *context, FeedAd ad) {
  // The path is left empty: an ad is reported by its kind, owner and id.
  const ReportTarget target{QStringLiteral("ad"), ad.owner, ad.id, QString()};
  co_await showReport(context, target);
}

} // namespace

AdsCalls adsCalls(QObject *) {
  // Named initialisers must follow the order in which AdsCalls declares its fields, so a field
  // moved there has to move here too.
  return {
      .get = [](QString path) { return sharedApi()->get(std::move(path)); },
      .post = [](QString path, JsonBody body) { return sharedApi()->postJson(std::move(path), std::move(body)); },
      .upload = [](QString path, TextMap fields,
                   UploadFiles files) { return sharedApi()->upload(std::move(path), std::move(fields), std::move(files)); },
      .pickMedia = [](QObject *context) { return pickers::pickMedia(context, {.multiple = true, .videos = true}); },
      .openExternal = &openAdsAddress,
      .showError = &showApiError,
      .abs = [](const QString &path) { return sharedApi()->abs(path); },
  };
}

GuardCalls guardCalls(QObject *) {
  return {
      .fetchJson = [](QString path) { return sharedApi()->get(std::move(path)); },
      .sendJson = [](QString path, JsonBody body) { return sharedApi()->postJson(std::move(path), std::move(body)); },
      .onEdit = &guardEdit,
      .onView = &guardView,
      .onError = &showApiError,
  };
}

BizRow bizRow(QObject *, BizInfo info) { return {std::move(info), &openBizLink, &messageInTavrek}; }

// The key depends on the id alone, so two cards for one ad share it.
SponsoredAdCard feedAdCard(QObject *, FeedAd ad) {
  return {
      .key = QStringLiteral("ad-") + QString::number(ad.id),
      .ad = ad,
      .abs = [](const QString &path) { return sharedApi()->abs(path); },
      .onOpen = &followAd,
      .onHide = &hideAd,
      .onReport = &reportAd,
      .onLearnMore = [](QObject *context) { return openExternal(context, sharedApi()->abs("/help/veluna-ads")); },
  };
}

} // namespace nav

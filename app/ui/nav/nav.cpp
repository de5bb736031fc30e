/*
 * Lets screens show messages, ask yes/no questions and open pages without knowing the QML host
 * that draws them. The free functions check that the calling screen is still shown, then emit a
 * signal on the one Nav object. A question or a push takes a numbered request from Nav and waits
 * on its future; the host replies with that number through answer or pageShown, and the waiting
 * coroutine resumes. A page that closes itself goes through closePage, which finds its request and
 * passes the result on. The session must be set with setShared before a helper can reach the Api.
 */
#include "nav.h"

#include "api.h"
#include "pelora_service.h"
#include "i18n.h"
#include "nav_calls.h"
#include "session.h"
#include "open_external.h"
#include "pickers.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJSEngine>
#include <QMetaMethod>
#include <QQuickItem>

#include <QCoro/QCoroQml>
#include <QCoro/QCoroFuture>

namespace nav {
namespace {

const QString noConnection = QStringLiteral("Could not reach the server. Check your internet connection.");
// Type name -> file, as the module's qmldir lists them ("FeedScreen 1.0 posts/feed/FeedScreen.qml").
QHash<QString, QString> moduleTypes() {
  QHash<QString, QString> types;
  QFile qmldir(QStringLiteral(":/Pelora/qmldir"));
  // Without a readable qmldir the table stays empty, and since screenUrl keeps it for the run, no
  // type name is found from then on.
  if (!qmldir.open(QIODevice::ReadOnly))
    return types;
  while (!qmldir.atEnd()) {
    const QStringList words = QString::fromUtf8(qmldir.readLine()).simplified().split(u' ');
    // Counting from the end lets a leading keyword pass: "singleton Foo 1.0 Foo.qml" has four
    // words and still gives "Foo". Shorter lines such as "module X" are skipped, and a type listed
    // twice keeps its later file.
    if (words.size() >= 3 && words.last().endsWith(QLatin1String(".qml")))
      types.insert(words.at(words.size() - 3), words.last());
  }
  return types;
}

// Built at the first use, so the setter works whatever the start order; until it runs, the
// function held here is empty and callers test for that.
SuiteAppOpener &suiteAppOpener() {
  static SuiteAppOpener opener;
  return opener;
}

RulesCheck &rulesCheck() {
  static RulesCheck check;
  return check;
}

ReportSheet &reportSheet() {
  static ReportSheet sheet;
  return sheet;
}

// An exception_ptr cannot be inspected directly, so it is thrown again to learn its type. The
// pointer must hold an exception, as rethrowing a null one is undefined.
std::optional<ApiException> apiException(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException &e) {
    return e;
  } catch (...) {
    return std::nullopt;
  }
}

} // namespace

// The nearest item at or above the context decides alone, even if a higher one is in a window. A
// live object with no item above it counts as shown.
bool isShown(QObject *context) {
  for (QObject *object = context; object; object = object->parent())
    if (auto *item = qobject_cast<QQuickItem *>(object))
      return item->window() != nullptr;
  return context != nullptr;
}

QCoro::Task<> showApiError(QObject *context, std::exception_ptr error) {
  // The screen can be destroyed during an await below; the pointer then turns null and isShown
  // answers false.
  QPointer<QObject> screen(context);
  const std::optional<ApiException> failure = apiException(error);
  // Ends here even when no session is set, so a 401 never reaches the message at the bottom.
  if (failure && failure->status == 401) {
    if (Session *session = Nav::instance()->session())
      co_await session->expired(); // the gate shows the login screen
    co_return;
  }
  // The two functions of the check belong together: once applies says yes, ensure is called
  // without a test of its own.
  if (rulesCheck().applies && rulesCheck().applies(error)) {
    // Accepting the rules does not repeat the failed call; the user is asked to try again.
    const bool goOn = co_await rulesCheck().ensure(Nav::instance()->api(), screen);
    if (goOn && isShown(screen))
      toast(screen, QStringLiteral("Thank you. Please try again."));
    co_return;
  }
  if (isShown(screen))
    toast(screen, failure ? failure->message : noConnection);
}

void toast(QObject *context, const QString &english) { snack(context, i18n::t(english)); }

void snack(QObject *context, const QString &text) {
  if (isShown(context) && !text.isEmpty())
    emit Nav::instance()->toastRequested(text);
}

void snackAction(QObject *context, const QString &text, const QString &action, std::chrono::milliseconds shown,
                 std::function<void()> onAction) {
  if (!isShown(context) || text.isEmpty())
    return;
  Nav *hub = Nav::instance();
  // The action is stored while the arguments are evaluated, before the signal goes out, so a host
  // that answers at once already finds it.
  emit hub->snackActionRequested(hub->addSnackAction(std::move(onAction)), text, action, int(shown.count()));
}

QCoro::Task<bool> confirm(QObject *context, QString message, QString action, bool danger) {
  Nav *hub = Nav::instance();
  // With no host the request would never be answered and the caller would wait for ever.
  if (!isShown(context) || !hub->hasHost())
    co_return false;
  const Nav::Request request = hub->newRequest();
  emit hub->confirmRequested(request.id, i18n::t(message), i18n::t(action), danger);
  const QVariant answer = co_await request.result;
  // Only a real bool counts as consent: an invalid answer, the number 1 or the text "true" all
  // give false.
  co_return answer.metaType() == QMetaType::fromType<bool>() && answer.toBool();
}

QCoro::Task<QVariant> push(QObject *context, QUrl page, QVariantMap properties, bool replace) {
  Nav *hub = Nav::instance();
  if (!isShown(context) || !hub->hasHost())
    co_return QVariant();
  const Nav::Request request = hub->newRequest();
  emit hub->pushRequested(request.id, page, properties, replace);
  co_return co_await request.result;
}

void close(QObject *page, const QVariant &result) { Nav::instance()->closePage(page, result); }

QCoro::Task<QVariant> openScreen(QObject *context, QString screen, QString title, QVariantMap properties,
                                 bool replace) {
  // A name missing from the module leads to the placeholder page, which gets the wanted name, the
  // title and the original properties nested under "properties".
  const QUrl file = screenUrl(screen);
  const bool exists = !file.isEmpty();
  const QUrl page = exists ? file : screenUrl(QStringLiteral("PlaceholderPage"));
  const QVariantMap placeholder{{"screen", screen}, {"title", title}, {"properties", properties}};
  co_return co_await push(context, page, exists ? properties : placeholder, replace);
}

QCoro::Task<bool> openPost(QObject *context, qint64 postId) {
  const QVariantMap properties{{"postId", postId}};
  const QVariant result = co_await openScreen(context, QStringLiteral("PostScreen"), QStringLiteral("Post"), properties);
  // The type is tested first, so a page closed without a result, or with something other than
  // text, reads as not deleted.
  co_return result.metaType() == QMetaType::fromType<QString>() && result.toString() == QLatin1String("deleted");
}

QCoro::Task<QVariant> openProfile(QObject *context, QString username) {
  // The plain page shows the user name as it is.
  return openScreen(context, QStringLiteral("ProfileScreen"), QString(), {{"username", username}, {"embedded", false}});
}

QCoro::Task<QVariant> openGroup(QObject *context, qint64 groupId) {
  // No coroutine of its own: the arguments are taken by value by openScreen, so its task owns them
  // after this function returns.
  return openScreen(context, QStringLiteral("GroupScreen"), QStringLiteral("Groups"), {{"groupId", groupId}});
}

QCoro::Task<QVariant> openAds(QObject *context, QString boost) {
  // The record travels to QML as an opaque QVariant, which needs its metatype declared in
  // nav_calls.h.
  const QVariantMap properties{{"calls", QVariant::fromValue(adsCalls(context))}, {"boost", boost}};
  return openScreen(context, QStringLiteral("AdsScreen"), QStringLiteral("Ads Manager"), properties);
}

QCoro::Task<QVariant> openGuard(QObject *context, QString justDone, bool replace) {
  const QVariantMap properties{{"calls", QVariant::fromValue(guardCalls(context))}, {"justDone", justDone}};
  return openScreen(context, QStringLiteral("GuardScreen"), QStringLiteral("My posts under review"),
                    properties, replace);
}

QCoro::Task<> openExternal(QObject *context, QString address) {
  QPointer<QObject> screen(context);
  // The leading :: picks the global function; without it this would look up nav's own
  // openExternal. An exception from it passes on to the caller.
  const bool opened = co_await ::openExternal(address);
  if (!opened && isShown(screen))
    toast(screen, QStringLiteral("Could not open the link."));
}

QCoro::Task<> messageInTavrek(QObject *context, QString username) {
  QPointer<QObject> screen(context);
  // Three outcomes end in the same message: no opener plugged in, an opener that answers false,
  // and one that throws.
  bool opened = false;
  try {
    const QVariantMap params{{"with", username}};
    if (suiteAppOpener())
      opened = co_await suiteAppOpener()(QStringLiteral("tavrek"), QStringLiteral("chat"), params);
  } catch (...) {
    opened = false;
  }
  if (!opened && isShown(screen))
    toast(screen, QStringLiteral("Could not open it."));
}

QUrl screenUrl(const QString &screen) {
  // The qmldir is parsed at the first call and kept, so later lookups cost one hash search.
  static const QHash<QString, QString> types = moduleTypes();
  const QString file = types.value(screen);
  return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/Pelora/") + file);
}

void setRulesCheck(RulesCheck check) { rulesCheck() = std::move(check); }

void setSuiteAppOpener(SuiteAppOpener opener) { suiteAppOpener() = std::move(opener); }
void setReportSheet(ReportSheet sheet) { reportSheet() = std::move(sheet); }

QCoro::Task<> showReport(QObject *context, ReportTarget target) {
  // Until a sheet is plugged in, or when the context is gone, the report is dropped without a
  // message.
  if (reportSheet() && isShown(context))
    co_await reportSheet()(context, std::move(target));
}

} // namespace nav

Nav::Nav(QObject *parent) : QObject(parent) {
  // QML needs this registration before it can call then() on the tasks returned by the invokable
  // methods.
  QCoro::Qml::registerTypes();
  pickers::setSnackShower(&nav::snack); // a failed pick shows in the one snack bar
}

Nav *Nav::instance() {
  // The application object owns the hub, so the first call should come after that object exists;
  // otherwise the hub has no parent.
  static Nav *hub = new Nav(QCoreApplication::instance());
  return hub;
}

Nav *Nav::create(QQmlEngine *, QJSEngine *) {
  // Without this the QML engine could take the hub as its own and delete an object that C++ still
  // uses.
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void Nav::setShared(Session *session, PeloraService *service) {
  session_ = session;
  service_ = service;
}

Session *Nav::session() const { return session_; }
PeloraService *Nav::service() const { return service_; }

// Null before setShared and also once the session is destroyed, because session_ is a QPointer.
Api *Nav::api() const { return session_ ? session_->api() : nullptr; }

QCoro::QmlTask Nav::confirm(QObject *context, const QString &message, const QString &action, bool danger) {
  return nav::confirm(context, message, action, danger);
}

QCoro::QmlTask Nav::push(QObject *context, const QUrl &page, const QVariantMap &properties, bool replace) {
  return nav::push(context, page, properties, replace);
}

QCoro::QmlTask Nav::openPost(QObject *context, qint64 postId) { return nav::openPost(context, postId); }
QCoro::QmlTask Nav::openProfile(QObject *context, const QString &username) {
  return nav::openProfile(context, username);
}
QCoro::QmlTask Nav::openGroup(QObject *context, qint64 groupId) { return nav::openGroup(context, groupId); }
QCoro::QmlTask Nav::openAds(QObject *context, const QString &boost) { return nav::openAds(context, boost); }
QCoro::QmlTask Nav::openGuard(QObject *context, const QString &justDone, bool replace) {
  return nav::openGuard(context, justDone, replace);
}
void Nav::messageInTavrek(QObject *context, const QString &username) { nav::messageInTavrek(context, username); }

// A listener to pushRequested stands for the whole host, so a host has to connect the dialog
// signals as well.
bool Nav::hasHost() const { return isSignalConnected(QMetaMethod::fromSignal(&Nav::pushRequested)); }

Nav::Request Nav::newRequest() {
  auto promise = std::make_shared<QPromise<QVariant>>();
  promise->start();
  // Numbers start at 1 and are shared with the snack actions, so one number never means both a
  // request and an action.
  open_[++lastRequest_] = promise;
  return {lastRequest_, promise->future()};
}

void Nav::answer(int request, const QVariant &result) {
  const auto open = open_.find(request);
  if (open == open_.end())
    return; // unknown or already answered: the first answer counts
  // The entry goes before the promise is finished, so code resumed by the result already sees the
  // request as closed. This copy keeps the promise alive after the erase.
  const std::shared_ptr<QPromise<QVariant>> promise = open->second;
  open_.erase(open);
  promise->addResult(result);
  promise->finish();
}

int Nav::addSnackAction(std::function<void()> onAction) {
  snackActions_.clear(); // one snack bar: a newer one replaces the action of the last
  snackActions_[++lastRequest_] = std::move(onAction);
  return lastRequest_;
}

void Nav::snackActionTaken(int request) {
  const auto found = snackActions_.find(request);
  if (found == snackActions_.end())
    return;
  // Moved out and erased before it runs: the action may show another snack bar, which clears the
  // map and would destroy a function still running in it.
  const std::function<void()> onAction = std::move(found->second);
  snackActions_.erase(found);
  if (onAction)
    onAction();
}

void Nav::pageShown(int request, QObject *page) {
  // A page that could not be made ends its request with no result. For a request already closed,
  // answer does nothing and the page is not recorded.
  if (!page || !open_.contains(request)) {
    answer(request, QVariant());
    return;
  }
  pages_[page] = request;
  // Covers pages that go away without closePage, such as by a back step: the caller gets an
  // invalid result. After closePage the request is already answered, so this changes nothing.
  connect(page, &QObject::destroyed, this, [this, page, request] {
    // A later object may get the same address, so the old entry must not stay behind.
    pages_.erase(page);
    answer(request, QVariant());
  });
}

void Nav::closePage(QObject *page, const QVariant &result) {
  // The page itself, or the page that the given object sits in.
  for (QObject *object = page; object; object = object->parent()) {
    const auto pushed = pages_.find(object);
    if (pushed == pages_.end())
      continue;
    // The result comes before the close signal: a host that destroys the page at once would
    // otherwise answer with an invalid value first, and erase the entry being read here.
    answer(pushed->second, result);
    emit closeRequested(object);
    return;
  }
}

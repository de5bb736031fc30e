// Navigation and feedback for every screen: the error presenter, snack bars, the yes/no
// dialog, the page stack and the openers of other screens.
//
// A "context" is the calling screen: its QML item, or any QObject below one (a screen state
// declared in the screen's QML). Nothing is shown for a context that is gone.
//
// C++ (screen states):
//   try { ... } catch (...) { co_await nav::showApiError(this, std::current_exception()); }
//   nav::toast(this, "Saved.");                       // English; translated when shown
//   if (co_await nav::confirm(this, "Delete this post?", "Delete", true)) ...
//   const bool deleted = co_await nav::openPost(this, 42);
//   const QVariant result = co_await nav::push(this, nav::screenUrl("X"), {{"a", 1}});
//   nav::close(pageItem, result);                     // closes a pushed page with its result
// QML (views):
//   Nav.toast(screen, "Saved.")
//   Nav.confirm(screen, "Sign out?", "Sign out").then(ok => { if (ok) ... })
//   Nav.confirm(screen, "Delete this post?", "Delete", true).then(...)   // red action
//   Nav.openProfile(screen, "asha")                   // each opener returns a task: .then(result => ...)
//   Nav.close(page, "deleted")                        // a pushed page closes itself with a result
//
// The root's NavHost (NavHost.qml) shows what these ask for: one snack bar, the dialogs and
// the page stack. Without a host (tests of states alone) a toast shows nothing, confirm
// answers false and a push gives no result at once.
#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>

class Api;
class PeloraService;
class Session;
class QJSEngine;
class QQmlEngine;

namespace nav {

// The context still lives and, when it is or sits in an item, that item is in a window.
bool isShown(QObject *context);

// Reports a failed call: a 401 ends the session, a rules error asks for the rules, other
// failures show their message (server) or the no-connection text (anything else).
QCoro::Task<> showApiError(QObject *context, std::exception_ptr error);

// A snack bar with the translated English text while the context is shown.
void toast(QObject *context, const QString &english);
// The same for a text that is already translated (composed messages).
void snack(QObject *context, const QString &text);

// A snack bar with an action button, shown for `shown` while the context is shown; `onAction`
// runs when the button is pressed. Both texts are already translated.
void snackAction(QObject *context, const QString &text, const QString &action, std::chrono::milliseconds shown,
                 std::function<void()> onAction);

// The yes/no dialog: true only when the action button was pressed.
QCoro::Task<bool> confirm(QObject *context, QString message, QString action, bool danger = false);

// Pushes the page made from `page` with `properties` over the current one, or in its place
// when `replace`; gives the page's result when it closes (an invalid QVariant for none).
QCoro::Task<QVariant> push(QObject *context, QUrl page, QVariantMap properties = {}, bool replace = false);
// Closes a pushed page (and any above it) with a result.
void close(QObject *page, const QVariant &result = {});

// The page file of the QML type `screen` of the module ("qrc:/Pelora/posts/feed/FeedScreen.qml"
// for "FeedScreen"); empty when the module has no such type.
QUrl screenUrl(const QString &screen);

// The screen named `screen` (a QML type of the module) with `properties`; until that
// screen exists, a plain page titled `title` (English, translated when shown; when empty, the
// "username" property as it is) that holds the properties.
QCoro::Task<QVariant> openScreen(QObject *context, QString screen, QString title, QVariantMap properties,
                                 bool replace = false);

// PostScreen {postId}: true when the page closed with "deleted".
QCoro::Task<bool> openPost(QObject *context, qint64 postId);
// ProfileScreen {username, embedded: false}.
QCoro::Task<QVariant> openProfile(QObject *context, QString username);
// GroupScreen {groupId}.
QCoro::Task<QVariant> openGroup(QObject *context, qint64 groupId);
// AdsScreen {calls: AdsCalls, boost}.
QCoro::Task<QVariant> openAds(QObject *context, QString boost = {});
// GuardScreen {calls: GuardCalls, justDone}, pushed or in place of the current page.
QCoro::Task<QVariant> openGuard(QObject *context, QString justDone = {}, bool replace = false);

// Opens an address outside the application; "Could not open the link." when the launcher
// fails. Throws AddressError for a text that is not an address.
QCoro::Task<> openExternal(QObject *context, QString address);

// A conversation with that user in the suite's chat app; "Could not open it." when it fails.
QCoro::Task<> messageInTavrek(QObject *context, QString username);

// How a suite app is opened with an action and its parameters: false when the catalogue has no
// such app or it did not open. The suite layer plugs its opener in; until then nothing opens.
using SuiteAppOpener = std::function<QCoro::Task<bool>(QString app, QString action, QVariantMap params)>;
void setSuiteAppOpener(SuiteAppOpener opener);

// What the report sheet is asked to report: kind, the owner's user name, the item's id and
// its public path (or empty).
struct ReportTarget {
  QString kind;
  QString owner;
  qint64 targetId = 0;
  QString src;
};
// The report sheet for a target; the root plugs the legal layer's sheet in.
using ReportSheet = std::function<QCoro::Task<>(QObject *context, ReportTarget target)>;
void setReportSheet(ReportSheet sheet);
QCoro::Task<> showReport(QObject *context, ReportTarget target);

// The rules check of the error presenter, handed in at start by the root: whether an error
// says the rules wait to be accepted, and the flow that asks for them (true when accepted).
struct RulesCheck {
  std::function<bool(const std::exception_ptr &error)> applies;
  std::function<QCoro::Task<bool>(Api *api, QObject *context)> ensure;
};
void setRulesCheck(RulesCheck check);

} // namespace nav

// The hub between the helpers and the root's NavHost, and the helpers' face for QML (`Nav`).
class Nav : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  static Nav *instance();
  static Nav *create(QQmlEngine *, QJSEngine *);

  // The run's shared objects, set by the root (and by tests) before any screen is shown.
  void setShared(Session *session, PeloraService *service);
  Session *session() const;
  PeloraService *service() const;
  Api *api() const;

  // For QML; context is the calling screen's item.
  Q_INVOKABLE void toast(QObject *context, const QString &english) { nav::toast(context, english); }
  Q_INVOKABLE void snack(QObject *context, const QString &text) { nav::snack(context, text); }
  Q_INVOKABLE QCoro::QmlTask confirm(QObject *context, const QString &message, const QString &action,
                                     bool danger = false);
  Q_INVOKABLE QCoro::QmlTask push(QObject *context, const QUrl &page, const QVariantMap &properties = {},
                                  bool replace = false);
  Q_INVOKABLE void close(QObject *page, const QVariant &result = {}) { nav::close(page, result); }
  Q_INVOKABLE QCoro::QmlTask openPost(QObject *context, qint64 postId);
  Q_INVOKABLE QCoro::QmlTask openProfile(QObject *context, const QString &username);
  Q_INVOKABLE QCoro::QmlTask openGroup(QObject *context, qint64 groupId);
  Q_INVOKABLE QCoro::QmlTask openAds(QObject *context, const QString &boost = {});
  Q_INVOKABLE QCoro::QmlTask openGuard(QObject *context, const QString &justDone = {}, bool replace = false);
  Q_INVOKABLE void messageInTavrek(QObject *context, const QString &username);

  // The host's side: the answer of a dialog, and a page made for a push.
  Q_INVOKABLE void answer(int request, const QVariant &result);
  Q_INVOKABLE void snackActionTaken(int request);
  int addSnackAction(std::function<void()> onAction);
  Q_INVOKABLE void pageShown(int request, QObject *page);

  // The helpers' side: a request waits for the host's answer in `result`.
  struct Request {
    int id;
    QFuture<QVariant> result;
  };
  bool hasHost() const;
  Request newRequest();
  void closePage(QObject *page, const QVariant &result);

signals:
  void toastRequested(const QString &text);
  void snackActionRequested(int request, const QString &text, const QString &action, int ms);
  void confirmRequested(int request, const QString &message, const QString &action, bool danger);
  void pushRequested(int request, const QUrl &page, const QVariantMap &properties, bool replace);
  void closeRequested(QObject *page);

private:
  explicit Nav(QObject *parent = nullptr);

  QPointer<Session> session_;
  QPointer<PeloraService> service_;
  int lastRequest_ = 0;
  std::map<int, std::shared_ptr<QPromise<QVariant>>> open_; // requests not answered yet
  std::map<QObject *, int> pages_;                  // pushed pages and their requests
  std::map<int, std::function<void()>> snackActions_; // the shown snack bar's action
};

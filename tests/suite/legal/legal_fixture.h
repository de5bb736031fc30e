// The legal views' tests: a window with a calling screen, the test server behind an Api, and
// helpers to find, read and press what the views show.
#pragma once

#include "api.h"
#include "closed_port.h"
#include "i18n.h"
#include "zoru_legal_route.h"
#include "nav.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "test_server.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace legal_test {

inline QList<QQuickItem *> allItems(QQuickItem *root) {
  QList<QQuickItem *> items{root};
  for (QQuickItem *child : root->childItems())
    items += allItems(child);
  return items;
}

// Keeps what a task gives once it finishes.
template <class T> QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T> *out) { *out = co_await std::move(task); }
inline QCoro::Task<> keep(QCoro::Task<> task, bool *done) {
  co_await std::move(task);
  *done = true;
}

// Rows of a send that fails: the language, the server's status (0: no server at all) and
// message, and the error line then shown.
inline void sendFailureRows() {
  QTest::addColumn<QString>("lang");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("server message") << "en" << 409 << "Not now, please." << "Not now, please.";
  QTest::newRow("server message translated") << "hi" << 401 << "Please sign in again." << "कृपया फिर से साइन इन करें।";
  QTest::newRow("no connection") << "en" << 0 << "" << "Something went wrong — try again.";
  QTest::newRow("no connection translated") << "hi" << 0 << "" << "कुछ गलत हो गया — फिर से कोशिश करें।";
}

// Rows of a status that cannot be read: the reply's status (0: no server at all) and body.
inline void unreadableStatusRows() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("server error") << 500 << QByteArray(R"({"error":"down"})");
  QTest::newRow("signed out") << 401 << QByteArray(R"({"error":"Please sign in again."})");
  QTest::newRow("not json") << 200 << QByteArray("<html>maintenance</html>");
  QTest::newRow("no connection") << 0 << QByteArray();
}

class Fixture {
public:
  std::unique_ptr<TestServer> server;
  std::unique_ptr<Api> api;
  std::unique_ptr<QQuickView> view;
  QPointer<QQuickItem> screen; // the calling screen

  static void initTestCase(QTemporaryDir &dir) {
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    i18n::initI18n(qEnvironmentVariable("PELORA_DATA_DIR") + "/bundle");
  }

  void init(int width = 800, int height = 900) {
    failOnAnyWarning();
    i18n::setLang("en");
    server = std::make_unique<TestServer>();
    api = std::make_unique<Api>(server->base());
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath("qrc:/");
    view->rootContext()->setContextProperty("session", QVariant::fromValue<QObject *>(nullptr)); // signed out
    view->resize(width, height);
    // The root's page stack and snack bar, with the calling screen as its first page.
    QQuickItem *host = loadQmlItem(view.get(), "NavHost { anchors.fill: parent; home: Item { objectName: \"home\" } }");
    QVERIFY(host);
    screen = host->property("home").value<QQuickItem *>();
    view->show();
    view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
  }

  void cleanup() {
    view.reset();
    api.reset();
    server.reset();
  }

  // Makes the status reply as an unreadableStatusRows row says.
  void replyStatus(int status, const QByteArray &body) {
    if (status == 0)
      api = std::make_unique<Api>(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    else
      server->reply("GET", "/legal/api/status", CannedReply::raw(body, status));
  }

  // Makes POSTs to `path` fail as a sendFailureRows row says.
  void failSends(const QByteArray &path, int status, const QString &message) {
    if (status == 0)
      server.reset(); // the connection is gone
    else
      server->replyJson("POST", path, {{"error", message.toStdString()}}, status);
  }

  QQuickItem *item(const QString &name) const {
    for (QQuickItem *i : allItems(view->contentItem()))
      if (i->objectName() == name)
        return i;
    return nullptr;
  }

  // A visible text item showing exactly `text`.
  QQuickItem *textItem(const QString &text) const {
    for (QQuickItem *i : allItems(view->contentItem()))
      if (QByteArray(i->metaObject()->className()).startsWith("QQuickText") && i->isVisible() &&
          i->property("text").toString() == text)
        return i;
    return nullptr;
  }

  // The screen states held by the items of the window.
  template <class T> QList<T *> states() const {
    QList<T *> found;
    for (QQuickItem *i : allItems(view->contentItem()))
      found += i->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    return found;
  }
  template <class T> T *state() const {
    const QList<T *> all = states<T>();
    return all.isEmpty() ? nullptr : all.last();
  }

  void click(QQuickItem *target) const {
    QVERIFY(target);
    QVERIFY(target->isVisible());
    const QPoint at = target->mapToScene(target->boundingRect().center()).toPoint();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
  }

  // The page stack has finished moving pages in or out.
  bool stackSettled() const {
    QQuickItem *stack = item("navStack");
    return stack && !stack->property("busy").toBool();
  }

  bool enabled(const QString &name) const {
    QQuickItem *i = item(name);
    return i && i->isEnabled();
  }
  QString text(const QString &name) const {
    QQuickItem *i = item(name);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
};

} // namespace legal_test

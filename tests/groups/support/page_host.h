// The group screens' tests that run inside the root's page host: the page on top, the yes/no
// dialog's answer, and the signed-in viewer.
#pragma once

#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <QCoro/QCoroTask>

// The page host's stack, and the page on top of it.
inline QQuickItem *navStack(QQuickView *view) { return view->rootObject()->findChild<QQuickItem *>("navStack"); }
inline QQuickItem *topPage(QQuickView *view) {
  QQuickItem *stack = navStack(view);
  return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}
// The top page is `name` and has finished arriving.
inline bool showingPage(QQuickView *view, const char *name) {
  QQuickItem *top = topPage(view);
  return top && top->objectName() == QLatin1String(name) && !navStack(view)->property("busy").toBool();
}

// Answers the yes/no dialog, once it shows `message`, and waits until it has gone.
inline void answerConfirm(QQuickItem *root, bool yes, const QString &message) {
  QQuickItem *button = nullptr;
  QTRY_VERIFY((button = shownItem(root, yes ? "confirmAction" : "confirmCancel")));
  QCOMPARE(shownItem(root, "confirmMessage")->property("text").toString(), message);
  QVERIFY(clickItem(button));
  QTRY_VERIFY(!shownItem(root, "confirmCancel"));
}

// Signs `user` in through the test server's sign-in route.
inline void signIn(ScreenFixture &fixture, const std::string &user) {
  fixture.server->replyJson("POST", "/api/v1/auth/login", {{"token", "t1"}, {"user", {{"username", user}}}});
  QCoro::waitFor(fixture.session->init());
  QVERIFY(QCoro::waitFor(fixture.session->login(QString::fromStdString(user), "pw")).ok);
}

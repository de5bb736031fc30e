// Screen tests: the run's shared objects over a test server and a view that offers them to QML,
// made and torn down in one place so every screen test sets them up in the same order.
#pragma once

#include "api.h"
#include "pelora_service.h"
#include "channels.h"
#include "i18n.h"
#include "nav.h"
#include "pelora_app.h"
#include "credential_store.h"
#include "pelora_state.h"
#include "session.h"
#include "theme.h"

#include "qml_warnings.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What every screen test run does first: settings in `dir`, the Material style, the shipped texts.
inline void prepareScreenRun(const QTemporaryDir &dir) {
  qputenv("PELORA_SETTINGS_FILE", dir.filePath(QStringLiteral("settings.ini")).toUtf8());
  QQuickStyle::setStyle(QStringLiteral("Material"));
  i18n::initI18n(qEnvironmentVariable("PELORA_DATA_DIR") + QStringLiteral("/bundle"));
}

// What every by-eye tool does first: the Material style, the icon font, and the dark theme
// unless "light" is among the arguments.
inline void prepareGalleryRun() {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  useColourEmoji(); // as the program does, so emoji look as they will
  HudTheme::instance()->setDark(!QCoreApplication::arguments().contains(QStringLiteral("light")));
}

// By-eye tools: a page host in the theme's colours over the whole of `view`, with the page
// background as its first page; that first page, to push screens on, or null.
inline QQuickItem *galleryHome(QQuickView *view) {
  view->setColor(HudTheme::instance()->pageBackground());
  QQmlComponent frame(view->engine());
  frame.setData("import QtQuick\nimport QtQuick.Controls.Material\nimport Pelora\n"
                "Item { anchors.fill: parent; Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                "  NavHost { anchors.fill: parent; home: HudBackground {} } }",
                QUrl(QStringLiteral("qrc:/gallery/Frame.qml")));
  auto *root = qobject_cast<QQuickItem *>(frame.create());
  if (!root) {
    qWarning().noquote() << frame.errorString();
    return nullptr;
  }
  root->setParentItem(view->contentItem());
  return root->childItems().first()->property("home").value<QQuickItem *>();
}

// Writes the root's page host, with a plain first page named "home", to the file `path`.
inline bool writeNavHost(const QString &path) {
  QFile host(path);
  return host.open(QIODevice::WriteOnly) &&
         host.write("import QtQuick\nimport Pelora\nNavHost { home: Item { objectName: \"home\" } }\n") > 0;
}

// The URL launcher channel as the application sees it (install with setChannelSend(&recordLaunch)):
// records each address it is asked to open and answers whether it opened, as `launches` says.
inline QStringList launched;
inline bool launches = true;
inline void recordLaunch(const char *, const char *message, PeloraReplyCallback onReply, void *user) {
  launched << QString::fromStdString(nlohmann::json::parse(message)["args"].value("url", std::string()));
  onReply(launches ? R"({"result": true})" : R"({"result": false})", user);
}

struct ScreenFixture {
  std::unique_ptr<TestServer> server; // absent after start(base)
  std::unique_ptr<Api> api;
  std::unique_ptr<Session> session;
  std::unique_ptr<PeloraService> service;
  std::unique_ptr<PeloraState> pelora;
  std::unique_ptr<QQuickView> view;
  QStringList toasts; // what was toasted since the last start

  ScreenFixture() = default;
  ScreenFixture(const ScreenFixture &) = delete;
  ScreenFixture &operator=(const ScreenFixture &) = delete;
  ~ScreenFixture() { clear(); }

  // A test's start: any warning fails it, texts are in English, and the test server and the
  // shared objects over it are new.
  void reset() {
    failOnAnyWarning();
    i18n::setLang(QStringLiteral("en"));
    clear();
    server = std::make_unique<TestServer>();
    start(server->base());
  }

  // Fresh shared objects over the server at `base`.
  void start(const QString &base) {
    api = std::make_unique<Api>(base);
    session = std::make_unique<Session>(api.get(), std::make_unique<MemoryCredentialStore>());
    service = std::make_unique<PeloraService>(api.get());
    pelora = std::make_unique<PeloraState>(service.get());
    Nav::instance()->setShared(session.get(), service.get());
    toasts.clear();
    QObject::disconnect(toastLink); // a second start must not record every toast twice
    toastLink = QObject::connect(Nav::instance(), &Nav::toastRequested, [this](const QString &text) { toasts << text; });
  }

  // Everything goes, the view first: its items still hold the shared objects.
  void clear() {
    view.reset();
    QObject::disconnect(toastLink);
    Nav::instance()->setShared(nullptr, nullptr);
    pelora.reset();
    service.reset();
    session.reset();
    api.reset();
    server.reset();
  }

  // A new view, shown, with the shared objects offered to QML and nothing in it yet (parts go in
  // with loadQmlItem); null when the window is not shown.
  QQuickView *openView(int width, int height) {
    newView(width, height)->show();
    return exposed();
  }

  // A new view showing `source` (such as "qrc:/Pelora/posts/feed/FeedScreen.qml"); null when the
  // screen does not load or the window is not shown.
  QQuickView *loadScreen(const QUrl &source, int width, int height) {
    newView(width, height)->setSource(source);
    if (view->status() != QQuickView::Ready)
      return nullptr;
    view->show();
    return exposed();
  }

  QList<RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : server->requestsTo(path))
      if (request.method == method)
        found << request;
    return found;
  }

private:
  QQuickView *newView(int width, int height) {
    view = std::make_unique<QQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    PeloraApp::prepareEngine(view->engine(), session.get(), pelora.get());
    view->resize(width, height);
    return view.get();
  }

  QQuickView *exposed() { return QTest::qWaitForWindowExposed(view.get()) ? view.get() : nullptr; }

  QMetaObject::Connection toastLink;
};

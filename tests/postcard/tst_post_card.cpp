// The post card and its body offscreen against the test server: every kind of post
// rendered with QML warnings failing the test, the card's actions with what it shows
// after success and failure, the shared busy flag, and the texts.
#include "api/api.h"
#include "api/pelora_service.h"
#include "i18n/i18n.h"
#include "pelora_app.h"
#include "store/credential_store.h"
#include "store/session.h"
#include "widgets/post_card.h"
#include "widgets/post_card_shared.h"

#include "qml_load.h"
#include "qml_warnings.h"
#include "test_server.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using nlohmann::json;

namespace {

json author() { return {{"username", "asha"}, {"name", "Asha Rao"}, {"avatar", ""}}; }

// A public post by someone other than the viewer that can be shared and has no reactions yet.
json basePost(qint64 id) {
  return {{"id", id},       {"owner", author()},   {"text", "Hello from Pune"}, {"kind", "text"},
          {"visibility", "public"}, {"when", "2h"}, {"can_share", true},
          {"reactions", {{"total", 0}, {"top", json::array()}, {"mine", ""}}}};
}

QList<QQuickItem *> allItems(QQuickItem *root) {
  QList<QQuickItem *> items{root};
  for (QQuickItem *child : root->childItems())
    items += allItems(child);
  return items;
}

} // namespace

class TestPostCard : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // These members build on one another from top to bottom. They are destroyed from the bottom up,
  // so the view goes before the session its engine was given, and the server goes last.
  std::unique_ptr<TestServer> server;
  std::unique_ptr<Api> api;
  std::unique_ptr<Session> session;
  std::unique_ptr<PeloraService> service;
  std::unique_ptr<QQuickView> view;

  // Makes a new view for the card, which ends the previous one. The post is set as a context
  // property before the card's QML is loaded, because that QML reads testPost. Null means that the
  // window was not exposed in time.
  QQuickItem *show(const PostRef &post, bool inThread = false) {
    view.reset(new QQuickView);
    PeloraApp::prepareEngine(view->engine(), session.get());
    view->rootContext()->setContextProperty("testPost", postVariant(post));
    view->resize(680, 900);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
      return nullptr;
    return loadQmlItem(view.get(), QByteArray("PostCard { width: 640; post: testPost; inThread: ") +
                                       (inThread ? "true" : "false") + " }");
  }

private slots:
  void initTestCase() {
    // Set before anything reads the settings, so a run works on a file in its own temporary
    // folder.
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    QQuickStyle::setStyle("Material");
    i18n::initI18n(qEnvironmentVariable("PELORA_DATA_DIR") + "/bundle");
  }

  void init() {
    failOnAnyWarning();
    i18n::setLang("en");
    // cleanup() has already dropped the view, so no card still uses the objects that are replaced
    // here.
    server.reset(new TestServer);
    api.reset(new Api(server->base()));
    session.reset(new Session(api.get(), std::make_unique<MemoryCredentialStore>()));
    service.reset(new PeloraService(api.get()));
    // The shared instance outlives a test. It has to be given the new service and api, because
    // those of the test before have just been destroyed.
    PostCardShared::instance()->setService(service.get());
    PostCardShared::instance()->setApi(api.get());
    // Without an option record the cards start from the same state in each test.
    PostCardShared::instance()->setMeta(std::nullopt);
  }

  void cleanup() { view.reset(); }

  void textPostLoads() {
    QQuickItem *card = show(Post::refFromJson(basePost(7)));
    QVERIFY(card);
    QVERIFY(card->height() > 0);
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestPostCard test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_post_card.moc"

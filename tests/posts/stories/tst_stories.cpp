// The stories strip and the story viewer against the test server: where the viewer starts,
// its tap zones and timer (on a clock run by hand), the seen reports, and adding a story.
#include "stories.h"

#include "pickers.h"
#include "pictures.h"
#include "qml_items.h"
#include "qml_load.h"
#include "screen_fixture.h"

#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

using nlohmann::json;

namespace {

// A picture story's timer that runs only when the test says so.
struct HandClock : StoryClock {
  struct Shared {
    int started = 0; // how often a timer was started
    int lastMs = 0;
    bool running = false;
    std::function<void()> fire;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();

  void start(int ms, std::function<void()> fire) override {
    ++shared->started;
    shared->lastMs = ms;
    shared->running = true;
    shared->fire = std::move(fire);
  }
  void stop() override { shared->running = false; }
};

json story(qint64 id, bool seen, const char *kind = "image") {
  return {{"id", id}, {"media", "/media/s" + std::to_string(id) + ".png"}, {"kind", kind}, {"seen", seen}};
}

} // namespace

class TestStories : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  std::shared_ptr<HandClock::Shared> clock;
  QVariant result;
  bool closed = false;

  // Opens the viewer as the strip does; `closed` once the opener's wait ended.
  static QCoro::Task<> openAndWait(TestStories *test, QQuickItem *from, StoryRing ring) {
    QVariantMap properties;
    properties.insert("ring", QVariant::fromValue(ring));
    test->result = co_await nav::openScreen(from, "StoryViewerScreen", "", properties);
    test->closed = true;
  }

  // The viewer opened through the page host, as the strip opens it; null when it did not show.
  StoryViewerScreenState *openViewer(const json &items, const char *src = "feed") {
    server->replyJson("GET", "/api/v1/glimvo/stories/ravi", {{"src", src}, {"items", items}});
    const QString host = dir.filePath("host.qml");
    if (!writeNavHost(host) || !loadScreen(QUrl::fromLocalFile(host), 480, 800))
      return nullptr;
    QQuickItem *home = shownItem(view->rootObject(), "home");
    StoryRing ring;
    ring.owner = "ravi";
    ring.name = "Ravi Kumar";
    closed = false;
    openAndWait(this, home, ring);
    QQuickItem *page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = shownItem(view->rootObject(), "storyViewerScreen")) != nullptr; }))
      return nullptr;
    auto *state = page->property("viewerState").value<StoryViewerScreenState *>();
    auto hand = std::make_unique<HandClock>();
    clock = hand->shared;
    state->setClock(std::move(hand));
    return state;
  }

  QList<QByteArray> seenPaths() const {
    QList<QByteArray> paths;
    for (const RecordedRequest &request : server->requests())
      if (request.path.endsWith("/seen"))
        paths << request.path + "?" + request.query;
    return paths;
  }

private slots:
  void initTestCase() { prepareScreenRun(dir); }

  void init() {
    reset();
    for (int id : {1, 2, 3}) {
      server->replyJson("POST", "/api/v1/glimvo/story/" + QByteArray::number(id) + "/seen", json::object());
      server->reply("GET", "/media/s" + QByteArray::number(id) + ".png", CannedReply::raw(pictureBytes(), 200, "image/png"));
    }
    server->reply("GET", "/a.png", CannedReply::raw(pictureBytes(), 200, "image/png"));
  }

  void cleanup() { view.reset(); }

  void startsAtTheFirstUnseen_data() {
    QTest::addColumn<QList<bool>>("seen");
    QTest::addColumn<int>("start");
    QTest::newRow("none seen") << QList<bool>{false, false, false} << 0;
    QTest::newRow("two seen") << QList<bool>{true, true, false} << 2;
    QTest::newRow("all seen") << QList<bool>{true, true, true} << 0;
  }

  void startsAtTheFirstUnseen() {
    QFETCH(QList<bool>, seen);
    QFETCH(int, start);
    StoryViewerScreenState *viewer = openViewer({story(1, seen[0]), story(2, seen[1]), story(3, seen[2])});
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->loaded());
    QCOMPARE(viewer->index(), start);
    // Shown stories are reported with the reply's src.
    QTRY_COMPARE(seenPaths(), QList<QByteArray>{"/api/v1/glimvo/story/" + QByteArray::number(start + 1) + "/seen?src=feed"});
  }

  void timerAndTaps() {
    StoryViewerScreenState *viewer = openViewer({story(1, false), story(2, false)});
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->loaded());
    QTRY_VERIFY(clock->running);
    QCOMPARE(clock->lastMs, 5000);
    viewer->tap(100, 480); // left third on the first story: nothing
    QCOMPARE(viewer->index(), 0);
    QVERIFY(clock->running);
    clock->fire(); // five seconds later
    QCOMPARE(viewer->index(), 1);
    viewer->tap(100, 480); // back: the timer starts again and the story is reported again
    QCOMPARE(viewer->index(), 0);
    QTRY_COMPARE(seenPaths().size(), 3);
    viewer->tap(300, 480);
    viewer->tap(300, 480); // on the last story: the viewer closes
    QTRY_VERIFY(closed);
    QCOMPARE(result, QVariant());
  }

  // A video story plays at once without controls and moves on at its end; each video story
  // gets a player of its own.
  void aVideoWaitsForItsEnd() {
    StoryViewerScreenState *viewer = openViewer({story(1, false, "video"), story(2, false, "video"), story(3, false)});
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->loaded());
    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = shownItem(view->rootObject(), "storyVideo")) != nullptr);
    QCOMPARE(first->property("url").toString(), server->base() + "/media/s1.png");
    QVERIFY(first->property("autoplay").toBool());
    QVERIFY(!first->property("controls").toBool());
    QTest::qWait(50);
    QCOMPARE(clock->started, 0);
    QPointer<QQuickItem> gone(first);
    QVERIFY(QMetaObject::invokeMethod(first, "end"));
    QCOMPARE(viewer->index(), 1);
    QTRY_VERIFY(!gone);
    QQuickItem *second = nullptr;
    QTRY_VERIFY((second = shownItem(view->rootObject(), "storyVideo")) != nullptr);
    QCOMPARE(second->property("url").toString(), server->base() + "/media/s2.png");
    QCOMPARE(clock->started, 0);
    QVERIFY(QMetaObject::invokeMethod(second, "end"));
    QCOMPARE(viewer->index(), 2);
    QCOMPARE(clock->started, 1);
    QTRY_VERIFY(!shownItem(view->rootObject(), "storyVideo"));
  }

  // Captions carry colour emoji; the text styles overran the glyph buffer drawing them.
  void anEmojiCaptionIsDrawn() {
    json item = story(1, false);
    item["caption"] = "Look at this view 😍🌄";
    StoryViewerScreenState *viewer = openViewer(json::array({item}));
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->loaded());
    QQuickItem *caption = shownItem(view->rootObject(), "storyCaption");
    QVERIFY(caption);
    QCOMPARE(caption->property("text").toString(), QString("Look at this view 😍🌄"));
    QCOMPARE(caption->property("style").toInt(), 0); // Text.Normal
    for (int i = 0; i < 3; ++i)
      QVERIFY(!view->grabWindow().isNull());
  }

  void noStoriesCloseAtOnce() {
    StoryViewerScreenState *viewer = openViewer(json::array());
    QVERIFY(viewer);
    QTRY_VERIFY(closed);
    QVERIFY(toasts.isEmpty());
  }

  void aFailedReadReportsAndCloses() {
    server->replyJson("GET", "/api/v1/glimvo/stories/ravi", {{"error", "Gone."}}, 404);
    const QString host = dir.filePath("host.qml");
    QVERIFY(writeNavHost(host));
    QVERIFY(loadScreen(QUrl::fromLocalFile(host), 480, 800));
    StoryRing ring;
    ring.owner = "ravi";
    closed = false;
    openAndWait(this, shownItem(view->rootObject(), "home"), ring);
    QTRY_VERIFY(closed);
    QCOMPARE(toasts, QStringList{"Gone."});
  }

  // A seen report that answers after the viewer closed touches nothing.
  void lateSeenReportsAreDropped() {
    CannedReply late;
    late.delayMs = 300;
    server->reply("POST", "/api/v1/glimvo/story/1/seen", late);
    StoryViewerScreenState *viewer = openViewer(json::array({story(1, false)}));
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->loaded());
    viewer->next();
    QTRY_VERIFY(closed);
    QTest::qWait(500);
  }

  void stripRingsAndAdding() {
    server->replyJson("GET", "/api/v1/pelora/meta", {{"me", {{"username", "asha"}, {"name", "Asha Rao"}, {"avatar", "/a.png"}}}});
    QCoro::waitFor(pelora->load());
    QVERIFY(openView(480, 200));
    StoryRing mine;
    mine.owner = "asha";
    mine.name = "Asha Rao";
    StoryRing ravi;
    ravi.owner = "ravi";
    ravi.name = "Ravi Kumar";
    ravi.unseen = true;
    view->rootContext()->setContextProperty("testRings", QVariantList{QVariant::fromValue(mine), QVariant::fromValue(ravi)});
    QQuickItem *strip = loadQmlItem(view.get(), "StoriesStrip { width: 480; rings: testRings }");
    QVERIFY(strip);
    QTRY_VERIFY(shownItem(strip, "story-add"));
    QTRY_VERIFY(shownItem(strip, "story-ravi"));
    QVERIFY(shownTexts(strip).contains("Your story"));
    QVERIFY(shownTexts(strip).contains("Ravi Kumar"));

    // Adding: one file sent as "media_file" with an empty caption, then the toast and a change.
    server->replyJson("POST", "/api/v1/glimvo/story/new", json::object());
    QFile clip(dir.filePath("clip.mp4"));
    QVERIFY(clip.open(QIODevice::WriteOnly) && clip.write("not really a film") > 0);
    clip.close();
    pickers::setFileDialogRunner([this](QWindow *, const QString &, const pickers::FileFilter &) -> QCoro::Task<QStringList> {
      co_return QStringList{dir.filePath("clip.mp4"), dir.filePath("other.mp4")};
    });
    QSignalSpy changed(strip, SIGNAL(changed()));
    auto *state = strip->findChild<StoriesStripState *>();
    QVERIFY(state);
    state->add();
    QTRY_COMPARE(changed.count(), 1);
    pickers::setFileDialogRunner({});
    const QList<MultipartPart> parts = server->requestsTo("/api/v1/glimvo/story/new").last().parts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].name, QByteArray("caption"));
    QCOMPARE(parts[0].data, QByteArray());
    QCOMPARE(parts[1].name, QByteArray("media_file"));
    QCOMPARE(parts[1].fileName, QByteArray("clip.mp4"));
    QCOMPARE(toasts, QStringList{"Your story is up for 24 hours."});
  }
};

QTEST_MAIN(TestStories)
#include "tst_stories.moc"

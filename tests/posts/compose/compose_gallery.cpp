// The compose page, the post editor (with "edit") or the story viewer (with "story") over a
// running server, dark or (with "light") light, for looking at them by eye:
//   PELORA_SERVER=http://127.0.0.1:8765 compose_gallery [edit|story [video]|strip|share|coloured|poll|tags] [light]
#include "compose_screen.h"
#include "stories.h"
#include "post_card.h"
#include "theme.h"

#include "qml_items.h"
#include "qml_load.h"
#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  ScreenFixture shared;
  shared.start(Api::defaultBase());
  QCoro::waitFor(shared.pelora->load());
  const QStringList args = app.arguments();
  QQuickView *view = shared.openView(720, 1000);
  if (!view)
    return 1;
  view->setColor(HudTheme::instance()->pageBackground());
  QByteArray qml = "ComposeScreen { width: 720; height: 1000; initialText: \"Monsoon walk at Sinhagad this Sunday?\" }";
  try {
    const FeedPage feed = QCoro::waitFor(shared.service->feed());
    const QList<PostRef> &posts = feed.posts;
    QVariantList rings;
    for (const StoryRing &ring : feed.stories)
      rings << QVariant::fromValue(ring);
    view->rootContext()->setContextProperty("galleryRings", rings);
    PostRef withMedia = posts.value(0);
    for (const PostRef &post : posts)
      if (post->media.size() >= 2)
        withMedia = post;
    view->rootContext()->setContextProperty("galleryPost", postVariant(withMedia));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "compose_gallery: cannot load the feed: %s\n", e.what());
    return 1;
  }
  if (args.contains("edit"))
    qml = "EditPostScreen { width: 720; height: 1000; post: galleryPost }";
  else if (args.contains("share"))
    qml = "ComposeScreen { width: 720; height: 1000; sharePost: galleryPost }";
  else if (args.contains("strip"))
    qml = "StoriesStrip { width: 720; rings: galleryRings }";
  else if (args.contains("story")) {
    StoryRing ring;
    ring.owner = "ravi";
    ring.name = "Ravi Kumar";
    ring.avatar = "/media/avatars/ravi.png";
    view->rootContext()->setContextProperty("galleryRing", QVariant::fromValue(ring));
    qml = "StoryViewerScreen { width: 720; height: 1000; ring: galleryRing }";
  }
  QQuickItem *page = loadQmlItem(view, qml);
  if (!page)
    return 1;
  // The compose page with a background chosen, or in poll mode with two answers typed.
  if (auto *compose = page->property("composeState").value<ComposeScreenState *>()) {
    if (args.contains("coloured") && !compose->backgroundRows().isEmpty())
      compose->chooseBackground(compose->backgroundRows().first().toMap().value("key").toString());
    if (args.contains("poll")) {
      compose->togglePoll();
      compose->setAnswer(0, "Sinhagad");
      compose->setAnswer(1, "Rajgad");
    }
    // The tag sheet, once the friends have come.
    if (args.contains("tags"))
      QTimer::singleShot(1500, page, [page] {
        if (QQuickItem *button = shownItem(page, "tagButton"))
          QMetaObject::invokeMethod(button, "clicked");
      });
  }
  // The story viewer moved on to the ring's first video story.
  if (args.contains("video"))
    if (auto *viewer = page->property("viewerState").value<StoryViewerScreenState *>())
      QTimer::singleShot(800, viewer, [viewer] {
        while (viewer->index() + 1 < viewer->count() && !viewer->story().value<StoryItem>().video())
          viewer->next();
      });
  return app.exec();
}

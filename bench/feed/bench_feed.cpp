// The feed against a running development server (PELORA_SERVER), signed in as asha.
//   bench_feed [--posts N] [--step PX]
//       scrolls the feed to its end, pressing "Older posts" whenever the end is reached,
//       until N posts (default 1000) are loaded and shown; prints memory and frame times.
//   bench_feed --shot OUT.png [--light] [--row N] [--menu] [--why] [--size WxH]
//       the feed with row N at the top (and the ad menu or the ad's "Why" dialog open).
// A frame's time runs from the window's update request, where the scroll step is taken, to
// the frame being on screen: layout, new rows, sync, drawing and swap.
#include "api.h"
#include "pelora_service.h"
#include "i18n.h"
#include "pelora_app.h"
#include "feed_screen.h"
#include "credential_store.h"
#include "pelora_state.h"
#include "session.h"
#include "theme.h"
#include "ad_card.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A /proc/self/status field in MiB.
double statusMiB(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

void waitUntil(const std::function<bool()> &done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void settle(int ms) { waitUntil([] { return false; }, ms); }

QQuickItem *findItem(QQuickItem *root, const QString &name) {
  if (!root || root->objectName() == name)
    return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findItem(child, name))
      return found;
  return nullptr;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

long long overSixteen(const std::vector<double> &frames) {
  return std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16; });
}

struct Feed {
  QQuickView *view;
  FeedScreenState *state;
  QQuickItem *list;
};

// What one scroll step did.
enum class Step { done, scrolled, waiting /* at the end of the list, for the next page */ };

// Times each frame from the window's update request (before layout makes the new rows)
// to the frame being on screen, and takes one scroll step at the start of each.
class FrameClock : public QObject {
public:
  FrameClock(QQuickWindow *window, std::function<Step()> step) : window_(window), step_(std::move(step)) {
    window->installEventFilter(this);
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
      if (timing_)
        (last_ == Step::waiting ? waiting : scrolling).push_back(double(clock_.nsecsElapsed()) / 1e6);
      timing_ = false;
      if (running)
        window_->update();
    });
  }
  std::vector<double> scrolling;
  std::vector<double> waiting;
  bool running = true;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::UpdateRequest && running) {
      clock_.start();
      timing_ = true;
      last_ = step_();
      running = last_ != Step::done;
    }
    return false;
  }

private:
  QQuickWindow *window_;
  std::function<Step()> step_;
  QElapsedTimer clock_;
  bool timing_ = false;
  Step last_ = Step::scrolled;
};

struct Scroll {
  std::vector<double> frames;
  std::vector<double> scrolling; // the frames that scrolled, without those waiting at the end
  size_t waiting = 0;            // frames at the end of the list while the next page loads
  double memoryAfterFirstPage = 0;
};

// Scrolls by `step` each frame; at the end asks for the next older page until `posts` are shown.
Scroll scrollToEnd(const Feed &feed, int posts, qreal step) {
  Scroll result;
  result.memoryAfterFirstPage = statusMiB("VmRSS:");
  FrameClock clock(feed.view, [&] {
    const bool atEnd = feed.list->property("atYEnd").toBool();
    if (atEnd && feed.state->posts()->size() >= posts)
      return Step::done;
    if (atEnd && feed.state->more() != 0 && !feed.state->loadingOlder())
      feed.state->requestOlder(); // the user presses "Older posts"
    feed.list->setProperty("contentY", feed.list->property("contentY").toReal() + step);
    return atEnd ? Step::waiting : Step::scrolled;
  });
  feed.view->update();
  waitUntil([&] { return !clock.running || (feed.state->more() == 0 && feed.list->property("atYEnd").toBool()); },
            15 * 60 * 1000);
  clock.running = false;
  result.scrolling = clock.scrolling;
  result.waiting = clock.waiting.size();
  result.frames = clock.scrolling;
  result.frames.insert(result.frames.end(), clock.waiting.begin(), clock.waiting.end());
  return result;
}

int runBench(const Feed &feed, int posts, qreal step) {
  settle(3000); // the first page's pictures arrive and decode
  const Scroll scroll = scrollToEnd(feed, posts, step);
  settle(2000);
  const double end = statusMiB("VmRSS:");
  std::printf("posts shown          %lld (%lld rows)\n", qint64(feed.state->posts()->size()),
              qint64(feed.state->items()->rowCount()));
  std::printf("frames               %zu (%zu of them at the end, waiting for a page)\n", scroll.frames.size(),
              scroll.waiting);
  std::printf("frame median         %.2f ms   (target < 8 ms)\n", percentile(scroll.frames, 0.5));
  std::printf("frame 99th pct       %.2f ms   (target < 16 ms)\n", percentile(scroll.frames, 0.99));
  std::printf("frame max            %.2f ms\n", percentile(scroll.frames, 1.0));
  std::printf("frames over 16 ms    %lld\n", overSixteen(scroll.frames));
  std::printf("scrolling frames     %zu: median %.2f ms, 99th pct %.2f ms, %.2f %% over 16 ms\n",
              scroll.scrolling.size(), percentile(scroll.scrolling, 0.5), percentile(scroll.scrolling, 0.99),
              100.0 * double(overSixteen(scroll.scrolling)) / double(std::max<size_t>(1, scroll.scrolling.size())));
  std::printf("RSS after 1st page   %.1f MiB\n", scroll.memoryAfterFirstPage);
  std::printf("RSS at the end       %.1f MiB   (%+.1f MiB, target <= +60 MiB)\n", end,
              end - scroll.memoryAfterFirstPage);
  std::printf("peak RSS (VmHWM)     %.1f MiB\n", statusMiB("VmHWM:"));
  std::fflush(stdout); // the figures show even if something holds up the program's end
  return 0;
}

// The ad card at or after `row`, for the menu and dialog shots.
SponsoredAdCardState *adCardFrom(QQuickItem *list) {
  QList<QQuickItem *> todo{list};
  while (!todo.isEmpty()) {
    QQuickItem *item = todo.takeFirst();
    if (auto *state = item->property("adState").value<SponsoredAdCardState *>(); state && item->isVisible())
      return state;
    todo += item->childItems();
  }
  return nullptr;
}

int runShot(const Feed &feed, const QCommandLineParser &options) {
  settle(1500);
  const int row = options.value("row").toInt();
  if (row > 0)
    QMetaObject::invokeMethod(feed.list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* ListView.Beginning */));
  settle(2500);
  if (options.isSet("menu"))
    if (QQuickItem *button = findItem(feed.list, QStringLiteral("adMenuButton")))
      QMetaObject::invokeMethod(button, "clicked");
  if (options.isSet("why"))
    if (SponsoredAdCardState *ad = adCardFrom(feed.list))
      ad->choose(QStringLiteral("why"));
  settle(800);
  const bool saved = feed.view->grabWindow().save(options.value("shot"));
  std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(options.value("shot")));
  return saved ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOptions({{"posts", "Posts to load (bench).", "N", "1000"},
                      {"step", "Pixels scrolled per frame (bench).", "PX", "40"},
                      {"shot", "Save a screenshot instead.", "OUT.png"},
                      {"light", "Light theme."},
                      {"row", "Row at the top of the shot.", "N", "0"},
                      {"menu", "Open the first ad's menu."},
                      {"why", "Open the first ad's \"Why am I seeing this?\"."},
                      {"size", "Window size.", "WxH", "900x1000"}});
  options.process(app);

  QQuickStyle::setStyle(QStringLiteral("Material"));
  useColourEmoji(); // as the application does
  i18n::initI18n(QCoreApplication::applicationDirPath() + QStringLiteral("/data/bundle"));
  HudTheme::instance()->setDark(!options.isSet("light"));
  Api api(Api::defaultBase());
  Session session(&api, std::make_unique<MemoryCredentialStore>());
  PeloraService service(&api);
  PeloraState state(&service);
  QCoro::waitFor(session.login(QStringLiteral("asha"), QStringLiteral("pelora")));
  state.signedIn(QStringLiteral("asha"));

  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  PeloraApp::prepareEngine(view.engine(), &session, &state);
  const QStringList size = options.value("size").split('x');
  view.resize(size.value(0).toInt(), size.value(1).toInt());
  QQmlComponent page(view.engine());
  page.setData("import QtQuick\nimport Pelora\n"
               "HudRoot { HudBackground { anchors.fill: parent; FeedScreen { objectName: \"feed\"; anchors.fill: parent } } }",
               QUrl(QStringLiteral("qrc:/bench/FeedPage.qml")));
  auto *root = qobject_cast<QQuickItem *>(page.create());
  if (!root) {
    std::fprintf(stderr, "%s\n", qPrintable(page.errorString()));
    return 1;
  }
  view.setContent(QUrl(), &page, root);
  view.show();

  QQuickItem *screen = findItem(root, QStringLiteral("feed"));
  const Feed feed{&view, screen->property("feedState").value<FeedScreenState *>(),
                  findItem(root, QStringLiteral("feedList"))};
  waitUntil([&] { return feed.state->loaded() || feed.state->failed(); }, 20000);
  if (options.isSet("shot"))
    return runShot(feed, options); // also of a feed that could not load
  if (!feed.state->loaded()) {
    std::fprintf(stderr, "bench_feed: the feed did not load from %s\n", qPrintable(api.base()));
    return 1;
  }
  return runBench(feed, options.value("posts").toInt(), options.value("step").toDouble());
}

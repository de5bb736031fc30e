// The post card and its body offscreen against the test server: every kind of post
// rendered with QML warnings failing the test, the card's actions with what it shows
// after success and failure, the shared busy flag, and the texts.
#include "rounded_pictures.h"
#include "post_body.h"
#include "post_card.h"
#include "theme.h"

#include "pictures.h"
#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <utility>

using nlohmann::json;

namespace {

json person(const char *username, const char *name) {
  return {{"username", username}, {"name", name}, {"avatar", ""}};
}

// Called without arguments, this is a post that nobody has reacted to; an empty "mine" means that
// the viewer has not.
json reactions(int total = 0, json top = json::array(), const char *mine = "") {
  return {{"total", total}, {"top", top}, {"mine", mine}};
}

// Someone else's public text post without reactions, which tests change through with(). Its id 7
// and its owner asha return in the expected request paths, such as /p/7/react and /u/asha/follow,
// so changing them here breaks those tests.
json basePost(qint64 id = 7) {
  return {{"id", id},
          {"owner", person("asha", "Asha Rao")},
          {"text", "Hello from Pune"},
          {"kind", "text"},
          {"visibility", "public"},
          {"when", "2h"},
          {"can_share", true},
          {"reactions", reactions()}};
}

// post is a copy, so the caller's record stays as it was. update() replaces top-level fields whole
// and does not merge inside them: a new "reactions" must bring its total, top and mine along.
json with(json post, const json &more) {
  post.update(more);
  return post;
}

// The kind becomes the name of a flag: media("/media/v.mp4", "video") gives that url together with
// "video": true. With an empty kind there is no flag, and the item counts as a picture.
json media(const char *url, const char *kind = "") {
  json item{{"url", url}};
  if (*kind)
    item[kind] = true;
  return item;
}

// The server's option record. The kinds "odd" and "moved", which cardLabels_data() uses, are
// missing here, so they test what is shown for a kind that the record does not know.
json metaRecord() {
  return {{"reactions",
           json::array({{{"key", "like"}, {"label", "Like"}, {"emoji", "👍"}},
                        {{"key", "love"}, {"label", "Love"}, {"emoji", "❤️"}},
                        {{"key", "haha"}, {"label", "Haha"}, {"emoji", "😂"}}})},
          {"life_kinds", json::array({{{"key", "job"}, {"label", "New job"}, {"emoji", "💼"}}})},
          {"card_kinds", {{"link", "🔗 Link"}, {"shop", "🛍️ Shop"}}}};
}

} // namespace

// The test stands in for the navigation host, so a tap opens no real page. What a card asks for is
// recorded in pushes, questions and reports, and the test decides on the answer. Actions that
// reach the server are checked through the requests it received.
class TestPostCard : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  // The root's navigation host, played by the test: what the card asks for, and the answers.
  struct Push {
    // The number under which Nav expects the answer; an answer given with it goes back to the call
    // that asked.
    int request;
    QString screen;
    QVariantMap properties;
  };
  // The receiver of the connections made in playHost(); destroying it ends them.
  std::unique_ptr<QObject> host;
  QStringList questions;
  // Read at the moment a question arrives, so a test must set it before it triggers one.
  bool answerYes = true;
  QList<Push> pushes;
  QList<nav::ReportTarget> reports;

  // Called for each test by init(). It makes a new receiver, which also ends the connections of an
  // earlier one, so a request is recorded once.
  void playHost() {
    host.reset(new QObject);
    Nav *hub = Nav::instance();
    connect(hub, &Nav::confirmRequested, host.get(), [this](int request, const QString &message, const QString &, bool danger) {
      // The danger flag is written into the recorded text, so one comparison checks both the
      // wording and the flag.
      questions << message + (danger ? " (danger)" : "");
      // Queued, so the answer comes after the signal's emission has returned and not in the middle
      // of the call that asks. The call is bound to host and is dropped if host goes first. The
      // answer is copied now, so a later change of answerYes does not affect it.
      QMetaObject::invokeMethod(host.get(), [request, yes = answerYes] { Nav::instance()->answer(request, yes); },
                                Qt::QueuedConnection);
    });
    connect(hub, &Nav::pushRequested, host.get(), [this](int request, const QUrl &page, const QVariantMap &properties) {
      // A push may name its target inside its properties, under "screen" and "properties". Those
      // two are then unpacked, so tests see the screen and its own properties in both cases.
      // Otherwise the name is the file name up to the first dot, so PostScreen.qml becomes
      // PostScreen.
      const bool placeholder = properties.contains("screen") && properties.contains("properties");
      const QString screen = placeholder ? properties.value("screen").toString() : page.fileName().section('.', 0, 0);
      pushes.append({request, screen, placeholder ? properties.value("properties").toMap() : properties});
    });
    // Records the target and finishes at once, so the card's report action does not stay waiting
    // for a sheet.
    nav::setReportSheet([this](QObject *, nav::ReportTarget target) -> QCoro::Task<> {
      reports.append(target);
      co_return;
    });
  }

  // The page pushed for `screen` closes with `result`.
  bool closePushed(const QString &screen, const QVariant &result) {
    // Waits for the push first, because a card may ask for the page some time after the tap. False
    // means that the last push was not for this screen when the time ran out.
    if (!QTest::qWaitFor([&] { return !pushes.isEmpty() && pushes.last().screen == screen; }))
      return false;
    Nav::instance()->answer(pushes.last().request, result);
    return true;
  }

  // Call it before show(), so the card is built with the options known. The request for the record
  // is wiped afterwards, so the test's own counts start at 0.
  void loadMeta() {
    server->replyJson("GET", "/api/v1/pelora/meta", metaRecord());
    QCoro::waitFor(pelora->load());
    server->clearRequests();
  }

  // Opens the window at the first call and uses it again later, so calling this twice puts two
  // cards into one window. Null means that the window could not be opened.
  QQuickItem *show(const PostRef &post, bool inThread = false) {
    if (!view && !openView(680, 1000))
      return nullptr;
    view->rootContext()->setContextProperty("testPost", postVariant(post));
    return loadQmlItem(view.get(), QByteArray("PostCard { width: 640; post: testPost; inThread: ") +
                                       (inThread ? "true" : "false") + " }");
  }

  static PostCardState *stateOf(QQuickItem *card) { return card->property("cardState").value<PostCardState *>(); }

  // Sends a real mouse click to the middle of the item, so it also tests that nothing lies above
  // it there. A null item fails at once, but the failure leaves this helper alone and the test
  // body runs on.
  void click(QQuickItem *item) {
    QVERIFY(item);
    QTRY_VERIFY(isShownItem(item) && item->width() > 0);
    // The layouts settle and a sheet finishes sliding in, however slow the machine.
    QPointF last(-1e9, -1e9);
    // Compares two readings of the position taken at least 50 ms apart and stops when they are
    // equal. exchange() hands back the previous reading while storing the new one. The far-off
    // start value cannot match, so there are two readings at the least, and a click takes 100 ms
    // or more.
    QVERIFY(QTest::qWaitFor([&] {
      QTest::qWait(50);
      const QPointF now = item->mapToScene(QPointF(0, 0));
      return std::exchange(last, now) == now;
    }));
    // Worked out after the item has come to rest; a point taken earlier could miss it.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
  }

  void init() {
    reset();
    // Real picture data is needed here, because a picture that fails to load gives a warning, and
    // warnings fail the test.
    server->reply("GET", "/media/a.png", CannedReply::raw(pictureBytes({40, 30}), 200, "image/png"));
    server->reply("GET", "/media/b.png", CannedReply::raw(pictureBytes({40, 30}), 200, "image/png"));
    server->reply("GET", "/media/s.png", CannedReply::raw(pictureBytes({20, 20}), 200, "image/png"));
    questions.clear();
    pushes.clear();
    reports.clear();
    answerYes = true;
    playHost();
  }

  // The view goes first, so no card is left that could ask the host for something. The report
  // sheet is taken back because its function holds this test object.
  void cleanup() {
    view.reset();
    host.reset();
    nav::setReportSheet(nullptr);
    clear();
  }

  // --- texts ---

  void plural_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("many");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one comment") << "en" << qint64(1) << "comment" << "comments" << "1 comment";
    QTest::newRow("no votes") << "en" << qint64(0) << "vote" << "votes" << "0 votes";
    QTest::newRow("two votes") << "en" << qint64(2) << "vote" << "votes" << "2 votes";
    // The singular goes with exactly 1; 0, 2 and -1 take the plural.
    QTest::newRow("minus one") << "en" << qint64(-1) << "share" << "shares" << "-1 shares";
    QTest::newRow("Hindi") << "hi" << qint64(3) << "comment" << "comments"
                           << "3 " + i18n::translate("hi", "comments");
  }

  void plural() {
    QFETCH(QString, lang);
    QFETCH(qint64, count);
    QFETCH(QString, one);
    QFETCH(QString, many);
    QFETCH(QString, expected);
    i18n::setLang(lang);
    QCOMPARE(post_card::plural(count, one, many), expected);
  }

  void withLine_data() {
    QTest::addColumn<json>("tags");
    QTest::addColumn<QString>("expected");
    const json a = person("a", "Asha"), b = person("b", "Ravi"), c = person("c", "Meena"), d = person("d", "Dev");
    QTest::newRow("none") << json::array() << "";
    QTest::newRow("one") << json::array({a}) << "— with Asha";
    QTest::newRow("two") << json::array({a, b}) << "— with Asha and Ravi";
    // From three people on, the first is named and the others are counted: three tags give "2
    // others", four give "3 others".
    QTest::newRow("three") << json::array({a, b, c}) << "— with Asha and 2 others";
    QTest::newRow("four") << json::array({a, b, c, d}) << "— with Asha and 3 others";
  }

  void withLine() {
    QFETCH(json, tags);
    QFETCH(QString, expected);
    QCOMPARE(post_card::withLine(Post::fromJson(with(basePost(), {{"tags", tags}})).tags), expected);
  }

  void menuEntries_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QStringList>("values");
    // What a reader gets for another person's post. The rows below add to this list without
    // changing its order.
    const QStringList others{"save", "snooze", "unfollow", "report", "block"};
    // Own posts have edit and delete in each of these rows. Pin comes with can_pin. Boost needs a
    // public post outside a group that is neither held nor pending.
    QTest::newRow("mine, public") << json{{"mine", true}, {"can_pin", true}}
                                  << QStringList{"save", "pin", "edit", "boost", "delete"};
    QTest::newRow("mine, no pin") << json{{"mine", true}} << QStringList{"save", "edit", "boost", "delete"};
    QTest::newRow("mine, friends only") << json{{"mine", true}, {"visibility", "friends"}}
                                        << QStringList{"save", "edit", "delete"};
    QTest::newRow("mine, in a group") << json{{"mine", true}, {"group", {{"id", 3}, {"name", "Cyclists"}}}}
                                      << QStringList{"save", "edit", "delete"};
    QTest::newRow("mine, held") << json{{"mine", true}, {"status", "held"}} << QStringList{"save", "edit", "delete"};
    // A pending post loses save as well, while a held one keeps it.
    QTest::newRow("mine, pending") << json{{"mine", true}, {"status", "pending"}} << QStringList{"edit", "delete"};
    QTest::newRow("someone else's") << json::object() << others;
    QTest::newRow("someone else's, admin")
        << json{{"can_admin", true}} << QStringList{"save", "snooze", "unfollow", "delete", "report", "block"};
    // untag stands directly after save.
    QTest::newRow("tagged") << json{{"tagged_me", true}}
                            << QStringList{"save", "untag", "snooze", "unfollow", "report", "block"};
  }

  void menuEntries() {
    QFETCH(json, fields);
    QFETCH(QStringList, values);
    QStringList got;
    for (const post_card::MenuEntry &entry : post_card::menuEntries(Post::fromJson(with(basePost(), fields))))
      got << entry.value;
    // Compares the lists whole, so the order of the entries is checked too.
    QCOMPARE(got, values);
  }

  void menuLabelsFollowTheRecord() {
    // The post is not the viewer's, yet can_pin puts pin second, which moves snooze to index 2.
    const Post saved = Post::fromJson(with(basePost(), {{"saved", true}, {"pinned", true}, {"can_pin", true}}));
    const auto entries = post_card::menuEntries(saved);
    QCOMPARE(entries.at(0).label, QString("🔖 Remove from Saved"));
    QCOMPARE(entries.at(1).label, QString("📌 Unpin from my profile"));
    QCOMPARE(entries.at(2).label, QString("💤 Snooze for 30 days: Asha Rao"));
    const auto fresh = post_card::menuEntries(Post::fromJson(with(basePost(), {{"can_pin", true}})));
    QCOMPARE(fresh.at(0).label, QString("🔖 Save post"));
    QCOMPARE(fresh.at(1).label, QString("📌 Pin to my profile"));
  }

  void cardLabels_data() {
    QTest::addColumn<bool>("withMeta");
    QTest::addColumn<json>("card");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("detail");
    const json life{{"kind", "life"}, {"title", "Started at Infosys"}, {"life", "job"}, {"day", "2024-03-01"},
                    {"place", "Pune"}};
    // Without the record even a known kind such as "shop" falls back on the link label.
    QTest::newRow("link, no meta") << false << json{{"kind", "shop"}} << "🔗 Link" << "";
    QTest::newRow("link, known kind") << true << json{{"kind", "shop"}} << "🛍️ Shop" << "";
    QTest::newRow("link, unknown kind") << true << json{{"kind", "odd"}} << "🔗 Link" << "";
    // "life" is not among the record's card kinds, so the label is the one for links. The detail
    // joins the kind's name, the day and the place.
    QTest::newRow("life, known") << true << life << "🔗 Link" << "New job · 2024-03-01 · 📍 Pune";
    QTest::newRow("life, no meta") << false << life << "🔗 Link" << "2024-03-01 · 📍 Pune";
    // The unknown kind and the empty place are left out together with their separators, so the day
    // stands alone.
    QTest::newRow("life, unknown kind")
        << true << with(life, {{"life", "moved"}, {"place", ""}}) << "🔗 Link" << "2024-03-01";
    QTest::newRow("life, nothing") << true << json{{"kind", "life"}, {"life", "moved"}} << "🔗 Link" << "";
  }

  void cardLabels() {
    QFETCH(bool, withMeta);
    QFETCH(json, card);
    QFETCH(QString, label);
    QFETCH(QString, detail);
    const Meta meta = Meta::fromJson(metaRecord());
    // Dereferenced without a check, so each row has to be a card that can be read.
    const LinkCard read = *LinkCard::fromJson(card);
    QCOMPARE(post_body::cardLabel(withMeta ? &meta : nullptr, read.kind), label);
    QCOMPARE(post_body::lifeDetail(withMeta ? &meta : nullptr, read), detail);
  }

  // The share of the bar that is filled is pct / 100, held between 0 and 1: 50 gives 0.5, 150
  // gives 1 and -20 gives 0. Without the limits a bar could grow beyond its row or get a negative
  // width.
  void pollFillIsClamped_data() {
    QTest::addColumn<qint64>("pct");
    QTest::addColumn<qreal>("fill");
    QTest::newRow("none") << qint64(0) << 0.0;
    QTest::newRow("half") << qint64(50) << 0.5;
    QTest::newRow("all") << qint64(100) << 1.0;
    QTest::newRow("beyond") << qint64(150) << 1.0;
    QTest::newRow("negative") << qint64(-20) << 0.0;
  }

  void pollFillIsClamped() {
    QFETCH(qint64, pct);
    QFETCH(qreal, fill);
    QCOMPARE(post_body::pollFill(pct), fill);
  }

  // --- rendering ---

  void rendersEachKind_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QStringList>("parts"); // objectNames that must be shown
    QTest::addColumn<QStringList>("texts"); // texts that must be shown
    // The fields of a row are laid over basePost(). An entry in texts must equal the full text of
    // one shown item; a part of it is not enough.
    QTest::newRow("text") << json::object() << QStringList{"postText", "reactButton"}
                          << QStringList{"Asha Rao", "2h", "Like", "Comment", "Share"};
    QTest::newRow("coloured background")
        << json{{"bg_css", "linear-gradient(135deg,#ff6b6b,#5f27cd)"}, {"text", "Big news!"}}
        << QStringList{"bgTextLabel"} << QStringList{"Big news!"};
    // The title is empty, so the address takes its place.
    QTest::newRow("link card") << json{{"card", {{"kind", "link"}, {"url", "https://example.org/a"}, {"title", ""}}}}
                               << QStringList{"linkCard", "cardTitle"} << QStringList{"https://example.org/a"};
    // The card names no life kind, so a star is expected as its emoji, and the detail line holds
    // the place alone.
    QTest::newRow("life event") << json{{"kind", "life"},
                                        {"card", {{"kind", "life"}, {"title", "Moved to Pune"}, {"place", "Pune"}}}}
                                << QStringList{"lifeCard", "lifeDetail"}
                                << QStringList{"added a life event", "⭐", "Moved to Pune", "📍 Pune"};
    // "mine" is 0, so the viewer has not voted and the footer asks for a choice. A total of 1
    // gives the singular.
    QTest::newRow("poll") << json{{"poll",
                                   {{"total", 1},
                                    {"mine", 0},
                                    {"options", json::array({{{"id", 11}, {"text", "Tea"}, {"pct", 100}},
                                                             {{"id", 12}, {"text", "Coffee"}, {"pct", 0}}})}}}}
                          << QStringList{"poll-11", "poll-12", "pollFooter"}
                          << QStringList{"Tea", "Coffee", "1 vote · Choose an answer to see the results"};
    QTest::newRow("pictures") << json{{"media", json::array({media("/media/a.png"), media("/media/b.png")})}}
                              << QStringList{"mediaPager", "pageCounter"} << QStringList{"1/2"};
    QTest::newRow("video and audio")
        << json{{"media", json::array({media("/media/v.mp4", "video"), media("/media/song%20one.mp3", "audio")})}}
        << QStringList{"postVideo", "audioTile"} << QStringList{"🎵"};
    QTest::newRow("stickers") << json{{"media", json::array({media("/media/s.png", "sticker")})}}
                              << QStringList{"sticker"} << QStringList{};
    QTest::newRow("shared post")
        << json{{"kind", "share"},
                {"text", "Look at this"},
                {"shared", {{"id", 3}, {"owner", person("ravi", "Ravi K")}, {"text", "Original words"}, {"when", "1d"}}}}
        << QStringList{"sharedBox", "sharedBody"}
        << QStringList{"shared a post", "Look at this", "Ravi K", "1d", "Original words"};
    // A share without a "shared" record means that the original is gone. The words of the person
    // who shared it still show.
    QTest::newRow("shared post gone") << json{{"kind", "share"}, {"text", "Look at this"}}
                                      << QStringList{"sharedGone"}
                                      << QStringList{"Look at this", "This post is no longer available."};
    QTest::newRow("group post") << json{{"group", {{"id", 5}, {"name", "Pune Cyclists"}}}, {"visibility", "group"}}
                                << QStringList{"groupName"} << QStringList{"Pune Cyclists"};
    QTest::newRow("AI-made") << json{{"ai_made", true}, {"edited", true}, {"suggested", true}, {"pinned", true}}
                             << QStringList{"aiBadge"}
                             << QStringList{"📌 Pinned ·", "· edited", "· Suggested for you", "🤖 AI-made"};
    QTest::newRow("feeling and tags")
        << json{{"feeling", "happy"}, {"tags", json::array({person("r", "Ravi"), person("m", "Meena")})}}
        << QStringList{} << QStringList{"· is feeling happy", "— with Ravi and Meena"};
    // A held post keeps its reaction button, unlike a pending one.
    QTest::newRow("held") << json{{"status", "held"}, {"mine", true}} << QStringList{"statusLine", "reactButton"}
                          << QStringList{"🛡️ Under review — only you can see it"};
    // No option record is loaded, so "love" falls back on the thumb as well and two thumbs show.
    // With the record each kind has its own emoji, see reactionFromTheOptionRecord().
    QTest::newRow("counts") << json{{"comments", 2}, {"shares", 3}, {"reactions", reactions(5, {"like", "love"})}}
                            << QStringList{"countsRow", "countsDot"}
                            << QStringList{"👍👍 5", "2 comments", " · ", "3 shares"};
  }

  void rendersEachKind() {
    QFETCH(json, fields);
    QFETCH(QStringList, parts);
    QFETCH(QStringList, texts);
    QQuickItem *card = show(Post::refFromJson(with(basePost(), fields)));
    QVERIFY(card);
    QTRY_VERIFY(card->height() > 0);
    // Parts may be created after the card itself, so each is waited for. The texts are then read
    // once, when the parts are there.
    for (const QString &part : parts)
      QTRY_VERIFY2(shownItem(card, part), qPrintable(part));
    const QStringList shownNow = shownTexts(card);
    for (const QString &text : texts)
      QVERIFY2(shownNow.contains(text), qPrintable(text + " in " + shownNow.join(" | ")));
  }

  void pendingPostHasNoCountsNorActions() {
    const json poll{{"total", 0}, {"mine", 0}, {"options", json::array({{{"id", 1}, {"text", "Yes"}}})}};
    QQuickItem *card =
        show(Post::refFromJson(with(basePost(), {{"status", "pending"}, {"comments", 4}, {"poll", poll}})));
    QVERIFY(card);
    QVERIFY(shownTexts(card).contains("⏳ Waiting for an admin to let it in"));
    QVERIFY(!shownItem(card, "reactButton"));
    QVERIFY(!shownItem(card, "countsRow"));
    // The poll is still drawn, but a tap on an answer must send nothing while the post is pending.
    click(shownItem(card, "poll-1"));
    QTest::qWait(100);
    QCOMPARE(server->requests().size(), 0);
  }

  void oneCommentHasNoDot() {
    // The dot stands between comments and shares; without shares there is nothing to separate.
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"comments", 1}})));
    QVERIFY(card);
    QVERIFY(shownTexts(card).contains("1 comment"));
    QVERIFY(!shownItem(card, "countsDot"));
  }

  void picturesLoadAtDisplaySize() {
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"media", json::array({media("/media/a.png")})}})));
    QVERIFY(card);
    QQuickItem *picture = itemsNamed(card, "picture").value(0);
    QVERIFY(picture);
    QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
    // Rounded once when decoded, at 12 px of the width shown; the strip draws through no layer.
    const QUrl source = picture->property("source").toUrl();
    // Taking away scheme and authority leaves a slash and the id, and mid(1) cuts the slash. The
    // provider's own parser then reads the picture's address and the radius back out of the id.
    const auto asked = rounded_pictures::parse(source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1));
    QCOMPARE(source.host(), rounded_pictures::providerId);
    QCOMPARE(asked.picture, QUrl(server->base() + "/media/a.png"));
    // The radius is kept as a fraction of the width, so fraction times width has to give 12.
    QVERIFY(qAbs(asked.radius * picture->width() - 12) < 0.01);
    QCOMPARE(picture->property("asynchronous").toBool(), true);
    const QSize size = picture->property("sourceSize").toSize();
    // Rounded up, so the decoded picture is not smaller than the pixels it covers: a width of
    // 300.5 at a ratio of 1 asks for 301.
    QCOMPARE(size.width(), qCeil(picture->width() * view->devicePixelRatio()));
    QCOMPARE(picture->property("implicitWidth").toReal(), qreal(size.width())); // decoded at that size
    QCOMPARE(picture->height(), 320.0);
    // Goes from the picture up to the card itself. One enabled layer on the way would send the
    // strip through an extra texture.
    for (QQuickItem *up = picture; up && up != card->parentItem(); up = up->parentItem())
      QVERIFY(!up->property("layer").value<QObject *>()->property("enabled").toBool());
    QVERIFY(!shownItem(card, "brokenImage"));
  }

  void failedPictureShowsBrokenImage() {
    server->reply("GET", "/media/gone.png", CannedReply::raw("nope", 404, "text/plain"));
    // The failed download logs a warning, and warnings fail the test unless announced.
    // ignoreMessage() also fails the test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error transferring .*/media/gone.png"));
    QQuickItem *card =
        show(Post::refFromJson(with(basePost(), {{"media", json::array({media("/media/gone.png", "sticker")})}})));
    QVERIFY(card);
    QTRY_VERIFY(shownItem(card, "brokenImage"));
    // The sticker keeps its height although nothing was loaded, so the card does not jump.
    QCOMPARE(itemsNamed(card, "sticker").value(0)->height(), 200.0);
  }

  void pagerCountsItsPagesAndSkipsAudio() {
    const json items = json::array({media("/media/a.png"), media("/media/b.png"), media("/media/v.mp4", "video"),
                                    media("/media/x.mp3", "audio")});
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"media", items}})));
    QVERIFY(card);
    // Four items are attached, but the audio file is not a page of the strip, which leaves three.
    QVERIFY(shownTexts(card).contains("1/3"));
    QCOMPARE(itemsNamed(card, "audioTile").size(), 1);
    QQuickItem *pager = shownItem(card, "mediaPager");
    QVERIFY(pager);
    QCOMPARE(pager->height(), 320.0);
    // The index counts from 0 and the counter from 1, so index 2 reads "3/3".
    pager->setProperty("currentIndex", 2);
    QTRY_VERIFY(shownTexts(card).contains("3/3"));
  }

  void onlyAudioShowsNoStrip() {
    const json items = json::array({media("/a.mp3", "audio"), media("/b.mp3", "audio"), media("/c.mp3", "audio")});
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"media", items}})));
    QVERIFY(card);
    QCOMPARE(itemsNamed(card, "audioTile").size(), 3);
    // With audio alone the strip would have no pages, so it is not shown.
    QVERIFY(!shownItem(card, "mediaPager"));
    QVERIFY(!shownItem(card, "picture"));
  }

  void colouredTextWithAPhotoIsPlainText() {
    QQuickItem *card = show(Post::refFromJson(
        with(basePost(), {{"bg_css", "#ff0000"}, {"media", json::array({media("/media/a.png")})}})));
    QVERIFY(card);
    // The coloured box is for posts of text alone; with a picture the same words use the ordinary
    // label.
    QVERIFY(!shownItem(card, "bgTextLabel"));
    QQuickItem *text = shownItem(card, "postText");
    QVERIFY(text);
    // In a list the text is cut after 12 lines.
    QCOMPARE(text->property("maxLines").toInt(), 12);
  }

  void theThreadShowsTheWholeText() {
    QQuickItem *card = show(Post::refFromJson(basePost()), true);
    QVERIFY(card);
    // A limit above 1000 lines counts as none; the same text has 12 in a list.
    QVERIFY(shownItem(card, "postText")->property("maxLines").toInt() > 1000);
  }

  void textIsNeverMarkup() {
    QQuickItem *card = show(Post::refFromJson(
        with(basePost(), {{"owner", person("x", "<b>Bold</b>")}, {"feeling", "<i>odd</i>"}, {"when", "<u>now</u>"}})));
    QVERIFY(card);
    // Looks at the text items of the whole card, whether shown or not. The label for tappable text
    // is the one allowed to use another format.
    for (QQuickItem *item : allItems(card))
      if (item->inherits("QQuickText") && item->property("textFormat").toInt() != 0) // Text.PlainText
        QVERIFY2(item->objectName() == "tapTextLabel", qPrintable(item->property("text").toString()));
  }

  void pollShowsResultsAfterAVote() {
    // The percentages lie outside 0 to 100 on purpose: 150 must fill the row exactly, and -5 must
    // give a bar of width 0.
    const json poll{{"total", 2},
                    {"mine", 12},
                    {"options", json::array({{{"id", 11}, {"text", "Tea"}, {"pct", 150}},
                                             {{"id", 12}, {"text", "Coffee"}, {"pct", -5}}})}};
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"poll", poll}})));
    QVERIFY(card);
    const QStringList texts = shownTexts(card);
    QVERIFY(texts.contains("✓ Coffee"));
    QVERIFY(texts.contains("Tea"));
    QVERIFY(texts.contains("2 votes · Tap your answer again to take your vote back"));
    QQuickItem *tea = shownItem(card, "poll-11");
    QQuickItem *coffee = shownItem(card, "poll-12");
    QCOMPARE(itemsNamed(tea, "pollBar").value(0)->width(), tea->width());
    QCOMPARE(itemsNamed(coffee, "pollBar").value(0)->width(), 0.0);
    QVERIFY(shownItem(tea, "pollPct"));
  }

  void pollBeforeAVoteShowsNoResults() {
    // The reply already carries 40 per cent, but "mine" is 0, so the result must stay hidden until
    // the viewer has voted.
    const json poll{{"total", 0}, {"mine", 0}, {"options", json::array({{{"id", 1}, {"text", "Yes"}, {"pct", 40}}})}};
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"poll", poll}})));
    QVERIFY(card);
    QVERIFY(!shownItem(card, "pollBar"));
    QVERIFY(!shownItem(card, "pollPct"));
    QVERIFY(shownTexts(card).contains("0 votes · Choose an answer to see the results"));
  }

  void reactionFromTheOptionRecord() {
    loadMeta();
    QQuickItem *card =
        show(Post::refFromJson(with(basePost(), {{"reactions", reactions(3, {"love", "haha"}, "love")}})));
    QVERIFY(card);
    const QStringList texts = shownTexts(card);
    // The emojis follow the order of "top", and the total stands after them.
    QVERIFY(texts.contains("❤️😂 3"));
    QVERIFY(texts.contains("Love"));
    QVERIFY(texts.contains("❤️"));
  }

  // --- actions ---

  void reactButtonSendsTheViewersKind_data() {
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("sent");
    // Without a reaction the button sends "like"; otherwise it sends the kind that the viewer
    // already has.
    QTest::newRow("no reaction") << "" << "like";
    QTest::newRow("loves it") << "love" << "love";
  }

  void reactButtonSendsTheViewersKind() {
    QFETCH(QString, mine);
    QFETCH(QString, sent);
    // The reply says "like" even where "love" was sent. The card must show what the server
    // answered and not what it asked for.
    server->replyJson("POST", "/api/v1/pelora/p/7/react", {{"reactions", reactions(1, {"like"}, "like")}});
    const PostRef post = Post::refFromJson(with(basePost(), {{"reactions", reactions(1, {"love"}, mine.toUtf8())}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    click(shownItem(card, "reactButton"));
    QVERIFY(server->waitForRequests(1));
    // The second pair of parentheses keeps the comma inside the braces from splitting the macro's
    // argument.
    QVERIFY((server->last().json() == json{{"kind", sent.toStdString()}}));
    QTRY_COMPARE(post->reactions.mine, QString("like"));
    QVERIFY(shownTexts(card).contains("👍 1"));
    QTRY_VERIFY(!stateOf(card)->busy());
  }

  void failedReactionKeepsTheRecord() {
    server->replyJson("POST", "/api/v1/pelora/p/7/react", {{"error", "Slow down"}}, 429);
    const PostRef post = Post::refFromJson(basePost());
    QQuickItem *card = show(post);
    QVERIFY(card);
    stateOf(card)->react("love");
    QVERIFY(server->waitForRequests(1));
    QTRY_VERIFY(!stateOf(card)->busy());
    // The record must equal one that was never touched, so nothing of the attempted "love" may
    // remain in it.
    QCOMPARE(post->reactions, Reactions());
    QVERIFY(shownTexts(card).contains("Like"));
    QTRY_COMPARE(toasts, QStringList{"Slow down"});
  }

  void secondTapWhileBusyIsIgnored() {
    auto slow = CannedReply::json({{"reactions", reactions(1, {"like"}, "like")}});
    // The reply has to stay out for longer than the two clicks below, which take at least 100 ms
    // each because click() waits for the item to rest.
    slow.delayMs = 300;
    server->reply("POST", "/api/v1/pelora/p/7/react", slow);
    server->replyJson("POST", "/api/v1/pelora/p/7/vote", {{"poll", nullptr}});
    const json poll{{"total", 0}, {"mine", 0}, {"options", json::array({{{"id", 1}, {"text", "Yes"}}})}};
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"poll", poll}})));
    QVERIFY(card);
    QQuickItem *button = shownItem(card, "reactButton");
    click(button);
    QTRY_VERIFY(stateOf(card)->busy());
    click(button);
    click(shownItem(card, "poll-1"));
    // Taps are ignored while busy, but the button is not disabled.
    QVERIFY(button->isEnabled());
    QTRY_VERIFY(!stateOf(card)->busy());
    QTest::qWait(50);
    // Neither the second reaction nor the vote was sent: one busy flag covers both kinds of
    // action.
    QCOMPARE(server->requests().size(), 1);
    // The same tap works once the reply is in, so it was the flag that held it back before.
    click(shownItem(card, "poll-1"));
    QVERIFY(server->waitForRequests(2));
    QCOMPARE(server->last().path, QByteArray("/api/v1/pelora/p/7/vote"));
  }

  void busyBelongsToThePostNotTheDelegate() {
    auto slow = CannedReply::json({{"reactions", reactions(1, {"like"}, "like")}});
    slow.delayMs = 300;
    server->reply("POST", "/api/v1/pelora/p/7/react", slow);
    const PostRef post = Post::refFromJson(basePost());
    // QPointer becomes null when the card is deleted, so the test holds no dangling pointer.
    QPointer<QQuickItem> first = show(post);
    QVERIFY(first);
    stateOf(first)->reactButton();
    delete first.data(); // scrolled out of the list while the reply is on its way
    QQuickItem *again = show(post);
    QVERIFY(again);
    // The new card was built after the request left, yet it reports busy, so the flag is kept with
    // the post and not in the card.
    QVERIFY(stateOf(again)->busy());
    stateOf(again)->reactButton();
    // The reply reaches the record although the card that sent the request no longer exists.
    QTRY_COMPARE(post->reactions.total, qint64(1));
    QTRY_VERIFY(!stateOf(again)->busy());
    QCOMPARE(server->requests().size(), 1);
    QVERIFY(shownTexts(again).contains("👍 1"));
  }

  void everyCardOfTheRecordSeesTheChange() {
    server->replyJson("POST", "/api/v1/pelora/p/7/react", {{"reactions", reactions(4, {"like"}, "like")}});
    const PostRef post = Post::refFromJson(basePost());
    QQuickItem *one = show(post);
    // Both cards hold the same record, not two copies of it, so a change through one must show in
    // the other.
    QQuickItem *two = show(post);
    QVERIFY(one && two);
    stateOf(one)->reactButton();
    QTRY_VERIFY(shownTexts(two).contains("👍 4"));
  }

  void voteStoresTheReturnedPoll_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<bool>("pollShown");
    const json poll{{"total", 1}, {"mine", 1}, {"options", json::array({{{"id", 1}, {"text", "Yes"}, {"pct", 100}}})}};
    QTest::newRow("a poll") << json{{"poll", poll}} << true;
    // A reply without a poll removes it from the post, and its rows leave the card.
    QTest::newRow("no poll") << json::object() << false;
  }

  void voteStoresTheReturnedPoll() {
    QFETCH(json, reply);
    QFETCH(bool, pollShown);
    server->replyJson("POST", "/api/v1/pelora/p/7/vote", reply);
    const json poll{{"total", 0}, {"mine", 0}, {"options", json::array({{{"id", 1}, {"text", "Yes"}}})}};
    const PostRef post = Post::refFromJson(with(basePost(), {{"poll", poll}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    // The signal is declared by the QML item, so it is named by text; there is no C++ member to
    // point at.
    QSignalSpy changed(card, SIGNAL(changed()));
    click(shownItem(card, "poll-1"));
    QVERIFY(server->waitForRequests(1));
    QVERIFY((server->last().json() == json{{"option", 1}}));
    QTRY_VERIFY(pollShown ? post->poll->mine == 1 : !post->poll);
    QTRY_COMPARE(bool(shownItem(card, "poll-1")), pollShown);
    if (pollShown)
      QVERIFY(shownTexts(card).contains("✓ Yes"));
    // A vote rewrites the record without emitting changed(), whereas saving and pinning do emit
    // it.
    QCOMPARE(changed.count(), 0);
  }

  void saveAndPinWriteTheRecord_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<json>("reply");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("message");
    const QByteArray save = "/api/v1/pelora/p/7/save", pin = "/api/v1/pelora/p/7/pin";
    QTest::newRow("save") << "save" << save << json{{"saved", true}} << true << "Saved.";
    QTest::newRow("unsave") << "save" << save << json{{"saved", false}} << false << "Removed from Saved.";
    QTest::newRow("pin") << "pin" << pin << json{{"pinned", true}} << true << "Pinned to your profile.";
    // The text "yes" is not the boolean true and reads as false, so the toast says that the pin
    // was taken away.
    QTest::newRow("unpin") << "pin" << pin << json{{"pinned", "yes"}} << false << "Unpinned.";
  }

  void saveAndPinWriteTheRecord() {
    QFETCH(QString, value);
    QFETCH(QByteArray, path);
    QFETCH(json, reply);
    QFETCH(bool, on);
    QFETCH(QString, message);
    server->replyJson("POST", path, reply);
    const PostRef post =
        Post::refFromJson(with(basePost(), {{"mine", true}, {"can_pin", true}, {"saved", !on}, {"pinned", !on}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    QSignalSpy changed(card, SIGNAL(changed()));
    stateOf(card)->menu(value);
    QVERIFY(server->waitForRequests(1));
    QCOMPARE(server->last().path, path);
    // Once changed() has come, the record and the toast must already be up to date; both are
    // compared without a retry.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(value == "save" ? post->saved : post->pinned, on);
    QCOMPARE(toasts, QStringList{message});
    if (value == "pin")
      QCOMPARE(shownTexts(card).contains("📌 Pinned ·"), on);
  }

  void failedSaveKeepsTheRecord() {
    server->replyJson("POST", "/api/v1/pelora/p/7/save", {{"error", "No"}}, 500);
    const PostRef post = Post::refFromJson(basePost());
    QQuickItem *card = show(post);
    QVERIFY(card);
    QSignalSpy changed(card, SIGNAL(changed()));
    stateOf(card)->menu("save");
    QVERIFY(server->waitForRequests(1));
    QTRY_COMPARE(toasts, QStringList{"No"});
    QCOMPARE(post->saved, false);
    // A failed save must not tell the list that something has changed.
    QCOMPARE(changed.count(), 0);
  }

  void snoozeAndUnfollowDropThePost_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("snooze") << "snooze";
    QTest::newRow("unfollow") << "unfollow";
  }

  void snoozeAndUnfollowDropThePost() {
    QFETCH(QString, value);
    // The request concerns the post's owner and not the post, hence the user path.
    server->replyJson("POST", "/api/v1/pelora/u/asha/follow", {{"follow", {{"state", value.toStdString()}}}});
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    QSignalSpy gone(card, SIGNAL(gone()));
    stateOf(card)->menu(value);
    QVERIFY(server->waitForRequests(1));
    QVERIFY((server->last().json() == json{{"action", value.toStdString()}}));
    // gone() tells whoever shows the card to remove it, and it must come once.
    QTRY_COMPARE(gone.count(), 1);
    QCOMPARE(toasts, QStringList{value == "snooze" ? "Snoozed for 30 days." : "Unfollowed. You stay friends."});
  }

  void untagTellsTheOwner() {
    server->replyJson("POST", "/api/v1/pelora/p/7/untag", {{"ok", true}});
    const PostRef post = Post::refFromJson(with(basePost(), {{"tagged_me", true}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    QSignalSpy changed(card, SIGNAL(changed()));
    stateOf(card)->menu("untag");
    QTRY_COMPARE(changed.count(), 1);
    // The record keeps its flag; the card makes the removal known through changed() and the toast.
    QCOMPARE(post->taggedMe, true);
    QCOMPARE(toasts, QStringList{"Your tag was removed."});
  }

  void theRecordOfARebuiltCardIsTheNewOne() {
    const PostRef first = Post::refFromJson(basePost());
    const PostRef second = Post::refFromJson(with(basePost(8), {{"text", "Second"}}));
    QQuickItem *card = show(first);
    QVERIFY(card);
    // Gives the living card another post, as a list does when it reuses a row. The state must drop
    // the first record and work on the second.
    card->setProperty("post", postVariant(second));
    QCOMPARE(stateOf(card)->working(), second);
    QTRY_VERIFY(shownTexts(card).contains("Second"));
  }

  void menuShowsItsEntries() {
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    click(shownItem(card, "menuButton"));
    QQuickItem *entry = nullptr;
    // The menu is searched from the window's content, because a popup does not lie inside the
    // card.
    QTRY_VERIFY((entry = shownItem(view->contentItem(), "menu-report")));
    QCOMPARE(entry->property("text").toString(), QString("Report"));
  }

  // Through the real items: the "⋯" button, then the entry; the request shows what it passed.
  void menuEntryClickSendsItsRequest_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<json>("body");
    const json mine{{"mine", true}, {"can_pin", true}};
    // The empty object is the whole expected body: these actions are told by their path, while the
    // follow actions also name what to do.
    QTest::newRow("save") << json::object() << "save" << QByteArray("/api/v1/pelora/p/7/save") << json::object();
    QTest::newRow("pin") << mine << "pin" << QByteArray("/api/v1/pelora/p/7/pin") << json::object();
    QTest::newRow("snooze") << json::object() << "snooze" << QByteArray("/api/v1/pelora/u/asha/follow")
                            << json{{"action", "snooze"}};
    QTest::newRow("unfollow") << json::object() << "unfollow" << QByteArray("/api/v1/pelora/u/asha/follow")
                              << json{{"action", "unfollow"}};
    QTest::newRow("untag") << json{{"tagged_me", true}} << "untag" << QByteArray("/api/v1/pelora/p/7/untag")
                           << json::object();
  }
  void menuEntryClickSendsItsRequest() {
    QFETCH(json, fields);
    QFETCH(QString, value);
    QFETCH(QByteArray, path);
    QFETCH(json, body);
    // One empty reply serves for each action, because the test looks at what was sent and not at
    // what the card makes of the answer.
    server->replyJson("POST", path, json::object());
    QQuickItem *card = show(Post::refFromJson(with(basePost(), fields)));
    QVERIFY(card);
    click(shownItem(card, "menuButton"));
    QQuickItem *entry = nullptr;
    QTRY_VERIFY((entry = shownItem(view->contentItem(), ("menu-" + value).toUtf8().constData())));
    click(entry);
    QVERIFY(server->waitForRequests(1));
    // One click must send one request, even though it passes through the button, the menu and the
    // entry.
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(server->last().path, path);
    QVERIFY2(server->last().json() == body, server->last().body.constData());
  }

  // Every entry's text takes the theme's colour, in the dark theme as in the light one.
  void menuTextFollowsTheTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
  }
  void menuTextFollowsTheTheme() {
    QFETCH(bool, dark);
    // Set before the card is built, so the menu opens under the theme being tested.
    HudTheme::instance()->setDark(dark);
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    click(shownItem(card, "menuButton"));
    QQuickItem *entry = nullptr;
    QTRY_VERIFY((entry = shownItem(view->contentItem(), "menu-report")));
    QQuickItem *label = entry->property("contentItem").value<QQuickItem *>();
    QVERIFY(label);
    // The theme's colours move over a short animation; the text must follow it to its end.
    const auto text = [label] { return label->property("color").value<QColor>(); };
    QTRY_VERIFY2(dark ? text().lightness() > 160 : text().lightness() < 100, qPrintable(text().name()));
    QCOMPARE(text().rgb(), HudTheme::instance()->onSurface().rgb());
    // The theme object is shared by the whole run, so the dark theme is put back for the tests
    // that follow.
    HudTheme::instance()->setDark(true);
  }

  void pickerOffersTheServersReactions() {
    // The picker takes its choices from the option record, so that has to be loaded before the
    // card is shown.
    loadMeta();
    server->replyJson("POST", "/api/v1/pelora/p/7/react", {{"reactions", reactions(1, {"haha"}, "haha")}});
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    click(shownItem(card, "pickButton"));
    QQuickItem *haha = nullptr;
    QTRY_VERIFY((haha = shownItem(view->contentItem(), "pick-haha")));
    // Waits until the entry's lower edge lies inside the window. While the sheet slides in, the
    // entry can still be below it, where a click would miss.
    QTRY_COMPARE(haha->mapToScene(QPointF(0, 0)).y() + haha->height() <= view->height(), true);
    click(haha);
    QVERIFY(server->waitForRequests(1));
    QVERIFY((server->last().json() == json{{"kind", "haha"}}));
  }

  void pickerNeedsTheOptionRecord() {
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    // Without the option record there are no kinds to choose from, so the picker is not offered.
    QVERIFY(!stateOf(card)->canPick());
    QVERIFY(stateOf(card)->pickerChoices().isEmpty());
  }

  void deleteAndBlockAskFirst_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("message");
    const QString block = "Block this person? You will not see each other in Pelora and Glimvo.";
    const QString blocked = "Blocked. You will not see each other in Pelora and Glimvo.";
    QTest::newRow("delete, yes") << "delete" << true << "Delete this post?" << QByteArray("/api/v1/pelora/p/7/delete")
                                 << "Deleted.";
    // The path and the message stay empty in the "no" rows, where nothing may be sent and neither
    // is compared.
    QTest::newRow("delete, no") << "delete" << false << "Delete this post?" << QByteArray() << "";
    QTest::newRow("block, yes") << "block" << true << block << QByteArray("/api/v1/pelora/u/asha/block") << blocked;
    QTest::newRow("block, no") << "block" << false << block << QByteArray() << "";
  }

  void deleteAndBlockAskFirst() {
    QFETCH(QString, value);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QByteArray, path);
    QFETCH(QString, message);
    server->replyJson("POST", "/api/v1/pelora/p/7/delete", {{"ok", true}});
    server->replyJson("POST", "/api/v1/pelora/u/asha/block", {{"blocked", true}});
    answerYes = yes;
    // can_admin allows deleting a post of someone else, so one and the same record serves both
    // delete and block.
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"can_admin", true}})));
    QVERIFY(card);
    QSignalSpy gone(card, SIGNAL(gone()));
    stateOf(card)->menu(value);
    // The mark added by playHost() shows that the question was asked as a dangerous one.
    QTRY_COMPARE(questions, QStringList{question + " (danger)"});
    if (yes) {
      QTRY_COMPARE(gone.count(), 1);
      QCOMPARE(server->requests().size(), 1);
      QCOMPARE(server->last().path, path);
      QCOMPARE(toasts, QStringList{message});
    } else {
      // Time for a request or a gone() that must not come after a "no".
      QTest::qWait(100);
      QCOMPARE(gone.count(), 0);
      QCOMPARE(server->requests().size(), 0);
    }
  }

  void aPostGoneAfterItsCardWentIsStillAnnounced_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("delete") << "delete" << QByteArray("/api/v1/pelora/p/7/delete");
    QTest::newRow("block") << "block" << QByteArray("/api/v1/pelora/u/asha/block");
    QTest::newRow("snooze") << "snooze" << QByteArray("/api/v1/pelora/u/asha/follow");
  }
  void aPostGoneAfterItsCardWentIsStillAnnounced() {
    QFETCH(QString, value);
    QFETCH(QByteArray, path);
    CannedReply slow = CannedReply::json({{"ok", true}});
    // The reply must still be out when the card is deleted below.
    slow.delayMs = 300;
    server->reply("POST", path, slow);
    const PostRef post = Post::refFromJson(with(basePost(), {{"can_admin", true}}));
    QPointer<QQuickItem> card = show(post);
    QVERIFY(card);
    // Listens to the hub, because a deleted card can no longer emit its own gone().
    QSignalSpy gone(RecordHub::instance(), &RecordHub::postGone);
    stateOf(card)->menu(value);
    // Makes sure that the request was sent before the card goes; deleting it earlier would test
    // something else.
    QVERIFY(server->waitForRequests(1));
    delete card.data(); // scrolled out of the list while the reply is on its way
    QTRY_COMPARE(gone.count(), 1);
    // The signal carries the address of the record, by which a list can find the entry to remove.
    QCOMPARE(gone.first().at(0).value<const Post *>(), post.get());
  }

  void failedDeleteKeepsThePost() {
    server->replyJson("POST", "/api/v1/pelora/p/7/delete", {{"error", "Not yours"}}, 403);
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"mine", true}})));
    QVERIFY(card);
    QSignalSpy gone(card, SIGNAL(gone()));
    stateOf(card)->menu("delete");
    // The server's reason is shown, and the post stays where it is.
    QTRY_COMPARE(toasts, QStringList{"Not yours"});
    QCOMPARE(gone.count(), 0);
  }

  void threadClosedAfterADeleteDropsThePost() {
    QQuickItem *card = show(Post::refFromJson(basePost()));
    QVERIFY(card);
    QSignalSpy gone(card, SIGNAL(gone()));
    click(shownItem(card, "postText"));
    // The thread's page hands back the text "deleted" when its post was removed there. The card
    // then emits gone() and does not fetch the post again.
    QVERIFY(closePushed("PostScreen", QString("deleted")));
    QCOMPARE(pushes.last().properties.value("postId").toLongLong(), qint64(7));
    QTRY_COMPARE(gone.count(), 1);
    QCOMPARE(server->requests().size(), 0);
  }

  void backFromTheThreadTheCardShowsThePostAsTheServerHasIt() {
    json fresh = with(basePost(), {{"text", "Fresh words"}, {"comments", 5}});
    server->replyJson("GET", "/api/v1/pelora/p/7", {{"post", fresh}, {"comments", json::array()}});
    const PostRef post = Post::refFromJson(basePost());
    QQuickItem *card = show(post);
    QVERIFY(card);
    stateOf(card)->openThread();
    // An empty result means an ordinary way back, after which the card fetches the post once more.
    QVERIFY(closePushed("PostScreen", QVariant()));
    // The test's own reference sees the new text, so the record is updated in place and other
    // holders see it too.
    QTRY_COMPARE(post->text, QString("Fresh words"));
    QTRY_VERIFY(shownTexts(card).contains("5 comments"));
  }

  void failedRefetchKeepsTheCopy() {
    server->replyJson("GET", "/api/v1/pelora/p/7", {{"error", "Gone"}}, 404);
    const PostRef post = Post::refFromJson(basePost());
    QQuickItem *card = show(post);
    QVERIFY(card);
    stateOf(card)->openThread();
    QVERIFY(closePushed("PostScreen", QVariant()));
    QVERIFY(server->waitForRequests(1));
    // A failed refetch shows nothing that could be waited for, so the reply gets 100 ms to be
    // dealt with.
    QTest::qWait(100);
    QCOMPARE(post->text, QString("Hello from Pune"));
    QVERIFY(toasts.isEmpty());
  }

  void inTheThreadTheBodyDoesNotOpenIt() {
    // The second argument marks the card as standing in its own thread, where a tap on the text
    // has nothing to open.
    QQuickItem *card = show(Post::refFromJson(basePost()), true);
    QVERIFY(card);
    click(shownItem(card, "postText"));
    QTest::qWait(100);
    QVERIFY(pushes.isEmpty());
  }

  void commentOpensTheThreadOrTellsTheOwner() {
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"comments", 2}})));
    QVERIFY(card);
    click(shownItem(card, "commentButton"));
    QTRY_COMPARE(pushes.size(), 1);
    QCOMPARE(pushes.last().screen, QString("PostScreen"));
    // Ends the first card's visit to the thread; with this answer it does not fetch the post
    // again.
    Nav::instance()->answer(pushes.last().request, QString("deleted"));
    QQuickItem *head = show(Post::refFromJson(with(basePost(), {{"comments", 2}})), true);
    QVERIFY(head);
    // With this set the card emits comment() for its owner to handle and pushes no page. The
    // button and the count must both follow it.
    head->setProperty("handlesComment", true);
    QSignalSpy comment(head, SIGNAL(comment()));
    click(shownItem(head, "commentButton"));
    click(shownItem(head, "commentsCount"));
    QTRY_COMPARE(comment.count(), 2);
    // Still the one push made by the first card.
    QCOMPARE(pushes.size(), 1);
  }

  void sharingAddsOneShare_data() {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<qint64>("shares");
    // A result of true adds one to the 2 shares. An empty result means that the composer was left
    // without posting, and the count stays.
    QTest::newRow("posted") << QVariant(true) << qint64(3);
    QTest::newRow("left") << QVariant() << qint64(2);
  }

  void sharingAddsOneShare() {
    QFETCH(QVariant, result);
    QFETCH(qint64, shares);
    const PostRef post = Post::refFromJson(with(basePost(), {{"kind", "share"}, {"shares", 2}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    click(shownItem(card, "shareButton"));
    QVERIFY(closePushed("ComposeScreen", result));
    // The composer gets the very record, while the text and the files start empty.
    QCOMPARE(postFromVariant(pushes.last().properties.value("sharePost")), post);
    QCOMPARE(pushes.last().properties.value("initialText").toString(), QString());
    QVERIFY(pushes.last().properties.value("initialFiles").toList().isEmpty());
    QTRY_COMPARE(post->shares, shares);
    QCOMPARE(toasts, result.toBool() ? QStringList{"Posted."} : QStringList{});
    if (result.toBool())
      QVERIFY(shownTexts(card).contains("3 shares"));
  }

  void aPostThatCannotBeSharedOpensNothing() {
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"can_share", false}})));
    QVERIFY(card);
    // The button is shown even so, but the tap must not lead to the composer.
    click(shownItem(card, "shareButton"));
    QTest::qWait(100);
    QVERIFY(pushes.isEmpty());
  }

  void anEditReplacesThePost() {
    const PostRef post = Post::refFromJson(with(basePost(), {{"mine", true}}));
    // A separate record, as the edit page would hand it back. Its content has to move into the
    // record that the card already holds.
    const PostRef saved = Post::refFromJson(with(basePost(), {{"mine", true}, {"text", "Edited words"}, {"edited", true}}));
    QQuickItem *card = show(post);
    QVERIFY(card);
    QSignalSpy changed(card, SIGNAL(changed()));
    stateOf(card)->menu("edit");
    QVERIFY(closePushed("EditPostScreen", postVariant(saved)));
    QCOMPARE(postFromVariant(pushes.last().properties.value("post")), post);
    QTRY_COMPARE(post->text, QString("Edited words"));
    // The list is told once that the post has changed.
    QCOMPARE(changed.count(), 1);
    QTRY_VERIFY(shownTexts(card).contains("· edited"));
  }

  void menuOpeners() {
    QQuickItem *card = show(Post::refFromJson(with(basePost(), {{"mine", true}})));
    QVERIFY(card);
    stateOf(card)->menu("boost");
    QTRY_COMPARE(pushes.size(), 1);
    QCOMPARE(pushes.last().screen, QString("AdsScreen"));
    // The post's id stands at the end of the value.
    QCOMPARE(pushes.last().properties.value("boost").toString(), QString("pelora::7"));
    // The menu of an own post has no report entry. menu() is called with the value directly, so
    // the action can be tested on the same card.
    stateOf(card)->menu("report");
    QTRY_COMPARE(reports.size(), 1);
    QCOMPARE(reports.first().kind, QString("pelora_post"));
    QCOMPARE(reports.first().owner, QString("asha"));
    QCOMPARE(reports.first().targetId, qint64(7));
    // The target carries the post's path next to its id and its owner.
    QCOMPARE(reports.first().src, QString("/pelora/p/7"));
  }

  void headerOpeners() {
    // One record that has a group, a status line, reactions and a shared post, so the five openers
    // can be tapped on a single card.
    const json fields{{"group", {{"id", 5}, {"name", "Pune Cyclists"}}},
                      {"status", "held"},
                      {"reactions", reactions(2, {"like"})},
                      {"kind", "share"},
                      {"shared", {{"id", 3}, {"owner", person("ravi", "Ravi K")}, {"text", "Original"}}}};
    QQuickItem *card = show(Post::refFromJson(with(basePost(), fields)));
    QVERIFY(card);
    const QList<std::pair<QString, QString>> taps{{"authorName", "ProfileScreen"}, {"groupName", "GroupScreen"},
                                                  {"statusLine", "GuardScreen"},  {"reactionsLine", "ReactionsScreen"},
                                                  {"sharedBox", "PostScreen"}};
    for (const auto &[part, screen] : taps) {
      click(shownItem(card, part));
      QTRY_VERIFY2(!pushes.isEmpty() && pushes.last().screen == screen, qPrintable(part));
      // Closes the page again before the next tap, so that no request is left waiting and the last
      // push belongs to the part just tapped.
      Nav::instance()->answer(pushes.last().request, QVariant());
    }
    QCOMPARE(pushes.at(0).properties.value("username").toString(), QString("asha"));
    QCOMPARE(pushes.at(1).properties.value("groupId").toLongLong(), qint64(5));
    // The pushes stand in the order of the taps. The reactions page gets the id of the card's own
    // post, 7, and the shared box that of the original, 3.
    QCOMPARE(pushes.at(3).properties.value("postId").toLongLong(), qint64(7));
    QCOMPARE(pushes.at(4).properties.value("postId").toLongLong(), qint64(3));
  }

  void linkCardOpensTheServersAddressOutside_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");
    QTest::newRow("server path") << "/static/menu.html" << "/static/menu.html";
    QTest::newRow("web address") << "https://example.org/a?b=1" << "https://example.org/a?b=1";
  }

  void linkCardOpensTheServersAddressOutside() {
    QFETCH(QString, url);
    QFETCH(QString, opened);
    // The rows are built before init() has run for them, so the test server's address is put in
    // front of a path here. A full web address stays as it is.
    if (opened.startsWith('/'))
      opened.prepend(server->base());
    launched.clear();
    // Sends launches to a recorder, so the test opens nothing outside itself. It is set back
    // below, so later tests do not record into this list.
    setChannelSend(&recordLaunch);
    QQuickItem *card = show(Post::refFromJson(
        with(basePost(), {{"card", {{"kind", "link"}, {"url", url.toStdString()}, {"title", "Menu"}}}})));
    QVERIFY(card);
    click(shownItem(card, "linkCard"));
    QTRY_COMPARE(launched, QStringList{opened});
    setChannelSend(nullptr);
    // A link leaves the app through the launcher and must not push a page as well.
    QVERIFY(pushes.isEmpty());
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestPostCard test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_post_card.moc"

// The compose page and the post editor against the test server: the forms they send, their
// limits and checks, the poll answers, the kept and dropped media, and what they close with.
#include "compose_screen.h"
#include "edit_post_screen.h"
#include "pickers.h"
#include "pictures.h"
#include "post_card.h"

#include "qml_items.h"
#include "qml_load.h"
#include "screen_fixture.h"

#include <QFile>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

using nlohmann::json;

namespace {

// The reply for /meta, holding the numbers the tests count on: backgrounds allow 20 characters,
// the poll limit is `pollMax`, and "group" is one of the four audiences, so the page's own
// audience list comes out as three.
json metaRecord(int pollMax = 6) {
  return {{"me", {{"username", "asha"}, {"name", "Asha Rao"}}},
          {"visibility",
           {{{"key", "public"}, {"label", "Public"}},
            {{"key", "friends"}, {"label", "Friends"}},
            {{"key", "only_me"}, {"label", "Only me"}},
            {{"key", "group"}, {"label", "Group"}}}},
          {"backgrounds",
           {{{"key", "sunset"}, {"css", "linear-gradient(#ff7a18, #af002d)"}, {"dark", false}},
            {{"key", "lemon"}, {"css", "#fff4a3"}, {"dark", true}}}},
          {"bg_max_chars", 20},
          {"poll_max", pollMax}};
}

// A post by the signed-in user with two pictures and one video. `fields` replaces whole top-level
// keys: passing "media" or "owner" swaps the entire value, with no merging inside it. The id 7 is
// the one in the edit paths below, so a test that changes it must also serve another path.
json postJson(json fields = json::object()) {
  json post = {{"id", 7},
               {"owner", {{"username", "asha"}, {"name", "Asha Rao"}}},
               {"text", "Old words"},
               {"kind", "photo"},
               {"visibility", "friends"},
               {"feeling", "happy"},
               {"media", {{{"url", "/media/a.png"}}, {{"url", "/media/b.png"}}, {{"url", "/media/c.mp4"}, {"video", true}}}},
               {"mine", true}};
  post.update(fields);
  return post;
}

// A file held in memory: no path, only bytes. It is the counterpart of video(), which gives a path
// and no bytes, so between them the tests cover both ways a file can reach the form.
UploadFile picture(const QString &name) { return {name, std::nullopt, QByteArray("not really a picture")}; }
// A file picked by path, written into `dir` so it can be sent.
UploadFile video(const QTemporaryDir &dir, const QString &name) {
  QFile file(dir.filePath(name));
  if (file.open(QIODevice::WriteOnly))
    file.write("not really a film");
  return {name, dir.filePath(name), std::nullopt};
}

// Names count from 1, so pictures(6, "b") gives b1.jpg to b6.jpg and a test can tell from a name
// which files were cut off.
std::vector<UploadFile> pictures(int count, const QString &stem) {
  std::vector<UploadFile> files;
  for (int i = 1; i <= count; ++i)
    files.push_back(picture(stem + QString::number(i) + ".jpg"));
  return files;
}

// The text fields of a form, in order, as "name=value".
QStringList fieldsOf(const RecordedRequest &request) {
  // A part without a file name counts as a text field. One sent empty shows as "bg=", so the
  // comparisons tell a field that is sent empty from one that is left out.
  QStringList fields;
  for (const MultipartPart &part : request.parts())
    if (part.fileName.isEmpty())
      fields << QString::fromUtf8(part.name + "=" + part.data);
  return fields;
}

// The file parts, in order, as "name:file".
QStringList filesOf(const RecordedRequest &request) {
  QStringList files;
  for (const MultipartPart &part : request.parts())
    if (!part.fileName.isEmpty())
      files << QString::fromUtf8(part.name + ":" + part.fileName);
  return files;
}

} // namespace

// ScreenFixture supplies the server, the client, the view and the recorded toasts, which the tests
// use unqualified. A typical test lets init() set the replies, makes a page with compose() or
// edit(), drives its state object, and then reads the recorded request or the toasts.
class TestCompose : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // The item last made by open(), living in the view. It is null until compose() or edit() has
  // run, so shownItem(page, ...) is of use only after one of them.
  QQuickItem *page = nullptr;

  // Sets the usual replies and loads the client from them. A test may call it again with another
  // `pollMax`, or set its own reply for the same path afterwards, and relies on the later one
  // being used.
  void serve(int pollMax = 6) {
    server->replyJson("GET", "/api/v1/pelora/meta", metaRecord(pollMax));
    // The groups are mixed on purpose: two the user belongs to, one still "pending" and one under
    // "others". Only ids 3 and 5 should be offered, which with the timeline row makes three rows
    // and puts group 5 at index 2.
    server->replyJson("GET", "/api/v1/pelora/groups",
                      {{"mine",
                        {{{"id", 3}, {"name", "Pune runners"}, {"role", "member"}},
                         {{"id", 4}, {"name", "Asked to join"}, {"role", "pending"}},
                         {{"id", 5}, {"name", "Cooks"}, {"role", "admin"}}}},
                       {"others", {{{"id", 9}, {"name", "Elsewhere"}}}}});
    server->replyJson("GET", "/api/v1/pelora/friends",
                      {{"friends",
                        {{{"username", "ravi"}, {"name", "Ravi Kumar"}},
                         {{"username", "meera"}, {"name", "Meera Iyer"}},
                         {{"username", "kabir"}, {"name", "Kabir Shah"}}}}});
    // The "status" in this reply decides how the page ends after sending; outcomes() replaces the
    // reply to try the other values.
    server->replyJson("POST", "/api/v1/pelora/posts", {{"post", postJson({{"id", 99}, {"status", "active"}})}});
    // Every picture a test puts on the page, so that none fails to load.
    for (const char *path : {"/media/a.png", "/media/b.png", "/media/made/1.png", "/media/stickers/1.png"})
      server->reply("GET", path, CannedReply::raw(pictureBytes(), 200, "image/png"));
    // Waited for here so that the limits and audiences are known before a test makes its page. The
    // requests made by the load are then forgotten, leaving only what the page itself sends.
    QCoro::waitFor(pelora->load());
    server->clearRequests();
  }

  // The page, made from QML with `properties`, in a view whose page host is played here.
  template <class State> State *open(const QByteArray &type, const QByteArray &properties) {
    // A view that is already open is reused, because a test that hands over a C++ value must first
    // open the view and set the context property its `properties` name. Opening a new one here
    // would lose that property. A failure gives null, which the callers check with QVERIFY.
    if (!view && !openView(700, 1100))
      return nullptr;
    // `properties` is pasted into the QML as it stands, so it must be valid inside an object:
    // "groupId: 3" gives ComposeScreen { width: 700; height: 1100; groupId: 3 }. Several are
    // parted by semicolons.
    page = loadQmlItem(view.get(), type + " { width: 700; height: 1100; " + properties + " }");
    if (!page)
      return nullptr;
    // The two pages keep their state under different property names. If the property does not hold
    // a `State`, value() gives null and the test stops at its QVERIFY.
    return page->property(type == "ComposeScreen" ? "composeState" : "editState").template value<State *>();
  }

  ComposeScreenState *compose(const QByteArray &properties = "") {
    return open<ComposeScreenState>("ComposeScreen", properties);
  }

  // Sends and gives the create request.
  RecordedRequest sendAndWait(ComposeScreenState *state) {
    // Cleared first, so that the last request to the posts path can only come from this send.
    server->clearRequests();
    state->requestSend();
    // requestSend() does not wait, so the event loop has to run until the server has seen the
    // request. On a timeout an empty request is returned: the caller's comparison then fails,
    // where last() on an empty list would crash. Only the request is waited for, not the page's
    // handling of the reply.
    if (!QTest::qWaitFor([&] { return !server->requestsTo("/api/v1/pelora/posts").isEmpty(); }))
      return {};
    return server->requestsTo("/api/v1/pelora/posts").last();
  }

  // Opens the compose page as an opener does; `result` gets what the opener's wait gives.
  static QCoro::Task<> openAndWait(QQuickItem *from, QVariantMap properties, QVariant *result, bool *done) {
    *result = co_await nav::openScreen(from, "ComposeScreen", "Post", properties);
    *done = true;
  }

private slots:
  void initTestCase() { prepareScreenRun(dir); }

  // Runs before each data row too, so a reply replaced by one row does not carry over to the next.
  void init() {
    reset();
    serve();
  }

  // open() reuses any view it finds, so the view has to go here for the next test to start with a
  // new page and no old context properties. `page` points into the view and is cleared with it.
  void cleanup() {
    page = nullptr;
    view.reset();
  }

  // Each form's fields in order, with what is sent empty, and its file parts.
  void createPostForms_data() {
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QStringList>("expectedFields");
    QTest::addColumn<QStringList>("expectedFiles");
    QTest::newRow("timeline, bare text") << QByteArray() << QStringList{"text=Hello", "bg=", "visibility=friends", "feeling="}
                                         << QStringList{};
    // A group changes two fields: the visibility becomes "group" and group_id is added at the end.
    // A timeline post has no group_id at all.
    QTest::newRow("group") << QByteArray("groupId: 3")
                           << QStringList{"text=Hello", "bg=", "visibility=group", "feeling=", "group_id=3"} << QStringList{};
  }

  void createPostForms() {
    QFETCH(QByteArray, properties);
    QFETCH(QStringList, expectedFields);
    QFETCH(QStringList, expectedFiles);
    ComposeScreenState *state = compose(properties);
    QVERIFY(state);
    // The blanks around the words are trimmed when the form is made, so both rows expect
    // "text=Hello".
    state->setText("  Hello  ");
    const RecordedRequest request = sendAndWait(state);
    QCOMPARE(fieldsOf(request), expectedFields);
    QCOMPARE(filesOf(request), expectedFiles);
  }

  void everyFieldOfANewPost() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    // The friends arrive by a request of their own after the page is made, so the test waits for
    // them before ticking any.
    QTRY_VERIFY(state->hasFriends());
    state->setText("Which hill?");
    state->setFeeling(" adventurous ");
    state->chooseBackground("sunset");
    // Meera is ticked before Ravi although the friends reply lists Ravi first; the form's
    // "tags=meera,ravi" matches the order of ticking, not that of the reply.
    state->toggleTag("meera");
    state->toggleTag("ravi");
    state->toggleTag("kabir");
    state->toggleTag("kabir"); // unticked again
    state->togglePoll();
    state->setAnswer(0, "Sinhagad");
    // A blank answer between two real ones is dropped and the rest are trimmed and joined by line
    // breaks: "Sinhagad", "   ", " Rajgad " becomes "Sinhagad\nRajgad".
    state->setAnswer(1, "   ");
    state->setAnswer(2, " Rajgad ");
    state->setAiMade(true);
    state->chooseAudience(0); // public
    const RecordedRequest request = sendAndWait(state);
    // A background chosen before poll mode is still sent with the poll.
    QCOMPARE(fieldsOf(request), (QStringList{"text=Which hill?", "bg=sunset", "visibility=public", "feeling=adventurous",
                                             "ai_made=1", "tags=meera,ravi", "poll=Sinhagad\nRajgad"}));
  }

  void filesDropTheBackgroundAndTravelAsFiles() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->setText("Trip");
    state->chooseBackground("sunset");
    state->take({picture("a.jpg"), video(dir, "b.mp4")});
    // Taking files clears the background at once, not only when the form is built, so the state is
    // checked before sending.
    QCOMPARE(state->bg(), QString());
    const RecordedRequest request = sendAndWait(state);
    QCOMPARE(fieldsOf(request), (QStringList{"text=Trip", "bg=", "visibility=friends", "feeling="}));
    QCOMPARE(filesOf(request), (QStringList{"files:a.jpg", "files:b.mp4"}));
  }

  // What the page's toolbox holds goes with the post: it drops the background and lets a post
  // without words go.
  void toolboxItemsTravelWithThePost() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    QQuickItem *tools = shownItem(page, "mediaTools");
    QVERIFY(tools);
    QVERIFY(tools->property("full").toBool());
    // The toolbox on show and the state must share one controller; otherwise the calls on tools()
    // below would fill a toolbox whose items never reach the form.
    QCOMPARE(tools->property("controller").value<MediaToolsController *>(), state->tools());
    state->chooseBackground("sunset");
    QVERIFY(state->coloured());
    // The two kinds of sticker travel differently: one known by its server path goes as the text
    // field "stickers", a picked picture goes as a file part "sticker_files".
    state->tools()->toggleSticker("/media/stickers/1.png");
    state->tools()->addStickerFile(picture("mine.png"));
    QVERIFY(!state->showBackgrounds());
    const RecordedRequest request = sendAndWait(state);
    QCOMPARE(fieldsOf(request), (QStringList{"text=", "bg=", "visibility=friends", "feeling=", "stickers=/media/stickers/1.png"}));
    QCOMPARE(filesOf(request), QStringList{"sticker_files:mine.png"});
  }

  // The emoji go into the field on show: the plain one, or the coloured one on a background.
  void emojiGoIntoTheShownField_data() {
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QString() << QString("textField");
    QTest::newRow("coloured") << QString("sunset") << QString("colouredField");
  }

  void emojiGoIntoTheShownField() {
    QFETCH(QString, background);
    QFETCH(QString, field);
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->setText("Hi");
    state->chooseBackground(background);
    QQuickItem *tools = shownItem(page, "mediaTools");
    QVERIFY(tools);
    // The toolbox's "text" property names the field it types into. It has to follow the switch
    // between the plain and the coloured field, or the emoji would go into the hidden one.
    auto *target = tools->property("text").value<QQuickItem *>();
    QVERIFY(target);
    QCOMPARE(target->objectName(), field);
    auto *toolsState = tools->property("toolsState").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(toolsState, "insertInto", Q_ARG(QObject *, target), Q_ARG(QString, " 😊"),
                                      Q_ARG(bool, false)));
    // Read from the state, not from the field: this shows that text put in by the toolbox gets
    // back to what will be sent.
    QCOMPARE(state->text(), QString("Hi 😊"));
  }

  void sharingAPostThatSharesPointsAtTheFirst() {
    // Post 12 is itself a share of post 7. The preview shows the words and owner of post 7, and
    // the form carries share_id=7, so a share of a share does not build a chain.
    const PostRef post = Post::refFromJson(postJson(
        {{"id", 12}, {"kind", "share"}, {"shared", {{"id", 7}, {"owner", {{"name", "Ravi Kumar"}}}, {"text", "First words"}}}}));
    view.reset();
    QVERIFY(openView(700, 1100));
    view->rootContext()->setContextProperty("sharedPost", postVariant(post));
    ComposeScreenState *state = compose("sharePost: sharedPost");
    QVERIFY(state);
    QVERIFY(state->sharing());
    QCOMPARE(state->previewOwner(), QString("Ravi Kumar"));
    QCOMPARE(state->previewText(), QString("First words"));
    QCOMPARE(state->title(), QString("Share to VELUNA Pelora"));
    QVERIFY(!shownItem(page, "addMedia") && !shownItem(page, "aiTick") && !shownItem(page, "groupChoice"));
    QVERIFY(shownItem(page, "mediaTools") && !shownItem(page, "mediaTools")->property("full").toBool());
    // A request that should not happen cannot be waited for, so a short pause gives a wrong one
    // time to arrive before the check.
    QTest::qWait(100);
    // Sharing loads no groups.
    QVERIFY(server->requestsTo("/api/v1/pelora/groups").isEmpty());
    const RecordedRequest request = sendAndWait(state);
    // A share starts out public, while a plain new post starts with "friends". The empty text is
    // accepted because the shared post is the content.
    QCOMPARE(fieldsOf(request), (QStringList{"text=", "bg=", "visibility=public", "feeling=", "share_id=7"}));
  }

  // The preview's pager is laid out while the page still has no width: it starts on page one.
  void sharedPreviewStartsAtItsFirstPage() {
    QVERIFY(openView(700, 1100));
    view->rootContext()->setContextProperty("sharedPost", postVariant(Post::refFromJson(postJson())));
    ComposeScreenState *state = compose("sharePost: sharedPost");
    QVERIFY(state);
    QQuickItem *pager = nullptr;
    QTRY_VERIFY((pager = shownItem(page, "mediaPager")));
    // Layout goes on after the pager first appears. The pause lets a late change of width move the
    // pager if it is going to, so that the index is checked once things have settled.
    QTest::qWait(300);
    QCOMPARE(pager->property("currentIndex").toInt(), 0);
    QVERIFY(shownTexts(page).contains("1/3"));
  }

  // A link card is sent as four card_ fields after the usual ones. Like a shared post it starts
  // out public, and here the opener's initial text goes along as the post's words.
  void sharingALinkSendsItsCard() {
    LinkCard card;
    card.kind = "video";
    card.url = "https://x.example/v";
    card.title = "A film";
    card.thumb = "/media/t.png";
    QVERIFY(openView(700, 1100));
    view->rootContext()->setContextProperty("sharedCard", QVariant::fromValue(card));
    ComposeScreenState *state = compose("card: sharedCard; initialText: \"Look\"");
    QVERIFY(state);
    QCOMPARE(state->text(), QString("Look"));
    const RecordedRequest request = sendAndWait(state);
    QCOMPARE(fieldsOf(request), (QStringList{"text=Look", "bg=", "visibility=public", "feeling=", "card_kind=video",
                                             "card_url=https://x.example/v", "card_title=A film",
                                             "card_thumb=/media/t.png"}));
  }

  void initialFilesArriveByPathAndAreSent() {
    QVERIFY(openView(700, 1100));
    view->rootContext()->setContextProperty("sharedFiles",
                                            QVariantList{QVariant::fromValue(pickers::PickedFile(video(dir, "p.jpg")))});
    ComposeScreenState *state = compose("initialFiles: sharedFiles");
    QVERIFY(state);
    QCOMPARE(int(state->files().size()), 1);
    // The path is kept as given, so the file must still exist when the post is sent.
    QCOMPARE(state->files().front().path, std::optional<QString>(dir.filePath("p.jpg")));
    const RecordedRequest request = sendAndWait(state);
    QCOMPARE(filesOf(request), QStringList{"files:p.jpg"});
  }

  void checksBeforeSending_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("poll");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("toast");
    QTest::newRow("only blanks") << "   " << false << QStringList{} << "Write something or add a photo first.";
    // The blank second answer does not count, which leaves one and so fails the check for two.
    QTest::newRow("poll, one answer") << "Tea?" << true << QStringList{"Yes", " "} << "Write the question and at least two answers.";
    // The check for words comes before the check of the answers: with two good answers but no
    // question, the toast is the general one.
    QTest::newRow("poll, no question") << " " << true << QStringList{"Yes", "No"} << "Write something or add a photo first.";
  }

  void checksBeforeSending() {
    QFETCH(QString, text);
    QFETCH(bool, poll);
    QFETCH(QStringList, answers);
    QFETCH(QString, toast);
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->setText(text);
    if (poll)
      state->togglePoll();
    for (int i = 0; i < answers.size(); ++i)
      state->setAnswer(i, answers.at(i));
    server->clearRequests();
    // send() is awaited directly here, unlike in sendAndWait(), because no request is expected.
    // When it returns, the check has run and its toast has been recorded.
    QCoro::waitFor(state->send());
    QCOMPARE(toasts, QStringList{toast});
    QVERIFY(server->requestsTo("/api/v1/pelora/posts").isEmpty());
    // Stopping at a check must leave the page ready for another try.
    QVERIFY(!state->busy());
  }

  void limitsCutWhatIsTyped() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->setText(QString(7000, 'a'));
    QCOMPARE(state->text().size(), 6000);
    state->setFeeling(QString(70, 'f'));
    QCOMPARE(state->feeling().size(), 60);
    state->setAnswer(0, QString(90, 'x'));
    QCOMPARE(state->answers().at(0).size(), 80);
    // Characters as the user sees them: a flag is one, not two code points.
    state->setText(QString());
    state->chooseBackground("sunset");
    QVERIFY(state->coloured());
    // A flag is two code points and four UTF-16 units. Of the 25 flags 20 remain, which is 80
    // units in the string; a limit counted in code points would leave 10. Exactly 20 is still
    // within the limit, so the background stays.
    state->setText(QString("🇮🇳").repeated(25));
    QCOMPARE(state->text(), QString("🇮🇳").repeated(20));
    QCOMPARE(state->textLength(), 20);
    QVERIFY(state->coloured());
  }

  void pollAnswersUpToTheLimit_data() {
    QTest::addColumn<int>("pollMax");
    QTest::newRow("meta says 4") << 4;
    QTest::newRow("meta says 6") << 6;
  }

  void pollAnswersUpToTheLimit() {
    QFETCH(int, pollMax);
    // init() has already served a limit of 6. This second call loads the row's own limit before
    // the page is made.
    serve(pollMax);
    ComposeScreenState *state = compose();
    QVERIFY(state);
    QCOMPARE(state->answers().size(), 3);
    state->togglePoll();
    QTRY_VERIFY(shownItem(page, "addAnswer"));
    // The page starts with three answers, so a limit of 4 allows one more and a limit of 6 allows
    // three. The loop ends only if canAddAnswer() turns false at the limit.
    while (state->canAddAnswer())
      state->addAnswer();
    QCOMPARE(state->answers().size(), pollMax);
    QTRY_VERIFY(!shownItem(page, "addAnswer"));
    state->setAnswer(1, "kept");
    state->togglePoll();
    state->togglePoll();
    QCOMPARE(state->answers().at(1), QString("kept")); // off and on again keeps the answers
  }

  void tenFilesAtMost() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->take(pictures(7, "a"));
    QVERIFY(toasts.isEmpty());
    // Seven files are there and six more come: three fit, b1 to b3, and the other three are
    // dropped with a single toast. The first call stayed within the limit and gave none.
    state->take(pictures(6, "b"));
    QCOMPARE(int(state->files().size()), 10);
    QCOMPARE(state->files().back().name, QString("b3.jpg"));
    QCOMPARE(toasts, QStringList{"A post can have up to 10 photos or videos — the first 10 are added."});
    state->removeFile(0);
    QCOMPARE(state->files().front().name, QString("a2.jpg"));
  }

  void groupChoiceAndAudience() {
    ComposeScreenState *state = compose("groupId: 5");
    QVERIFY(state);
    QCOMPARE(state->hint(), QString("Write something to your group…"));
    // The groups come by a request after the page is made, so the row count and the index mean
    // nothing until the choice is shown.
    QTRY_VERIFY(state->showGroups());
    // Only the groups the user belongs to, after "My timeline".
    QCOMPARE(state->groupRows().size(), 3);
    QCOMPARE(state->groupIndex(), 2);
    QVERIFY(!state->showAudience());
    QTRY_VERIFY(shownItem(page, "groupNote"));
    // Row 0 is the timeline. Going back to it brings the audience choice back with "friends", so
    // the group's own visibility does not stay behind.
    state->chooseGroup(0);
    QVERIFY(state->showAudience());
    QCOMPARE(state->vis(), QString("friends"));
    // The audiences without "group".
    QCOMPARE(state->audiences().size(), 3);
  }

  // A value the drop-down does not offer shows nothing chosen and is still sent.
  void valuesNotOfferedStayUnchanged() {
    ComposeScreenState *state = compose("groupId: 4"); // a group the user only asked to join
    QVERIFY(state);
    QTRY_VERIFY(state->showGroups());
    // -1 means no row is chosen, since a pending group is not offered. The state still holds the
    // id, and the form below carries it.
    QCOMPARE(state->groupIndex(), -1);
    state->setText("Hi");
    const RecordedRequest request = sendAndWait(state);
    QVERIFY(fieldsOf(request).contains("group_id=4"));
  }

  void outcomes_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("expectedToasts");
    QTest::newRow("shown") << "active" << QStringList{};
    QTest::newRow("pending") << "pending" << QStringList{"Thank you. Your post shows in the group once an admin lets it in."};
    // No toast is expected for a held post, because the review screen that opens in the page's
    // place does the telling.
    QTest::newRow("held") << "held" << QStringList{};
  }

  // Run through the root's page host: what the opener's wait gives back.
  void outcomes() {
    QFETCH(QString, status);
    QFETCH(QStringList, expectedToasts);
    server->replyJson("POST", "/api/v1/pelora/posts", {{"post", postJson({{"status", status.toStdString()}})}});
    // The review screen that takes a held post's place reads the user's held items.
    server->replyJson("GET", "/api/v1/guard/mine", {{"items", json::array()}, {"banned", false}, {"ban_until", ""}});
    // openScreen() needs a page host to put the new page in, and a bare item made by open() has
    // none. This test therefore loads a small host page and starts from its "home" item.
    const QString host = dir.filePath("host.qml");
    QVERIFY(writeNavHost(host));
    QVERIFY(loadScreen(QUrl::fromLocalFile(host), 700, 1100));
    QQuickItem *home = shownItem(view->rootObject(), "home");
    QVERIFY(home);
    // A starting value that no outcome gives. A held post should end with an empty QVariant, and
    // without this marker that could not be told from a result that was never written.
    QVariant result = QString("pending");
    bool done = false;
    QVariantMap properties;
    properties.insert("initialText", "Hello");
    properties.insert("initialFiles", QVariantList());
    // Started without being awaited, since the opener stays suspended until the page closes and
    // the test has to send in the meantime. `result` and `done` are locals that the coroutine
    // writes to, so the test waits for `done` before it reads the result.
    openAndWait(home, properties, &result, &done);
    QQuickItem *screen = nullptr;
    QTRY_VERIFY((screen = shownItem(view->rootObject(), "composeScreen")));
    // Taken from the screen the host opened; `page` is not set here, as open() was not used.
    auto *state = screen->property("composeState").value<ComposeScreenState *>();
    QTRY_VERIFY(state->hasFriends());
    state->requestSend();
    QTRY_VERIFY(done);
    // A held post: the review screen took the page's place, and the opener gets nothing.
    QCOMPARE(result, status == "held" ? QVariant() : QVariant(true));
    QCOMPARE(toasts, expectedToasts);
  }

  void aFailedSendKeepsEverything() {
    // The toast shows the "error" text of the reply. The words and the file must survive the
    // refusal so that the user can send again without redoing them.
    server->replyJson("POST", "/api/v1/pelora/posts", {{"error", "Too fast."}}, 429);
    ComposeScreenState *state = compose();
    QVERIFY(state);
    state->setText("Again");
    state->take({picture("a.jpg")});
    QCoro::waitFor(state->send());
    QCOMPARE(toasts, QStringList{"Too fast."});
    QVERIFY(!state->busy());
    QCOMPARE(state->text(), QString("Again"));
    QCOMPARE(int(state->files().size()), 1);
  }

  void tagSheetFindsFriends() {
    ComposeScreenState *state = compose();
    QVERIFY(state);
    QTRY_VERIFY(state->hasFriends());
    QCOMPARE(state->friendRows("").size(), 3);
    // The search ignores case and looks within the name: "IYER" finds Meera Iyer.
    QCOMPARE(state->friendRows("IYER").size(), 1);
    QCOMPARE(state->friendRows("kab").first().toMap().value("username").toString(), QString("kabir"));
    QVERIFY(state->friendRows("nobody").isEmpty());
    state->toggleTag("ravi");
    QCOMPARE(state->tagLabel(), QString("Tag friends (1)"));
    QVERIFY(state->friendRows("ravi").first().toMap().value("tagged").toBool());
  }

  // The editor.

  EditPostScreenState *edit(const json &post) {
    // The view is opened here, before open() runs, because "post: editedPost" is looked up in the
    // root context while the page is being made.
    if (!openView(700, 1100))
      return nullptr;
    view->rootContext()->setContextProperty("editedPost", postVariant(Post::refFromJson(post)));
    return open<EditPostScreenState>("EditPostScreen", "post: editedPost");
  }

  void editUntouchedMediaSendsJson() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson({{"text", "New words"}})}});
    EditPostScreenState *state = edit(postJson());
    QVERIFY(state);
    state->setText(" New words ");
    QCoro::waitFor(state->save());
    const RecordedRequest request = server->requestsTo("/api/v1/pelora/p/7/edit").last();
    // With the media untouched, the edit goes as plain JSON that does not mention media. The body
    // is compared byte for byte, so the order of the keys counts as well.
    QCOMPARE(request.body, QByteArray(R"({"text":"New words","visibility":"friends","bg":"","feeling":"happy"})"));
    QCOMPARE(toasts, QStringList{"Saved."});
  }

  void editKeepsAndDropsMedia_data() {
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("keep");
    QTest::newRow("one out") << 1 << "/media/a.png\n/media/c.mp4";
    QTest::newRow("all out") << 3 << "";
  }

  void editKeepsAndDropsMedia() {
    QFETCH(int, removed);
    QFETCH(QString, keep);
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    EditPostScreenState *state = edit(postJson());
    QVERIFY(state);
    // Removing shifts the later items down. "One out" takes index 1, b.png, leaving a.png and
    // c.mp4; "all out" removes index 0 three times, where counting upwards would skip items and
    // run past the end.
    for (int i = 0; i < removed; ++i)
      state->removeKept(removed == 1 ? 1 : 0);
    if (removed == 3) {
      QVERIFY(state->showBackgrounds()); // a photo post without media may take a background
      state->chooseBackground("lemon");
    }
    QCoro::waitFor(state->save());
    const RecordedRequest request = server->requestsTo("/api/v1/pelora/p/7/edit").last();
    // Once the media have changed, the edit becomes a form with media_form and the kept addresses,
    // one to a line. "keep=" is sent even when nothing is kept, so dropping everything differs
    // from leaving the media alone.
    QCOMPARE(fieldsOf(request), (QStringList{"text=Old words", "visibility=friends",
                                             removed == 3 ? "bg=lemon" : "bg=", "feeling=happy", "media_form=1",
                                             "keep=" + keep}));
  }

  void editRoomForNewFiles() {
    EditPostScreenState *state = edit(postJson());
    QVERIFY(state);
    // The limit of ten counts kept and new files together: three kept leave room for seven, and
    // the eighth picture below is cut with a toast.
    QCOMPARE(state->room(), 7);
    state->take(pictures(8, "n"));
    QCOMPARE(int(state->files().size()), 7);
    QCOMPARE(toasts, QStringList{"A post can have up to 10 photos or videos — the first 10 are added."});
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    QCoro::waitFor(state->save());
    const RecordedRequest request = server->requestsTo("/api/v1/pelora/p/7/edit").last();
    QCOMPARE(filesOf(request).size(), 7);
    QVERIFY(fieldsOf(request).contains("keep=/media/a.png\n/media/b.png\n/media/c.mp4"));
  }

  // A group post has no audience to choose, so the key is left out of the JSON altogether instead
  // of being sent empty or unchanged.
  void editOfAGroupPostSendsNoAudience() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    EditPostScreenState *state = edit(postJson({{"group", {{"id", 3}, {"name", "Pune runners"}}}}));
    QVERIFY(state);
    QVERIFY(!state->showAudience());
    QCoro::waitFor(state->save());
    QVERIFY(!server->requestsTo("/api/v1/pelora/p/7/edit").last().json().contains("visibility"));
  }

  void editOfOtherKindsSendsNoMedia() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    EditPostScreenState *state = edit(postJson({{"kind", "life"}}));
    QVERIFY(state);
    QVERIFY(!state->mediaOk());
    QVERIFY(!shownItem(page, "mediaTools")->property("full").toBool());
    // For a kind whose media cannot be edited, even this call must not turn the edit into a form.
    // The check that the body parses as a JSON object shows that it stayed JSON.
    state->removeKept(0);
    QCoro::waitFor(state->save());
    QVERIFY(server->requestsTo("/api/v1/pelora/p/7/edit").last().json().is_object());
  }

  // The toolbox's items take room from new files and are sent in the form.
  void editToolboxItemsTakeRoomAndAreSent() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    EditPostScreenState *state = edit(postJson());
    QVERIFY(state);
    QVERIFY(shownItem(page, "mediaTools")->property("full").toBool());
    state->tools()->addMade("/media/made/1.png");
    // Ten less three kept and one made picture is six. The kept media are untouched, yet the added
    // item alone is enough to make the edit a form.
    QCOMPARE(state->room(), 6);
    QCoro::waitFor(state->save());
    const RecordedRequest request = server->requestsTo("/api/v1/pelora/p/7/edit").last();
    QVERIFY(fieldsOf(request).contains("made=/media/made/1.png"));
    QVERIFY(fieldsOf(request).contains("media_form=1"));
  }

  void editAudienceNotOffered() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson()}});
    // "close" is not among the audiences served by metaRecord(), so nothing is selected; saving
    // must send it back as it was and not fall back to an offered one.
    EditPostScreenState *state = edit(postJson({{"visibility", "close"}}));
    QVERIFY(state);
    QCOMPARE(state->audienceIndex(), -1);
    state->chooseAudience(-1); // an empty choice keeps it
    QCoro::waitFor(state->save());
    QCOMPARE(server->requestsTo("/api/v1/pelora/p/7/edit").last().json().value("visibility", ""), std::string("close"));
  }

  // The two statuses test different things: the one in the post brings up the banner, the one in
  // the reply picks the toast shown after saving.
  void editOfAHeldPost() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"post", postJson({{"status", "held"}})}});
    EditPostScreenState *state = edit(postJson({{"status", "held"}}));
    QVERIFY(state);
    QTRY_VERIFY(shownItem(page, "heldBanner"));
    QCoro::waitFor(state->save());
    QCOMPARE(toasts, QStringList{"Thank you. Your changes went to our team. You will get a notice."});
  }

  void aFailedEditReportsAndKeeps() {
    server->replyJson("POST", "/api/v1/pelora/p/7/edit", {{"error", "Not yours."}}, 403);
    EditPostScreenState *state = edit(postJson());
    QVERIFY(state);
    state->setText("Mine");
    QCoro::waitFor(state->save());
    QCOMPARE(toasts, QStringList{"Not yours."});
    QCOMPARE(state->text(), QString("Mine"));
    QVERIFY(!state->busy());
  }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(TestCompose)
#include "tst_compose.moc"

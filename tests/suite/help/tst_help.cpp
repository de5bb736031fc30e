// The help centre: reading topics documents, the search, the stored topics, questions and
// tickets against the test server, and the page itself.
#include "help_screen.h"
#include "qml_items.h"
#include "screen_fixture.h"
#include "settings_store.h"
#include "zoru_help.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QCoro::waitFor runs an event loop until the task ends, so network replies and timers are still
// handled while the test stands still.
template <typename T>
T await(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}

// The summary repeats the title, as in "Groups in short", so a title word is found in two fields.
// Tags and steps default to empty lists, because a default json value would be null.
nlohmann::json topic(const char *id, const char *title, nlohmann::json tags = nlohmann::json::array(),
                     nlohmann::json steps = nlohmann::json::array()) {
  return {{"id", id},     {"icon", "📘"},    {"title", title}, {"summary", std::string(title) + " in short"},
          {"purpose", ""}, {"steps", steps}, {"flow", {"It flows"}}, {"tips", nlohmann::json::array()}, {"tags", tags}};
}

// Keeps the order, so comparing ids also checks sorting. Each topic must have an "id": the lookup
// is on a const value, which cannot add a missing key.
QStringList idsOf(const HelpTopics &topics) {
  QStringList ids;
  for (const auto &t : topics)
    ids << helpText(t["id"]);
  return ids;
}

} // namespace

// Tests of decoding and search call the functions directly. Those of the page open it, act through
// its helpState object, and then read that state, the toasts and the requests the fixture's server
// recorded. Stored topics are dropped before each test, so the built-in help is the starting point
// unless a test serves its own.
class TestHelp : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  ScreenFixture fx_;

  // The words are spread so that a search row can aim at one field: "Later" is only a tag, "tab"
  // only in a step of feed, and "Press" only in a step of saved.
  HelpTopics sample() const {
    return {topic("feed", "Your home feed", {"posts"}, {"Open the Home tab"}),
            topic("groups", "Groups", {"community"}, {"Join a group"}),
            topic("saved", "Saved posts", {"bookmark", "Later"}, {"Press Save"})};
  }

  // Returns null when the page does not load, so callers check the pointer before using it.
  ZoruHelpScreenState *openScreen() {
    if (!fx_.loadScreen(QUrl("qrc:/Pelora/suite/help/ZoruHelpScreen.qml"), 800, 900))
      return nullptr;
    return fx_.view->rootObject()->property("helpState").value<ZoruHelpScreenState *>();
  }

private slots:
  void initTestCase() { prepareScreenRun(dir_); }
  void init() {
    fx_.reset();
    // Comes after reset, so that the address is that of the server this test will use.
    qputenv("PELORA_SERVER", fx_.server->base().toUtf8());
    // Topics stored by an earlier test would otherwise show in place of the built-in ones.
    settingsStore()->remove("zoru.help.topics");
  }
  void cleanup() { fx_.clear(); }

  // Unusable input gives an empty list, not an error. A stray item such as the 3 is skipped
  // without losing its neighbours.
  void decoding_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("object form") << QByteArray(R"({"topics": [{"id": "a"}, 3, {"id": "b"}]})") << QStringList{"a", "b"};
    QTest::newRow("bare list") << QByteArray(R"([{"id": "a"}])") << QStringList{"a"};
    QTest::newRow("topics not a list") << QByteArray(R"({"topics": {"id": "a"}})") << QStringList{};
    QTest::newRow("no topics") << QByteArray(R"({"other": []})") << QStringList{};
    QTest::newRow("not json") << QByteArray("<html>") << QStringList{};
  }
  void decoding() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, ids);
    QCOMPARE(idsOf(decodeHelpTopics(text)), ids);
  }

  // The counts are exact: adding a built-in topic or a field means changing them here, and the 25
  // also in the two tests that fall back to this document.
  void builtInDocumentIsComplete() {
    const HelpTopics topics = decodeHelpTopics(builtInHelpDocument());
    QCOMPARE(topics.size(), size_t(25));
    for (const auto &t : topics) {
      QCOMPARE(t.size(), size_t(13));
      QCOMPARE(helpText(t["cat"]), QStringLiteral("apps"));
    }
  }

  // Each word of the query must occur somewhere in the same topic, as part of a word and in any
  // case. "SAVE press" finds saved through "Saved posts" and "Press Save"; "groups bookmark" finds
  // nothing, because each word belongs to a different topic. The open topic moves to the front and
  // the others keep their order.
  void search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("openId");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("blank") << "   " << "" << QStringList{"feed", "groups", "saved"};
    QTest::newRow("two words, any order and case") << "SAVE press" << "" << QStringList{"saved"};
    QTest::newRow("a tag") << "later" << "" << QStringList{"saved"};
    QTest::newRow("a step") << "home tab" << "" << QStringList{"feed"};
    QTest::newRow("words of two topics") << "groups bookmark" << "" << QStringList{};
    QTest::newRow("open topic first") << "" << "saved" << QStringList{"saved", "feed", "groups"};
  }
  void search() {
    QFETCH(QString, query);
    QFETCH(QString, openId);
    QFETCH(QStringList, ids);
    QCOMPARE(idsOf(shownHelpTopics(sample(), query, openId)), ids);
  }

  void refreshStoresWhatCame() {
    fx_.server->replyJson("GET", "/api/v1/help/app/pelora", {{"topics", sample()}});
    const auto fresh = await(zoruHelpRefresh());
    QVERIFY(fresh);
    QCOMPARE(idsOf(*fresh), (QStringList{"feed", "groups", "saved"}));
    // Reads the topics back from the store, so the write is checked as well as the returned list.
    QCOMPARE(idsOf(zoruHelpSaved()), (QStringList{"feed", "groups", "saved"}));
    QVERIFY(!fx_.server->last().hasHeader("Cookie"));
    // An empty list keeps the stored topics.
    fx_.server->replyJson("GET", "/api/v1/help/app/pelora", {{"topics", nlohmann::json::array()}});
    QVERIFY(!await(zoruHelpRefresh()));
    QCOMPARE(idsOf(zoruHelpSaved()).size(), 3);
  }

  void withNothingStoredTheBuiltInHelpShows() {
    // The body is readable JSON, so it is the 503 or the lack of topics that makes the refresh
    // give no result. Nothing is stored then, and the saved help falls back to the 25 built-in
    // topics.
    fx_.server->replyJson("GET", "/api/v1/help/app/pelora", {{"error", "down"}}, 503);
    QVERIFY(!await(zoruHelpRefresh()));
    QCOMPARE(zoruHelpSaved().size(), size_t(25));
  }

  void firstStartOfflineShowsTheBuiltInTopics() {
    fx_.start(QStringLiteral("http://127.0.0.1:1"));
    // init pointed this variable at the working server, so it has to be changed along with the
    // fixture, and before the page opens.
    qputenv("PELORA_SERVER", "http://127.0.0.1:1");
    ZoruHelpScreenState *help = openScreen();
    QVERIFY(help);
    // The failed connection is only reported once the event loop runs, hence the retry.
    QTRY_VERIFY(help->offline());
    QCOMPARE(help->topics().size(), 25);
    help->setQuery("restart close");
    QVERIFY(!help->topics().isEmpty());
    QCOMPARE(help->topics().first().toMap().value("id").toString(), QStringLiteral("updates"));
  }

  // A 429 has its own text and a 500 gets the general one, whatever "error" says. A 200 that is
  // not JSON counts as being offline, while valid JSON without an answer leaves the answer empty.
  // In the first row the source 4 is not an object and is dropped, which leaves one.
  void answers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("sources");
    QTest::newRow("bold removed, sources") << 200
                                           << QByteArray(R"({"answer": "Press **Save** on the post.", "sources": [{"id": "saved", "title": "Saved posts"}, 4]})")
                                           << "Press Save on the post." << 1;
    QTest::newRow("no answer") << 200 << QByteArray("{}") << "" << 0;
    QTest::newRow("too many") << 429 << QByteArray(R"({"error": "slow down"})")
                              << "Too many requests — please try again later." << 0;
    QTest::newRow("server error") << 500 << QByteArray(R"({"error": "boom"})") << "Could not send — please try again." << 0;
    QTest::newRow("not json") << 200 << QByteArray("<html>") << "No internet — showing the help saved on this device." << 0;
  }
  void answers() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, answer);
    QFETCH(int, sources);
    fx_.server->replyJson("GET", "/api/v1/help/app/pelora", {{"topics", sample()}});
    fx_.server->reply("POST", "/api/v1/help/ask", CannedReply::raw(reply, status));
    ZoruHelpScreenState *help = openScreen();
    QVERIFY(help);
    help->ask("  How do I save a post?  ");
    // The flag must be up as soon as ask returns, since that is what holds back the second
    // question.
    QVERIFY(help->asking());
    help->ask("A second one"); // ignored while the first waits
    QTRY_VERIFY(!help->asking());
    QCOMPARE(help->chats().size(), 1);
    const QVariantMap chat = help->chats().first().toMap();
    QCOMPARE(chat.value("question").toString(), QStringLiteral("How do I save a post?"));
    QCOMPARE(chat.value("answer").toString(), answer);
    QCOMPARE(chat.value("sources").toList().size(), sources);
    const auto asks = fx_.requestsTo("POST", "/api/v1/help/ask");
    // One request and one chat together show that the second question was dropped, not queued.
    QCOMPARE(asks.size(), 1);
    // The body is compared as a whole, so an added field fails here, and so would the spaces
    // around the question.
    QCOMPARE(QByteArray::fromStdString(asks.first().json().dump()),
             QByteArray(R"({"app":"pelora","lang":"en","question":"How do I save a post?"})"));
    QVERIFY(!asks.first().hasHeader("Cookie"));
  }

  void aSourceChipOpensItsTopicFirst() {
    fx_.server->replyJson("GET", "/api/v1/help/app/pelora", {{"topics", sample()}});
    ZoruHelpScreenState *help = openScreen();
    QVERIFY(help);
    // Until the reply is in, the page can still hold the built-in topics, so the test waits for
    // exactly the three samples.
    QTRY_COMPARE(help->topics().size(), 3);
    help->setQuery("groups");
    QCOMPARE(help->topics().size(), 1);
    // The query "groups" hides the saved topic, so opening it has to clear the query as well; all
    // three topics are back, with the opened one first.
    help->openSource("saved");
    QCOMPARE(help->query(), QString());
    const QVariantList shown = help->topics();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.first().toMap().value("id").toString(), QStringLiteral("saved"));
    QVERIFY(shown.first().toMap().value("open").toBool());
    // The page's items can follow the state a little later, so this one is retried.
    QTRY_VERIFY(!itemsNamed(fx_.view->rootObject(), "help-saved-true").isEmpty());
  }

  // "sent" says whether a request leaves at all, not whether the server took it, so the refused
  // rows have it true. A contact of one space counts as empty and stops the ticket before sending.
  // Success needs "ok" to be the boolean true; the text "true" is a failure.
  void tickets_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("snack");
    QTest::newRow("name only") << "Asha" << " " << "" << 200 << QByteArray("{}") << false
                               << "Please write your message and a phone number or email.";
    QTest::newRow("no name, sent") << "" << "98450 12345" << " It crashes " << 200
                                   << QByteArray(R"({"ok": true, "ticket_id": 512})") << true
                                   << "Thank you — we will reply on your phone or email. Ticket no. 512";
    QTest::newRow("too many") << "Asha" << "a@b.in" << "Hi" << 429 << QByteArray("{}") << true
                              << "Too many requests — please try again later.";
    QTest::newRow("ok false") << "Asha" << "a@b.in" << "Hi" << 200 << QByteArray(R"({"ok": false})") << true
                              << "Could not send — please try again.";
    QTest::newRow("ok as text") << "Asha" << "a@b.in" << "Hi" << 200 << QByteArray(R"({"ok": "true"})") << true
                                << "Could not send — please try again.";
  }
  void tickets() {
    QFETCH(QString, name);
    QFETCH(QString, contact);
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, sent);
    QFETCH(QString, snack);
    fx_.server->reply("POST", "/api/v1/help/ticket", CannedReply::raw(reply, status));
    ZoruHelpScreenState *help = openScreen();
    QVERIFY(help);
    // Waits for the whole exchange, so the toast and the request can be checked at once without
    // retries.
    await(help->ticketSent(name, contact, message));
    QCOMPARE(fx_.toasts, QStringList{snack});
    const auto tickets = fx_.requestsTo("POST", "/api/v1/help/ticket");
    QCOMPARE(tickets.size(), sent ? 1 : 0);
    // Only the "no name, sent" row gets here. The empty name is still sent as a field, and " It
    // crashes " arrives without its outer spaces.
    if (sent && name.isEmpty())
      QCOMPARE(QByteArray::fromStdString(tickets.first().json().dump()),
               QByteArray(R"({"app":"pelora","contact":"98450 12345","message":"It crashes","name":""})"));
  }

  // With no reply at all the text is the same as for a server error, unlike the offline text a
  // question can get.
  void aTicketWithNoServerCouldNotBeSent() {
    fx_.start(QStringLiteral("http://127.0.0.1:1"));
    qputenv("PELORA_SERVER", "http://127.0.0.1:1");
    ZoruHelpScreenState *help = openScreen();
    QVERIFY(help);
    await(help->ticketSent("Asha", "a@b.in", "Hi"));
    QCOMPARE(fx_.toasts, QStringList{"Could not send — please try again."});
  }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

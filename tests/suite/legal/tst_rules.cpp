// Rules acceptance against the test server: the status request, which rules a status asks for,
// the rules screen offscreen (texts, ticks, accepting, declining, failures, links) and the
// outcome of ensureRules; isRulesError for every kind of failure.
#include "channels.h"
#include "zoru_legal_rules.h"
#include "legal_fixture.h"

#include <QTemporaryDir>

using namespace legal_test;

namespace {

// Follows a rules check from the status reply to its answer. `ensureRules` reads the status, opens
// a screen if a part is not yet accepted, and its task gives true to go on or false when the user
// leaves or the calling screen is gone. Tests open that screen through `openRules`, tick and press
// by item name, then compare the recorded requests with `outcome`, which stays empty while the
// task runs. Others call `rulesNeeded`, `legalStatus`, `linkAddress` and `isRulesError` directly.
Json platformPart(bool accepted) {
  return {{"accepted", accepted},
          {"reason", "changed"},
          {"points", {"Be kind.", "No <b>hate</b>."}},
          {"accept_text", "I accept the platform rules"},
          {"privacy_text", "I have read the privacy notice"}};
}

Json socialPart(bool accepted) {
  return {{"accepted", accepted}, {"points", {"Share only what is yours."}}, {"accept_text", "I accept the posting rules"}};
}

// The arguments say what is still needed, the reverse of `accepted`: (true, false) gives a
// platform part with accepted false and a social part with true. `terms` and `grievance` are left
// out of the links so that the fallback can be tested.
Json statusNeeding(bool platform, bool social) {
  return {{"platform", platformPart(!platform)},
          {"social", socialPart(!social)},
          {"links", {{"guidelines", "/legal/guidelines"}, {"privacy", "https://example.org/privacy"}}}};
}

// In the order the server recorded them; a body without `kind` adds an empty text instead of
// throwing.
std::vector<std::string> acceptKinds(const TestServer &server) {
  std::vector<std::string> kinds;
  for (const RecordedRequest &r : server.requestsTo("/legal/api/accept"))
    kinds.push_back(r.json().value("kind", std::string()));
  return kinds;
}

// Launcher messages sent through the URL channel.
std::vector<nlohmann::json> launched;
// Takes the place of the channel's send function. It answers at once, before returning, and hands
// `user` back untouched, since that pointer belongs to the caller. A plain function pointer can't
// capture, so the messages go to the global list.
void recordingSend(const char *, const char *message, PeloraReplyCallback onReply, void *user) {
  launched.push_back(nlohmann::json::parse(message));
  onReply(R"({"result": true})", user);
}

} // namespace

class TestRules : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  Fixture f;
  // An optional and not a bool, because false is an answer of its own and has to differ from no
  // answer yet. `keep` writes here when the task ends.
  std::optional<bool> outcome;

  RulesScreenState *rules() const { return f.state<RulesScreenState>(); }

  // Starts ensureRules for the calling screen and waits for its screen to open.
  RulesScreenState *openRules(const Json &status) {
    f.server->replyJson("GET", "/legal/api/status", status);
    keep(ensureRules(f.api.get(), f.screen), &outcome);
    // The state alone is not enough: while the page still slides in, a click aimed at an item's
    // place could miss it.
    if (!QTest::qWaitFor([this] { return rules() != nullptr && f.item("acceptButton") && f.stackSettled(); }))
      return nullptr;
    return rules();
  }

  // Each call is a real click, so a second one takes the tick away again.
  void tick(const char *name) { f.click(f.item(name)); }

private slots:
  void initTestCase() { Fixture::initTestCase(dir); }
  void init() {
    f.init();
    outcome.reset();
    launched.clear();
  }
  void cleanup() {
    // Runs after failed tests too, so the recorder can't stay installed for the next one.
    setChannelSend(nullptr);
    f.cleanup();
  }

  void statusAsksInTheCurrentLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("english") << "en";
    QTest::newRow("hindi") << "hi";
  }
  void statusAsksInTheCurrentLanguage() {
    QFETCH(QString, lang);
    i18n::setLang(lang);
    f.server->replyJson("GET", "/legal/api/status", {{"links", {{"terms", "/t"}}}});
    const Json status = QCoro::waitFor(legalStatus(f.api.get()));
    QVERIFY(status == Json({{"links", {{"terms", "/t"}}}}));
    const RecordedRequest request = f.server->last();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/legal/api/status"));
    QCOMPARE(request.query, "lang=" + lang.toUtf8());
  }

  void onlyJsonTrueCountsAsAccepted_data() {
    QTest::addColumn<QByteArray>("status");
    // The two flags are what `rulesNeeded` should ask for, so they are the reverse of accepted.
    QTest::addColumn<bool>("platform");
    QTest::addColumn<bool>("social");
    QTest::newRow("empty") << QByteArray("{}") << true << true;
    QTest::newRow("both true") << QByteArray(R"({"platform":{"accepted":true},"social":{"accepted":true}})") << false
                               << false;
    QTest::newRow("false") << QByteArray(R"({"platform":{"accepted":false},"social":{"accepted":true}})") << true
                           << false;
    // A number is not a JSON true, so even `accepted` 1 leaves the social part to be asked for.
    QTest::newRow("zero and one") << QByteArray(R"({"platform":{"accepted":0},"social":{"accepted":1}})") << true
                                  << true;
    QTest::newRow("true as text") << QByteArray(R"({"platform":{"accepted":"true"},"social":{"accepted":true}})")
                                  << true << false;
    QTest::newRow("part not an object") << QByteArray(R"({"platform":true,"social":[{"accepted":true}]})") << true
                                        << true;
    QTest::newRow("no accepted key") << QByteArray(R"({"platform":{},"social":{"accepted":true}})") << true << false;
  }
  void onlyJsonTrueCountsAsAccepted() {
    QFETCH(QByteArray, status);
    QFETCH(bool, platform);
    QFETCH(bool, social);
    const RulesNeeded need = rulesNeeded(Json::parse(status.toStdString()));
    QCOMPARE(need.platform, platform);
    QCOMPARE(need.social, social);
  }

  void isRulesErrorOnlyForTheRulesCode_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("expected");
    QTest::newRow("accept_rules") << 0 << true;
    QTest::newRow("other code") << 1 << false;
    QTest::newRow("no code") << 2 << false;
    QTest::newRow("network") << 3 << false;
    QTest::newRow("unreadable") << 4 << false;
    QTest::newRow("other std exception") << 5 << false;
    QTest::newRow("not a std exception") << 6 << false;
    QTest::newRow("no error") << 7 << false;
  }
  void isRulesErrorOnlyForTheRulesCode() {
    QFETCH(int, kind);
    QFETCH(bool, expected);
    std::exception_ptr error;
    // Throwing and catching gives `isRulesError` real exception objects; the row's number picks
    // one, and 7 throws nothing, so the pointer stays null.
    try {
      switch (kind) {
      case 0: throw ApiException(403, "Please accept the rules.", "accept_rules");
      // Holds the right code as a prefix; the match has to be exact.
      case 1: throw ApiException(403, "Please accept the rules.", "accept_rules_later");
      // The word stands in the message and the code is empty, so the message must not count.
      case 2: throw ApiException(403, "accept_rules", QString());
      case 3: throw NetworkError("refused");
      case 4: throw ReadError("accept_rules");
      case 5: throw std::runtime_error("accept_rules");
      case 6: throw 42;
      default: break;
      }
    } catch (...) {
      error = std::current_exception();
    }
    QCOMPARE(isRulesError(error), expected);
    // Tries the overload for a caught exception as well. Row 6 is no std::exception and would
    // escape the handler, and rethrowing the null pointer of row 7 is undefined.
    if (kind <= 5 && error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception &e) {
        QCOMPARE(isRulesError(e), expected);
      }
    }
  }

  void nothingToAcceptGoesOn() {
    f.server->replyJson("GET", "/legal/api/status", statusNeeding(false, false));
    QVERIFY(QCoro::waitFor(ensureRules(f.api.get(), f.screen)));
    QVERIFY(!rules());
    // The status request alone: with both parts accepted there is nothing to post.
    QCOMPARE(f.server->requests().size(), 1);
  }

  void unreadableStatusGoesOn_data() {
    unreadableStatusRows();
    QTest::newRow("not an object") << 200 << QByteArray(R"([{"platform":{"accepted":false}}])");
    // `rulesNeeded` asks for both parts on `{}`, as tested above, yet `ensureRules` goes on
    // without a screen.
    QTest::newRow("empty object") << 200 << QByteArray("{}");
  }
  void unreadableStatusGoesOn() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    f.replyStatus(status, body);
    // A status that can't be read must not hold the user up, so the answer is true. Blocking works
    // because no screen opens to wait for.
    QVERIFY(QCoro::waitFor(ensureRules(f.api.get(), f.screen)));
    QVERIFY(!rules());
  }

  void withoutAnApiGoesOn() {
    QVERIFY(QCoro::waitFor(ensureRules(nullptr, f.screen)));
    QVERIFY(!rules());
  }

  void platformRulesNeedBothTicks() {
    f.server->replyJson("POST", "/legal/api/accept", {{"ok", true}});
    RulesScreenState *state = openRules(statusNeeding(true, false));
    QVERIFY(state);
    QVERIFY(f.textItem("Please read and accept our rules"));
    QVERIFY(f.textItem("Our rules have been updated. Please read them and accept to continue."));
    QVERIFY(f.textItem("No <b>hate</b>.")); // server text shown as it came
    QVERIFY(f.item("platformTick")->isVisible());
    QVERIFY(f.item("privacyTick")->isVisible());
    // Parts not asked for are hidden, not removed, so looking them up by name still gives an item.
    QVERIFY(!f.item("socialTick")->isVisible());
    QVERIFY(!f.item("socialIntro")->isVisible());
    QVERIFY(f.textItem("I have read the privacy notice"));
    QVERIFY(!f.enabled("acceptButton"));
    tick("platformTick");
    QVERIFY(state->platformTicked());
    QVERIFY(!f.enabled("acceptButton"));
    tick("privacyTick");
    QVERIFY(f.enabled("acceptButton"));
    tick("platformTick");
    QVERIFY(!f.enabled("acceptButton"));
    tick("platformTick");
    f.click(f.item("acceptButton"));
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QCOMPARE(acceptKinds(*f.server), std::vector<std::string>{"platform"});
    // The privacy tick has no request of its own; the one platform request stands for both. The
    // bytes fix the key order.
    QCOMPARE(f.server->requestsTo("/legal/api/accept").first().body, QByteArray(R"({"kind":"platform","lang":"en"})"));
    QTRY_VERIFY(!rules());
  }

  void postingRulesOnly() {
    i18n::setLang("hi");
    f.server->replyJson("POST", "/legal/api/accept", {{"ok", true}});
    RulesScreenState *state = openRules(statusNeeding(false, true));
    QVERIFY(state);
    QCOMPARE(state->title(), QString("Before you post"));
    QVERIFY(!f.item("platformTick")->isVisible());
    QVERIFY(!f.item("privacyTick")->isVisible());
    QVERIFY(!f.item("platformIntro")->isVisible());
    QVERIFY(f.textItem("Share only what is yours."));
    QVERIFY(!f.enabled("acceptButton"));
    tick("socialTick");
    f.click(f.item("acceptButton"));
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QCOMPARE(f.server->requestsTo("/legal/api/accept").first().body, QByteArray(R"({"kind":"social","lang":"hi"})"));
  }

  void bothRulesAcceptedInOrder() {
    auto slow = CannedReply::json({{"ok", true}});
    slow.delayMs = 300;
    f.server->reply("POST", "/legal/api/accept", slow);
    RulesScreenState *state = openRules(statusNeeding(true, true));
    QVERIFY(state);
    tick("platformTick");
    tick("privacyTick");
    // Two ticks satisfy the platform part, but the posting rules still need theirs.
    QVERIFY(!f.enabled("acceptButton"));
    tick("socialTick");
    QVERIFY(f.enabled("acceptButton"));
    f.click(f.item("acceptButton"));
    QVERIFY(state->saving());
    QVERIFY(!f.enabled("acceptButton"));
    QCOMPARE(f.text("acceptButton"), QString("Saving…"));
    state->accept(); // a second press while saving sends nothing more
    // The count of three takes in the status and both acceptances. The reply to the last one is
    // held for 300 ms, so the answer has to be still open on the next line.
    QVERIFY(f.server->waitForRequests(3)); // status, then the first acceptance
    QVERIFY(!outcome.has_value());         // still open after the first one
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QCOMPARE(acceptKinds(*f.server), (std::vector<std::string>{"platform", "social"}));
  }

  void leavingWithoutAccepting_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("not now") << "notNowButton";
    QTest::newRow("close button") << "closeButton";
    QTest::newRow("escape") << "escape";
  }
  void leavingWithoutAccepting() {
    QFETCH(QString, how);
    QVERIFY(openRules(statusNeeding(true, true)));
    tick("platformTick");
    if (how == "escape")
      QTest::keyClick(f.view.get(), Qt::Key_Escape);
    else
      f.click(f.item(how));
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(!*outcome);
    QVERIFY(f.server->requestsTo("/legal/api/accept").isEmpty());
    QTRY_VERIFY(!rules());
  }

  void failedAcceptanceKeepsTheScreen_data() { sendFailureRows(); }
  void failedAcceptanceKeepsTheScreen() {
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    i18n::setLang(lang);
    RulesScreenState *state = openRules(statusNeeding(true, false));
    QVERIFY(state);
    // After the screen is open, since status 0 removes the server that `openRules` uses.
    f.failSends("/legal/api/accept", status, message);
    tick("platformTick");
    tick("privacyTick");
    f.click(f.item("acceptButton"));
    QTRY_VERIFY(!state->saving());
    QCOMPARE(f.text("errorText"), shown);
    QVERIFY(f.item("errorText")->isVisible());
    QVERIFY(state->platformTicked() && state->privacyTicked());
    QVERIFY(f.enabled("acceptButton"));
    QVERIFY(!outcome.has_value());
    QVERIFY(rules());
  }

  void retryAfterPartialFailureSendsBothAgain() {
    int socialCalls = 0;
    // A handler instead of a canned reply, because the answer changes from call to call. The
    // counter is a local held by reference, so no request may come after the test returns.
    f.server->route("POST", "/legal/api/accept", [&socialCalls](const RecordedRequest &r) {
      const bool social = r.json().value("kind", "") == "social";
      // The `&&` counts social calls alone: platform passes, social 1 gets 500, then on the retry
      // platform passes and social 2 passes.
      if (social && ++socialCalls == 1)
        return CannedReply::json({{"error", "Try later."}}, 500);
      return CannedReply::json({{"ok", true}});
    });
    RulesScreenState *state = openRules(statusNeeding(true, true));
    QVERIFY(state);
    state->setPlatformTicked(true);
    state->setPrivacyTicked(true);
    state->setSocialTicked(true);
    state->accept();
    QTRY_COMPARE(state->error(), QString("Try later."));
    QVERIFY(!outcome.has_value());
    f.click(f.item("acceptButton"));
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    // The retry starts from the first part, so the server gets the platform acceptance twice and
    // has to take a repeat.
    QCOMPARE(acceptKinds(*f.server), (std::vector<std::string>{"platform", "social", "platform", "social"}));
  }

  void introFollowsTheReason_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("intro");
    const QString first = "Before you continue, please read the rules that apply to everyone on this platform.";
    QTest::newRow("changed") << "changed" << "Our rules have been updated. Please read them and accept to continue.";
    QTest::newRow("reminder") << "reminder"
                              << "Every three months we remind everyone of the platform's rules, as the law "
                                 "requires. Please read and accept to continue.";
    // A reason the screen does not know falls back to the first-time text, as does a missing one.
    QTest::newRow("unknown") << "renewal" << first;
    QTest::newRow("absent") << "" << first;
  }
  void introFollowsTheReason() {
    QFETCH(QString, reason);
    QFETCH(QString, intro);
    Json status = statusNeeding(true, false);
    if (reason.isEmpty())
      status["platform"].erase("reason");
    else
      status["platform"]["reason"] = reason.toStdString();
    QVERIFY(openRules(status));
    QVERIFY(f.textItem(intro));
    f.click(f.item("notNowButton"));
    QTRY_VERIFY(outcome.has_value());
  }

  void pointsAndLabelsAsTheyCome() {
    Json status = statusNeeding(true, true);
    // Points that are not texts are turned into text, 2.5 into "2.5"; a value that is no list, as
    // for social below, gives no points.
    status["platform"]["points"] = {1, 2.5, true};
    status["platform"].erase("privacy_text");
    status["social"]["points"] = "not a list";
    RulesScreenState *state = openRules(status);
    QVERIFY(state);
    QCOMPARE(state->platformPoints(), (QStringList{"1", "2.5", "true"}));
    QCOMPARE(state->socialPoints(), QStringList());
    QCOMPARE(state->privacyText(), QString());
    QVERIFY(f.item("socialPoints")->isVisible()); // the empty box is still shown
    QVERIFY(f.item("socialPoints")->height() > 0);
    f.click(f.item("closeButton"));
    QTRY_VERIFY(outcome.has_value());
  }

  void linkAddresses_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("path") << "guidelines" << "/legal/guidelines";
    QTest::newRow("absolute") << "privacy" << "https://example.org/privacy";
    // Not in the links of `statusNeeding`, so the guidelines address is used in its place.
    QTest::newRow("missing") << "terms" << "/legal/guidelines";
    QTest::newRow("missing too") << "grievance" << "/legal/guidelines";
  }
  void linkAddresses() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    RulesScreenState state;
    state.setApi(f.api.get());
    state.setStatus(statusNeeding(true, false));
    // A path gets the server's base in front, while a full address is used as it is.
    QCOMPARE(state.linkAddress(key), expected.startsWith("/") ? f.server->base() + expected : expected);
    state.setStatus(Json::object()); // no links at all
    QCOMPARE(state.linkAddress(key), f.server->base() + "/legal/guidelines");
  }

  void linkButtonOpensOutside() {
    setChannelSend(&recordingSend);
    QVERIFY(openRules(statusNeeding(true, false)));
    QCOMPARE(f.text("link_terms"), QString("Terms & Conditions"));
    f.click(f.item("link_terms"));
    QTRY_COMPARE(launched.size(), size_t(1));
    QVERIFY(launched[0]["method"] == "launch");
    // The status has no `terms` link, so the button opens the fallback, made absolute for the
    // launcher.
    QCOMPARE(QString::fromStdString(launched[0]["args"]["url"].get<std::string>()), f.server->base() + "/legal/guidelines");
    QVERIFY(rules()); // the screen stays
    f.click(f.item("notNowButton"));
    QTRY_VERIFY(outcome.has_value());
  }

  void screenGoneBeforeItOpens() {
    auto slow = CannedReply::json(statusNeeding(true, true));
    slow.delayMs = 200;
    f.server->reply("GET", "/legal/api/status", slow);
    keep(ensureRules(f.api.get(), f.screen), &outcome);
    delete f.screen.data();
    QTRY_VERIFY(outcome.has_value());
    // False, unlike an unreadable status: with the calling screen gone there is nothing to go on
    // with.
    QVERIFY(!*outcome);
    QVERIFY(!rules());
  }

  void twoChecksOpenTwoScreens() {
    f.server->replyJson("GET", "/legal/api/status", statusNeeding(false, true));
    std::optional<bool> second;
    // Two checks on one screen are not merged; each opens a screen and gets its own answer.
    keep(ensureRules(f.api.get(), f.screen), &outcome);
    keep(ensureRules(f.api.get(), f.screen), &second);
    QTRY_COMPARE(f.states<RulesScreenState>().size(), 2);
    // Goes through the states, since a page under the other can't be clicked.
    for (RulesScreenState *state : f.states<RulesScreenState>())
      state->decline();
    // `second` is a local that the task writes to, so the test has to wait for it before
    // returning.
    QTRY_VERIFY(outcome.has_value() && second.has_value());
    QVERIFY(!*outcome && !*second);
  }
};

QTEST_MAIN(TestRules)
#include "tst_rules.moc"

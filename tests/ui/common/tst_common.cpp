// The shared screen parts: avatar initials, the date field's rules, the outside-link opener
// through the real URL-launching plug-in, and each part loaded offscreen with data.
#include "api.h"
#include "channels.h"
#include "pictures.h"
#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "test_server.h"
#include "url_sink.h"
#include "avatar.h"
#include "common.h"
#include "open_external.h"

#include <QBuffer>
#include <QtMath>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// A channel that keeps the reply callback so a test can answer later.
struct HeldCall {
  // The callback and its user pointer belong together: an answer has to hand the same pointer
  // back.
  PeloraReplyCallback onReply = nullptr;
  void *user = nullptr;
  std::string message;
};
// One slot: a second call replaces the first, whose callback is then lost.
HeldCall held;
// Answers nothing, so the call stays pending until a test runs held.onReply. The message is copied
// into a std::string and can be read after this function has returned.
void holdingSend(const char *, const char *message, PeloraReplyCallback onReply, void *user) {
  held = {onReply, user, message};
}

} // namespace

// One server, one window and one launcher serve the whole class; init clears what a test may have
// left in the sink and the channel.
class TestCommon : public QObject {
  Q_OBJECT

  TestServer server;
  // Owned by the test object as its parent, whereas the view is deleted by hand in
  // cleanupTestCase.
  Api *api = nullptr;
  QQuickView *view = nullptr;
  CaughtUrlLauncher launcher;
  // Another name for the launcher's own sink, not a second one.
  UrlSink &sink = launcher.sink;

  // The caller takes the item over; the tests hold it in a unique_ptr, so it leaves the shared
  // window when the test ends.
  QQuickItem *load(const QByteArray &qml) { return loadQmlItem(view, qml); }

private slots:
  void initTestCase() {
    api = new Api(server.base(), this);
    server.reply("GET", "/media/face.png", CannedReply::raw(pictureBytes({8, 8}, Qt::red), 200, "image/png"));
    server.reply("GET", "/media/missing.png", CannedReply::raw("no", 404, "text/plain"));
    view = newModuleView(480, 640);
    // Set before any part is loaded, since their QML looks "api" up in this context.
    view->rootContext()->setContextProperty(QStringLiteral("api"), api);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The schemes that must be refused are caught as well: if the opener let one through, it would
    // land in the sink and fail the count instead of starting a desktop program.
    launcher.start({"http", "https", "tel", "mailto", "file", "javascript", "ftp", "data", "intent"});
  }

  void cleanupTestCase() {
    // The view goes while api still exists, because its context refers to it.
    delete view;
    launcher.stop();
  }

  void init() {
    failOnAnyWarning();
    sink.opened.clear();
    // Undoes the holdingSend of an earlier test, so that calls reach the registered plug-in again.
    setChannelSend(nullptr);
  }

  // The initial is the first character as a reader sees it, upper-cased, after leading blanks; a
  // name with nothing to show gives a question mark. One such character can be several code
  // points, and the rows below go through the ways that happens.
  void initial_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("blank") << "   " << "?";
    QTest::newRow("small letter") << "asha" << "A";
    QTest::newRow("leading blanks") << "  ravi" << "R";
    QTest::newRow("precomposed accent") << "émile" << "É";
    // The letter and its accent are two code units, so taking just the first would show a bare E.
    QTest::newRow("combining accent") << "e\u0301mile" << "E\u0301";
    QTest::newRow("two combining marks") << "a\u0323\u0302b" << "A\u0323\u0302";
    QTest::newRow("emoji outside the BMP") << "😀 smile" << "😀";
    QTest::newRow("skin tone") << "👍🏽 yes" << "👍🏽";
    // Three emoji held together by two joiners make 2 + 1 + 2 + 1 + 2 = 8 code units and still
    // count as one character.
    QTest::newRow("zwj family") << "👨‍👩‍👧 home" << "👨‍👩‍👧";
    // A flag is a pair of regional indicator symbols; half of it would show as a lone letter sign.
    QTest::newRow("flag") << "🇮🇳 India" << "🇮🇳";
    QTest::newRow("math letter") << "𝒜lpha" << "𝒜";
    QTest::newRow("devanagari vowel sign") << "नमस्ते" << "न";
    // Consonant, virama and second consonant stay together; stopping at the first code point would
    // show a different letter.
    QTest::newRow("devanagari conjunct") << "क्षमा" << "क्ष";
    QTest::newRow("devanagari conjunct with vowel") << "स्नेहा" << "स्ने";
    QTest::newRow("devanagari nukta") << "ज़ोया" << "ज़ो";
    QTest::newRow("bengali conjunct") << "ক্ষমা" << "ক্ষ";
    QTest::newRow("tamil ksha") << "க்ஷேத்ரா" << "க்ஷே";
    QTest::newRow("tamil vowel sign") << "தமிழ்" << "த";
    // Upper-casing can lengthen the text, so the initial may be two letters.
    QTest::newRow("sharp s") << "ßa" << "SS";
  }

  void initial() {
    QFETCH(QString, name);
    QFETCH(QString, initial);
    QCOMPARE(avatarInitial(name), initial);
  }

  void avatarShowsLetterOrPicture_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("letter");
    QTest::newRow("no picture") << "" << true;
    QTest::newRow("picture") << "/media/face.png" << false;
    QTest::newRow("picture fails") << "/media/missing.png" << true;
  }

  void avatarShowsLetterOrPicture() {
    QFETCH(QString, url);
    QFETCH(bool, letter);
    // init turns warnings into failures, so the one that the 404 causes has to be announced before
    // the avatar is loaded.
    if (url.contains("missing"))
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Avatar.qml.*missing.png"));
    // The name begins with markup on purpose: its first character is "<", and that is the letter
    // expected below.
    std::unique_ptr<QQuickItem> avatar(load("Avatar { size: 48; name: \"<b>zed</b>\"; url: \"" + url.toUtf8() + "\" }"));
    QVERIFY(avatar);
    QCOMPARE(avatar->width(), 48.0);
    // Waits until the picture has been asked for; otherwise the letter could be checked before the
    // failing load had even begun.
    if (!url.isEmpty())
      QTRY_VERIFY(server.requestsTo(url.toUtf8()).size() > 0);
    QTRY_COMPARE(avatar->property("showsLetter").toBool(), letter);
    if (letter) {
      QTRY_COMPARE(shownTexts(avatar.get()), QStringList{"<"}); // plain text, never markup
    } else {
      QTRY_VERIFY(shownTexts(avatar.get()).isEmpty());
    }
  }

  // Cut round once at the size shown, not through a layer and mask per avatar.
  void avatarPictureIsDecodedRoundAtItsSize() {
    std::unique_ptr<QQuickItem> avatar(load("Avatar { size: 48; name: \"zed\"; url: \"/media/face.png\" }"));
    QVERIFY(avatar);
    // Relies on the picture being the avatar's last child.
    QQuickItem *picture = avatar->childItems().last();
    QTRY_VERIFY(picture->isVisible());
    QVERIFY(picture->property("source").toUrl().toString().startsWith("image://rounded/0.5/"));
    // The picture is decoded in device pixels and rounded up: 48 at a ratio of 1, 72 at 1.5, and
    // 63 at 1.3, where 48 * 1.3 = 62.4.
    const qreal dpr = std::max(1.0, view->devicePixelRatio());
    QCOMPARE(picture->property("sourceSize").toSize(), QSize(qCeil(48 * dpr), qCeil(48 * dpr)));
    // The file is 8 by 8, so this width shows that the scaling happened while decoding.
    QCOMPARE(picture->property("implicitWidth").toReal(), qCeil(48 * dpr));
    QVERIFY(!picture->property("layer").value<QObject *>()->property("enabled").toBool());
  }

  void emptyStateShowsItsText() {
    // The tags in the text must appear as typed, which shows that it is drawn as plain text.
    std::unique_ptr<QQuickItem> empty(load("EmptyState { width: 300; icon: \"group\"; text: \"No <i>posts</i> yet.\" }"));
    QVERIFY(empty);
    QVERIFY(shownTexts(empty.get()).contains("No <i>posts</i> yet."));
    QVERIFY(shownTexts(empty.get()).contains("group"));
    QVERIFY(empty->implicitHeight() >= 56 + 40);
  }

  // A header that grows once its parts have loaded keeps the list's top in sight, unless the
  // reader has scrolled away from it, where the rows stay put.
  void refreshListKeepsItsTopWhileTheHeaderGrows_data() {
    QTest::addColumn<qreal>("scrolledTo");
    // A negative value stands for a list that is left where it starts.
    QTest::newRow("at the top") << qreal(-1);
    QTest::newRow("scrolled away") << qreal(300);
  }
  void refreshListKeepsItsTopWhileTheHeaderGrows() {
    QFETCH(qreal, scrolledTo);
    std::unique_ptr<QQuickItem> list(load(
        "RefreshList { width: 300; height: 200; topMargin: 10; model: 40;"
        "  header: Rectangle { objectName: 'head'; width: 300; height: 50 }"
        "  delegate: Rectangle { required property int index; width: 300; height: 40 } }"));
    QVERIFY(list);
    auto *listView = list->property("view").value<QQuickItem *>();
    // The first row is at 0, so the top of the list lies above it by the header and the margin:
    // -(50 + 10) = -60.
    QTRY_COMPARE(listView->property("contentY").toReal(), -60.0);
    if (scrolledTo >= 0)
      listView->setProperty("contentY", scrolledTo);
    QQuickItem *head = listView->findChild<QQuickItem *>("head");
    QVERIFY(head);
    head->setHeight(146);
    // With the header at 146 the top moves to -(146 + 10) = -156. A list scrolled to 300 must stay
    // at 300, well inside the 40 * 40 = 1600 of its rows.
    const qreal top = scrolledTo >= 0 ? scrolledTo : -156.0;
    QTRY_COMPARE(listView->property("contentY").toReal(), top);
    QCOMPARE(listView->property("atYBeginning").toBool(), scrolledTo < 0);
  }

  // Day and month keep two digits, but the year is written without leading zeros. A value that is
  // no real date shows the same prompt as no value.
  void dateText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << "" << "Select…";
    QTest::newRow("fifth of March 1998") << "1998-03-05" << "05/03/1998";
    QTest::newRow("three-digit year") << "0998-03-05" << "05/03/998";
    // February has no 30th, so the text does not count as a date.
    QTest::newRow("not a date") << "1998-02-30" << "Select…";
  }

  void dateText() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The C++ function is checked first, then the row that shows its text, so a failure tells
    // which of the two is wrong.
    QCOMPARE(DatePick().text(value), shown);
    std::unique_ptr<QQuickItem> row(load("DatePickRow { label: \"Date\"; value: \"" + value.toUtf8() + "\" }"));
    QVERIFY(row);
    QVERIFY(shownTexts(row.get()).contains(shown));
    QVERIFY(shownTexts(row.get()).contains("Date"));
  }

  // Without a value the picker opens on today, or on the end of the range if that is earlier. A
  // given value is moved into the range: 1800-01-01 becomes 1900-01-01, the first day set in the
  // test.
  void pickerOpensOn_data() {
    // Read once, so that the rows agree with each other and hold on whatever day the tests run.
    const QDate today = QDate::currentDate();
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("opensOn");
    QTest::newRow("range ends yesterday") << "" << today.addDays(-1) << today.addDays(-1);
    QTest::newRow("range ends next year") << "" << today.addYears(1) << today;
    QTest::newRow("value given") << "2001-07-09" << today << QDate(2001, 7, 9);
    QTest::newRow("value before the range") << "1800-01-01" << today << QDate(1900, 1, 1);
  }

  void pickerOpensOn() {
    QFETCH(QString, value);
    QFETCH(QDate, last);
    QFETCH(QDate, opensOn);
    std::unique_ptr<QQuickItem> row(load("DatePickRow { label: \"Date\"; first: \"1900-01-01\"; last: \"" +
                                         last.toString(Qt::ISODate).toUtf8() + "\"; value: \"" + value.toUtf8() +
                                         "\" }"));
    QVERIFY(row);
    // The signal is declared in QML, so it can be named only by its text signature.
    QSignalSpy picked(row.get(), SIGNAL(picked(QString)));
    QMetaObject::invokeMethod(row.get(), "clicked");
    QObject *picker = row->findChild<QObject *>("picker");
    QVERIFY(picker);
    QTRY_VERIFY(picker->property("opened").toBool());
    QCOMPARE(picker->property("date").toString(), opensOn.toString(Qt::ISODate));
    QMetaObject::invokeMethod(picker, "reject");
    QTRY_VERIFY(!picker->property("opened").toBool());
    QCOMPARE(picked.count(), 0); // dismissed: nothing happens

    // The second opening uses the same picker object, so the pointer found above still serves.
    QMetaObject::invokeMethod(row.get(), "clicked");
    QTRY_VERIFY(picker->property("opened").toBool());
    // Accepting must emit picked once, with the date set here in ISO form, not in the day-first
    // form the row shows.
    picker->setProperty("date", "1999-12-31");
    QMetaObject::invokeMethod(picker, "accept");
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][0].toString(), QString("1999-12-31"));
  }

  // Web, phone and mail addresses are let through and other schemes refused, as are a web address
  // without a host and text without a scheme.
  void openExternalSchemes_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.com/a?b=1" << true;
    QTest::newRow("http") << "http://example.org" << true;
    // QUrl lower-cases the scheme and host as it parses, so the address caught still equals
    // QUrl(address).
    QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.COM/" << true;
    QTest::newRow("tel") << "tel:+911234567890" << true;
    QTest::newRow("mailto") << "mailto:help@example.com" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/x" << false;
    QTest::newRow("data") << "data:text/html,hi" << false;
    QTest::newRow("intent") << "intent://scan/#Intent;end" << false;
    QTest::newRow("web without host") << "https:///path" << false;
    QTest::newRow("no scheme") << "example.com/page" << false;
  }

  void openExternalSchemes() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(QCoro::waitFor(openExternal(address)), opens);
    // A refusal has to leave the sink empty as well as answer false.
    QCOMPARE(sink.opened.size(), opens ? 1 : 0);
    if (opens)
      QCOMPARE(sink.opened[0], QUrl(address));
  }

  void unparsableAddressFails() {
    // An address that cannot be parsed throws, while a refused one returns false; the exception is
    // turned into true inside the coroutine, and an ordinary return counts as a miss.
    const auto failsToParse = [](QString address) -> QCoro::Task<bool> {
      try {
        co_await openExternal(address);
      } catch (const AddressError &) {
        co_return true;
      }
      co_return false;
    };
    QVERIFY(QCoro::waitFor(failsToParse("http://exa mple.com")));
    QVERIFY(QCoro::waitFor(failsToParse("")));
    QVERIFY(sink.opened.isEmpty());
  }

  // One opener goes through three outcomes: a refused address emits failed with a text, a launched
  // one emits opened, and one that cannot be parsed emits neither. After that, a second opener is
  // deleted while its launch is still pending.
  void openerReportsFailureOnlyWhileAlive() {
    ExternalOpener opener;
    QSignalSpy failed(&opener, &ExternalOpener::failed), opened(&opener, &ExternalOpener::opened);
    opener.open("file:///etc/passwd");
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed[0][0].toString(), QString("Could not open the link."));
    opener.open("https://example.com");
    QTRY_COMPARE(opened.count(), 1);
    opener.open("not a url at all%%");
    // There is no signal to wait for, so a fixed time gives a wrong one the chance to arrive.
    QTest::qWait(50);
    QCOMPARE(failed.count(), 1); // cannot be parsed: nothing shown

    setChannelSend(&holdingSend);
    int lateSignals = 0;
    auto *gone = new ExternalOpener;
    connect(gone, &ExternalOpener::failed, this, [&] { ++lateSignals; });
    gone->open("https://example.com");
    // The call has gone out and waits for its answer, so the opener can now be deleted in the
    // middle of it.
    QVERIFY(held.onReply);
    QVERIFY(nlohmann::json::parse(held.message)["method"] == "launch");
    delete gone; // the screen closed before the launcher answered
    // The answer is a refusal, the outcome that lateSignals would count if the deleted opener
    // still reacted.
    held.onReply(R"({"result": false})", held.user);
    QTest::qWait(20);
    QCOMPARE(lateSignals, 0);
  }

  // QCoro::waitFor does not hand on an exception here, so the errors are caught inside.
  void channelErrors() {
    const auto errorOf = [](const char *channel, QString method) -> QCoro::Task<std::string> {
      nlohmann::json args{{"url", "https://example.com"}}; // not inside co_await: g++ 12 rejects that
      try {
        co_await callChannel(channel, method, std::move(args));
      } catch (const ChannelError &error) {
        co_return error.code;
      }
      // Stands for a call that ended without an error, so success can be compared like the error
      // codes.
      co_return std::string("none");
    };
    // The three cases differ in how far the call gets: no such channel, a channel that does not
    // know the method, and a launch that works.
    QCOMPARE(QCoro::waitFor(errorOf("pelora/nothing_here", "launch")), std::string("no_channel"));
    QCOMPARE(QCoro::waitFor(errorOf(PELORA_URL_LAUNCHER_CHANNEL, "fly")), std::string("unknown_method"));
    QCOMPARE(QCoro::waitFor(errorOf(PELORA_URL_LAUNCHER_CHANNEL, "launch")), std::string("none"));
    const nlohmann::json args{{"url", "https://example.com"}};
    QVERIFY(QCoro::waitFor(callChannel(PELORA_URL_LAUNCHER_CHANNEL, "launch", args)) == true);
  }

  // The host decides the label, in any letter case and with a subdomain such as "www" or "m"; the
  // short-link host counts as well.
  void panelLabel_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("label");
    QTest::newRow("main domain") << "https://www.youtube.com/watch?v=abc" << "Watch on YouTube";
    QTest::newRow("short links") << "https://youtu.be/abc" << "Watch on YouTube";
    QTest::newRow("mobile") << "https://m.YouTube.com/watch?v=abc" << "Watch on YouTube";
    QTest::newRow("other") << "https://media.example.com/v/1.mp4" << "Watch in browser";
  }

  void panelLabel() {
    QFETCH(QString, url);
    QFETCH(QString, label);
    std::unique_ptr<QQuickItem> panel(load("OpenExternalPanel { width: 400; height: 240; url: \"" + url.toUtf8() + "\" }"));
    QVERIFY(panel);
    QVERIFY(shownTexts(panel.get()).contains(label));
    QVERIFY(shownTexts(panel.get()).contains("This video plays in your browser on this device."));
  }

  void panelButtonOpensOutside() {
    std::unique_ptr<QQuickItem> panel(load("OpenExternalPanel { width: 400; height: 240; url: \"https://youtu.be/x\" }"));
    QVERIFY(panel);
    QObject *button = panel->findChild<QObject *>("watch");
    QVERIFY(button);
    QMetaObject::invokeMethod(button, "clicked");
    // The address arrives through the channel and the real plug-in, so the sink is polled rather
    // than read at once.
    QTRY_COMPARE(sink.opened, QList<QUrl>{QUrl("https://youtu.be/x")});
  }
};

// Creates a GUI application, which the QQuickView needs.
QTEST_MAIN(TestCommon)
#include "tst_common.moc"

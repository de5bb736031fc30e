// Tappable-link text: how a text is cut into links, the rich text built from it (nothing of
// the user's markup survives), and the QML part offscreen opening a tapped link through the
// real URL-launching plug-in.
#include "zoru_tap_text.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "url_sink.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using Pieces = std::vector<LinkPiece>;
// Lets a piece list be a test column, for addColumn and QFETCH. It has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(Pieces)

namespace {

LinkPiece plain(const QString &text) { return {text, false}; }
LinkPiece link(const QString &text) { return {text, true}; }

// Puts the pieces back together, to show that cutting a text loses, adds and reorders nothing.
QString joined(const Pieces &pieces) {
  QString text;
  for (const auto &piece : pieces)
    text += piece.text;
  return text;
}

QString describe(const Pieces &pieces) {
  QStringList parts;
  for (const auto &piece : pieces)
    parts << (piece.isLink ? "link[" : "plain[") + piece.text + "]";
  return parts.join(' ');
}

} // namespace

// One window serves all tests. Each QML test loads its own item into it, sets the text, clicks or
// measures, and deletes the item again; opened addresses arrive in the shared sink, which init
// empties before every row.
class TestTapText : public QObject {
  Q_OBJECT

  QQuickView *view = nullptr;
  CaughtUrlLauncher launcher;
  // Refers into launcher, so it must stay declared after it: members are built in the order of
  // declaration.
  UrlSink &sink = launcher.sink;

  // The caller checks the result for null and deletes the item when done.
  QQuickItem *load(const QByteArray &qml) { return loadQmlItem(view, qml); }

  // Finds the inner text item by its objectName. Clicks and measurements go to it because it
  // carries the rich text and its anchors.
  static QQuickItem *label(QQuickItem *tapText) { return tapText->findChild<QQuickItem *>("tapTextLabel"); }

  // A point inside the label over the anchor `anchor`, or (-1, -1).
  static QPointF pointOver(QQuickItem *text, const QString &anchor) {
    // Tries points two pixels apart, row by row from (1, 1), and returns the first hit. A link is
    // wider and taller than that step, and the search also works when the text wraps.
    for (qreal y = 1; y < text->height(); y += 2)
      for (qreal x = 1; x < text->width(); x += 2) {
        QString found;
        // linkAt belongs to the QML Text, whose C++ class is not public, so it is called by name.
        // It gives the href under the point, which here is a piece index such as "1", not an
        // address.
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, found), Q_ARG(qreal, x), Q_ARG(qreal, y));
        if (found == anchor)
          return {x, y};
      }
    return {-1, -1};
  }

  void click(QQuickItem *item, QPointF at) {
    // mouseClick wants window coordinates in whole pixels, while the point is relative to the
    // item.
    QTest::mouseClick(view, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    QTest::qWait(50); // the launcher's reply comes through the event loop
  }

private slots:
  void initTestCase() {
    view = newModuleView(420, 320);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The list is wider than http and https, the two schemes that the rows below accept as links,
    // so that an address wrongly opened with another scheme can be noticed too.
    launcher.start({"http", "https", "javascript", "ftp", "file"});
  }

  void cleanupTestCase() {
    delete view;
    launcher.stop();
  }

  void init() {
    failOnAnyWarning();
    // Tests wait for exactly one opened address, so one left from an earlier row would end the
    // wait too early or spoil the count.
    sink.opened.clear();
  }

  void pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pieces>("expected");
    QTest::newRow("empty") << "" << Pieces{};
    QTest::newRow("no link") << "Hello there, friend." << Pieces{plain("Hello there, friend.")};
    QTest::newRow("link ends a sentence")
        << "See https://veluna.example/p/12." << Pieces{plain("See "), link("https://veluna.example/p/12"), plain(".")};
    QTest::newRow("in parentheses") << "(https://a.in/x)" << Pieces{plain("("), link("https://a.in/x"), plain(")")};
    QTest::newRow("whole text") << "http://a.in" << Pieces{link("http://a.in")};
    QTest::newRow("capital scheme") << "HTTPS://A.IN/Page" << Pieces{link("HTTPS://A.IN/Page")};
    QTest::newRow("mixed-case scheme") << "go Http://a.in" << Pieces{plain("go "), link("Http://a.in")};
    QTest::newRow("no scheme") << "www.a.in and a.in/x" << Pieces{plain("www.a.in and a.in/x")};
    QTest::newRow("other schemes") << "ftp://a.in file:///etc javascript:alert(1)"
                                   << Pieces{plain("ftp://a.in file:///etc javascript:alert(1)")};
    // The scheme needs no word boundary before it; the letter in front just stays plain.
    QTest::newRow("scheme inside a word") << "xhttps://a.in" << Pieces{plain("x"), link("https://a.in")};
    // The danda is given back like a full stop, while the Devanagari letters and vowel signs of
    // the path stay in the link.
    QTest::newRow("danda") << "देखें https://a.in/पृष्ठ।" << Pieces{plain("देखें "), link("https://a.in/पृष्ठ"), plain("।")};
    // The dots are given back but the slashes are not, so what remains is a link made of the
    // scheme alone.
    QTest::newRow("only punctuation after scheme") << "http://..." << Pieces{link("http://"), plain("...")};
    QTest::newRow("two links") << "https://a.in https://b.in"
                               << Pieces{link("https://a.in"), plain(" "), link("https://b.in")};
    // All four closing marks go, one after another. The question mark before x=1 stays, since
    // giving back stops at the first character that is not such a mark.
    QTest::newRow("run of tail marks") << "Really? https://a.in/q?x=1!?)."
                                       << Pieces{plain("Really? "), link("https://a.in/q?x=1"), plain("!?).")};
    QTest::newRow("tail only at the end") << "https://a.in/a.b,c;d" << Pieces{link("https://a.in/a.b,c;d")};
    // The closing quote and the "<" before the next address end up in one plain piece, not two.
    QTest::newRow("quote and brackets stop it")
        << "\"https://a.in/x\"<https://b.in>"
        << Pieces{plain("\""), link("https://a.in/x"), plain("\"<"), link("https://b.in"), plain(">")};
    QTest::newRow("markup around") << "<b>https://a.in</b>"
                                   << Pieces{plain("<b>"), link("https://a.in"), plain("</b>")};
    QTest::newRow("query with ampersand")
        << "https://a.in/?a=1&b=2 ok" << Pieces{link("https://a.in/?a=1&b=2"), plain(" ok")};
    QTest::newRow("line break") << "one\nhttps://a.in\ntwo"
                                << Pieces{plain("one\n"), link("https://a.in"), plain("\ntwo")};
    // Blanks beyond ASCII end a link as well: U+00A0 here, U+3000 in the next row.
    QTest::newRow("no-break space") << "https://a.in/x\u00A0next"
                                    << Pieces{link("https://a.in/x"), plain("\u00A0next")};
    QTest::newRow("ideographic space") << "https://a.in/x\u3000次" << Pieces{link("https://a.in/x"), plain("\u3000次")};
    QTest::newRow("tamil around") << "இங்கே பாருங்கள் https://a.in/த, நன்றி"
                                  << Pieces{plain("இங்கே பாருங்கள் "), link("https://a.in/த"), plain(", நன்றி")};
    // The emoji takes two UTF-16 units, which must not be cut apart or mistaken for an end of the
    // link.
    QTest::newRow("emoji after") << "https://a.in/🙂 🎉" << Pieces{link("https://a.in/🙂"), plain(" 🎉")};
  }

  void pieces() {
    QFETCH(QString, text);
    QFETCH(Pieces, expected);
    const Pieces got = zoruLinkPieces(text);
    // Compared as strings for a readable failure. The check after it also guards the table itself:
    // an expected row that forgot a character would not join up to its text.
    QCOMPARE(describe(got), describe(expected));
    QCOMPARE(joined(got), text);
  }

  void richText_data() {
    QTest::addColumn<QString>("leading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup is escaped") << ""
                                       << "<b>bold</b> <i>x</i>"
                                       << "&lt;b&gt;bold&lt;/b&gt; &lt;i&gt;x&lt;/i&gt;";
    // The ampersand is itself escaped, so an entity the user typed shows as typed: "&amp;" becomes
    // "&amp;amp;".
    QTest::newRow("entities stay as written") << ""
                                              << "Tom &amp; Jerry &lt;3"
                                              << "Tom &amp;amp; Jerry &amp;lt;3";
    QTest::newRow("an anchor in the text is text") << ""
                                                   << "<a href=\"javascript:alert(1)\">tap</a>"
                                                   << "&lt;a href=&quot;javascript:alert(1)&quot;&gt;tap&lt;/a&gt;";
    // The href holds the position among all pieces, not among links: "go " is 0, so the link is 1.
    // The address appears only as visible text, with its ampersand escaped.
    QTest::newRow("link anchored by its index") << ""
                                                << "go https://a.in/?a=1&b=2 now"
                                                << "go <a href=\"1\">https://a.in/?a=1&amp;b=2</a> now";
    QTest::newRow("link first") << ""
                                << "https://a.in"
                                << "<a href=\"0\">https://a.in</a>";
    // Rich text would merge repeated blanks. The first one stays a normal blank and the second
    // becomes &nbsp;, while "\r\n" counts as one line break.
    QTest::newRow("blanks and line breaks") << "" << "a  b\nc\r\nd" << "a &nbsp;b<br>c<br>d";
    // A blank at the start of a line would be dropped, so there even the first becomes &nbsp;.
    QTest::newRow("blanks opening a line") << "" << "  x\n y" << "&nbsp;&nbsp;x<br>&nbsp;y";
    // The lone blank is piece 1, which is why the second link has the anchor 2.
    QTest::newRow("one blank between links stays breakable")
        << "" << "https://a.in https://b.in" << "<a href=\"0\">https://a.in</a> <a href=\"2\">https://b.in</a>";
    QTest::newRow("leading escaped too") << "<i>Asha</i>: "
                                         << "hi"
                                         << "&lt;i&gt;Asha&lt;/i&gt;: hi";
  }

  void richText() {
    QFETCH(QString, leading);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(zoruTapRichText(leading, zoruLinkPieces(text)), expected);
  }

  // The text has four pieces: "a " is 0, the first link 1, " b " 2 and the second link 3. So 4 is
  // just past the end. Anything that is not the index of a link gives an empty string, even an
  // address passed as the anchor.
  void linkOfAnchors() {
    ZoruTapTextState state;
    state.setText("a https://a.in b https://b.in");
    QCOMPARE(state.linkOf("1"), QString("https://a.in"));
    QCOMPARE(state.linkOf("3"), QString("https://b.in"));
    QCOMPARE(state.linkOf("0"), QString()); // a plain piece
    QCOMPARE(state.linkOf("4"), QString());
    QCOMPARE(state.linkOf("-1"), QString());
    QCOMPARE(state.linkOf("https://evil.example"), QString());
  }

  // The signal is delivered directly, so the count is right as soon as setText returns. Setting an
  // equal text must not emit, since every emission makes bindings on the rich text run again.
  void rebuildsOnlyOnChange() {
    ZoruTapTextState state;
    int changes = 0;
    connect(&state, &ZoruTapTextState::richTextChanged, this, [&] { ++changes; });
    state.setText("see https://a.in");
    state.setText("see https://a.in");
    QCOMPARE(changes, 1);
    state.setText("see https://b.in");
    QCOMPARE(changes, 2);
    QCOMPARE(state.richText(), QString("see <a href=\"1\">https://b.in</a>"));
  }

  void shownAsPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("tags") << "<b>bold</b> <i>x</i> <br> <font color=red>red</font>";
    QTest::newRow("entities") << "Tom &amp; Jerry &lt;3 &nbsp; &#65;";
    QTest::newRow("blanks kept") << "one    two     three";
    QTest::newRow("line breaks kept") << "one\ntwo\n\nfour";
    QTest::newRow("blanks opening lines") << "  indented\n   more\n";
    QTest::newRow("windows line ends") << "one\r\ntwo";
    QTest::newRow("link among markup") << "<b>see</b> https://a.in/?a=1&b=2 <u>now</u>";
    QTest::newRow("bengali and emoji") << "আমার <b>বাড়ি</b> 🏠 https://a.in";
  }

  // Laid out exactly like the same characters shown as plain text: nothing was taken as markup.
  void shownAsPlainText() {
    QFETCH(QString, text);
    auto *item = load("ZoruTapText { width: 400 }");
    auto *reference = load("Text { width: 400; wrapMode: Text.Wrap; textFormat: Text.PlainText }");
    QVERIFY(item && reference);
    item->setProperty("text", text);
    reference->setProperty("text", text);
    QQuickItem *shown = label(item);
    // Without this the comparison could pass for the wrong reason: a label in plain text format
    // would match the reference whatever the escaping did.
    QCOMPARE(shown->property("textFormat").toInt(), 4); // Text.StyledText
    // Both items need the same font, or their widths would differ for reasons that have nothing to
    // do with markup.
    reference->setProperty("font", shown->property("font"));
    QCOMPARE(shown->property("lineCount"), reference->property("lineCount"));
    // A tag taken as markup would disappear and narrow the line, and merged blanks in "one    two"
    // would do the same.
    QCOMPARE(shown->property("contentWidth"), reference->property("contentWidth"));
    delete item;
    delete reference;
  }

  void tapOpensLink_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("latin") << "Read https://veluna.example/p/7. Thanks"
                           << "1" << QUrl("https://veluna.example/p/7");
    QTest::newRow("devanagari path") << "लिंक https://a.in/पृष्ठ। धन्यवाद"
                                     << "1" << QUrl("https://a.in/पृष्ठ");
    // The bar is not allowed bare in a URL, so it arrives percent-encoded as %7C, though the text
    // shows it as typed. The link opens the text, so its anchor is 0.
    QTest::newRow("pipe in the address") << "https://a.in/x|y"
                                         << "0" << QUrl("https://a.in/x%7Cy");
  }

  void tapOpensLink() {
    QFETCH(QString, text);
    QFETCH(QString, anchor);
    QFETCH(QUrl, opened);
    auto *item = load("ZoruTapText { width: 400 }");
    QVERIFY(item);
    item->setProperty("text", text);
    QQuickItem *shown = label(item);
    const QPointF at = pointOver(shown, anchor);
    // pointOver returns -1 when the anchor is nowhere; without this check the click would miss the
    // label and fail later with a less clear message.
    QVERIFY(at.x() >= 0);
    click(shown, at);
    // The address comes through the event loop, so the check is repeated until it arrives or the
    // time runs out.
    QTRY_COMPARE(sink.opened.size(), 1);
    QCOMPARE(sink.opened.first(), opened);
    delete item;
  }

  void tapOnPlainTextOpensNothing() {
    auto *item = load("ZoruTapText { width: 400; text: \"javascript:alert(1) and more words here https://a.in\" }");
    QVERIFY(item);
    // The point lies on the first word. The text does hold a real link further on, so the label
    // has an anchor that a misplaced tap could open.
    click(label(item), {4, 4});
    // No retry is needed: click has already waited for a reply that would come.
    QCOMPARE(sink.opened.size(), 0);
    delete item;
  }

  void newTextNewLinks() {
    auto *item = load("ZoruTapText { width: 400; text: \"first https://a.in\" }");
    QVERIFY(item);
    item->setProperty("text", "second https://b.in");
    QCOMPARE(label(item)->property("text").toString(), QString("second <a href=\"1\">https://b.in</a>"));
    // The link is piece 1 in the old text and in the new one, so the anchor alone cannot tell them
    // apart. Only looking it up in the current text opens b.in and not a.in.
    click(label(item), pointOver(label(item), "1"));
    QTRY_COMPARE(sink.opened.size(), 1);
    QCOMPARE(sink.opened.first(), QUrl("https://b.in"));
    delete item;
  }

  // The text needs far more than two lines at a width of 120, so the limit must cut it. The item
  // has to report the label's line count and truncation as its own and take the label's height,
  // because a layout sees only the outer item.
  void lineLimit() {
    auto *item = load("ZoruTapText { width: 120; maxLines: 2; overflow: Text.ElideRight;"
                      " text: \"a long line of words that wraps many times https://a.in/x and goes on and on\" }");
    QVERIFY(item);
    QCOMPARE(item->property("lineCount").toInt(), 2);
    QVERIFY(item->property("truncated").toBool());
    QCOMPARE(item->height(), label(item)->height());
    delete item;
  }
};

QTEST_MAIN(TestTapText)
#include "tst_tap_text.moc"

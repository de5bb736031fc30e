// The AI-made marks offscreen: the badge's look, its text following the language with the robot
// in front, its tooltip on hover and on a long press; the author's switch, which keeps no state.
#include "i18n.h"
#include "qml_load.h"
#include "qml_warnings.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Loads small QML snippets into one window and checks what the two marks draw and how they answer
// mouse and touch. The window is made once and shared by the tests, while each test owns the item
// it loads and deletes it on return, so the next one starts with an empty place. Texts are found
// by walking the visual tree and comparing what they show, which makes the current language part
// of such a lookup; it is put back to English after each test.
QList<QQuickItem *> allItems(QQuickItem *root) {
  QList<QQuickItem *> items{root};
  for (QQuickItem *child : root->childItems())
    items += allItems(child);
  return items;
}

// The visible text items below `root`, by their text.
QQuickItem *textItem(QQuickItem *root, const QString &text) {
  // The prefix is compared because a Text with properties of its own in QML gets a longer class
  // name, such as QQuickText_QML_3. `isVisible` also takes hidden parents into account, so a text
  // in a hidden box does not match.
  for (QQuickItem *item : allItems(root))
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickText") && item->isVisible() &&
        item->property("text").toString() == text)
      return item;
  return nullptr;
}

} // namespace

class TestAiMarks : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<QQuickView> view;

  QQuickItem *load(const QByteArray &qml) { return loadQmlItem(view.get(), qml); }

  // Mouse and touch events take window coordinates, so the item's own centre is mapped: a badge 80
  // wide at x 40 is pressed at x 80.
  QPoint centreOf(QQuickItem *item) { return item->mapToScene(item->boundingRect().center()).toPoint(); }

private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("PELORA_SETTINGS_FILE", dir_.filePath("settings.ini").toUtf8());
    QDir().mkpath(dir_.filePath("bundle/assets"));
    QVERIFY(QFile::copy(SHIPPED_CATALOG, dir_.filePath("bundle/assets/i18n.json")));
    i18n::initI18n(dir_.filePath("bundle"));
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath("qrc:/");
    view->resize(480, 320);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
  }

  void init() { failOnAnyWarning(); }
  // The language is global. Without this, the Tamil row would leave its language to
  // `badgeTipOnHover`, which expects English.
  void cleanup() { i18n::setLang("en"); }

  void badgeLooks() {
    std::unique_ptr<QQuickItem> badge(load("AiBadge { x: 20; y: 20 }"));
    QVERIFY(badge);
    QQuickItem *label = textItem(badge.get(), "🤖 AI-made");
    QVERIFY(label);
    QCOMPARE(badge->property("color").value<QColor>(), QColor(0xED, 0xE9, 0xFE));
    QCOMPARE(label->property("color").value<QColor>(), QColor(0x5B, 0x21, 0xB6));
    const QFont font = label->property("font").value<QFont>();
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(font.weight(), QFont::Bold);
    // Padding in total, both sides together: a label 60 by 14 gives a badge 76 by 18 with a radius
    // of 9.
    QCOMPARE(badge->width(), label->width() + 16);
    QCOMPARE(badge->height(), label->height() + 4);
    QCOMPARE(badge->property("radius").toReal(), badge->height() / 2); // fully rounded ends
  }

  void badgeFollowsTheLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shown");
    QTest::newRow("english") << "en" << "🤖 AI-made";
    QTest::newRow("hindi") << "hi" << "🤖 AI-निर्मित";
    QTest::newRow("tamil") << "ta" << "🤖 AI-உருவாக்கியது";
  }

  void badgeFollowsTheLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, shown);
    std::unique_ptr<QQuickItem> badge(load("AiBadge {}"));
    QVERIFY(badge);
    // Switched after loading, so this checks that an existing badge changes its text, not just
    // that a new one reads the language.
    i18n::setLang(lang);
    QVERIFY(textItem(badge.get(), shown));
  }

  void badgeTipOnHover() {
    std::unique_ptr<QQuickItem> badge(load("AiBadge { x: 40; y: 40 }"));
    QVERIFY(badge);
    auto *tip = badge->findChild<QObject *>("aiBadgeTip");
    QVERIFY(tip);
    QCOMPARE(tip->property("text").toString(), QString("Made or changed with AI"));
    QVERIFY(!tip->property("opened").toBool());
    QTest::mouseMove(view.get(), centreOf(badge.get()));
    QTRY_VERIFY(tip->property("opened").toBool());
    QTest::mouseMove(view.get(), {400, 300});
    QTRY_VERIFY(!tip->property("visible").toBool());
  }

  void badgeTipOnLongPress() {
    std::unique_ptr<QQuickItem> badge(load("AiBadge { x: 40; y: 120 }"));
    QVERIFY(badge);
    auto *tip = badge->findChild<QObject *>("aiBadgeTip");
    i18n::setLang("hi");
    QCOMPARE(tip->property("text").toString(), QString("AI से बनाया या बदला गया"));
    const QPoint at = centreOf(badge.get());
    QTest::touchEvent(view.get(), touch.get()).press(0, at);
    // Holds past the platform's long-press time with 200 ms to spare; an 800 ms interval makes it
    // a full second.
    QTest::qWait(qGuiApp->styleHints()->mousePressAndHoldInterval() + 200);
    QTest::touchEvent(view.get(), touch.get()).release(0, at);
    QTRY_VERIFY(tip->property("opened").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), 4000); // it goes by itself
  }

  void tickShowsItsTexts() {
    std::unique_ptr<QQuickItem> tick(load("AiTick { width: 440 }"));
    QVERIFY(tick);
    QQuickItem *robot = textItem(tick.get(), "🤖");
    QVERIFY(robot);
    QCOMPARE(robot->property("font").value<QFont>().pixelSize(), 22);
    QVERIFY(textItem(tick.get(), "Made or changed with AI"));
    QVERIFY(textItem(tick.get(), "It will be shown with an AI-made label, as the law requires."));
    i18n::setLang("bn");
    QVERIFY(textItem(tick.get(), "AI দিয়ে তৈরি বা পরিবর্তিত"));
    QVERIFY(textItem(tick.get(), "আইন অনুযায়ী এটি AI-নির্মিত লেবেলসহ দেখানো হবে।"));
  }

  void tickKeepsNoStateOfItsOwn() {
    std::unique_ptr<QQuickItem> tick(load("AiTick { width: 440 }"));
    QVERIFY(tick);
    auto *toggle = tick->findChild<QQuickItem *>("aiSwitch");
    QVERIFY(toggle);
    // The signal is declared in QML, so there is no C++ member to point to and the string form is
    // needed.
    QSignalSpy changed(tick.get(), SIGNAL(changed(bool)));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(toggle));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toBool(), true);
    QVERIFY(!toggle->property("checked").toBool()); // until the caller stores it
    tick->setProperty("value", true);
    // The switch still follows `value` after the click; had the click written `checked` itself,
    // that binding would be gone.
    QVERIFY(toggle->property("checked").toBool());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(toggle));
    QCOMPARE(changed.takeFirst().at(0).toBool(), false);
    QVERIFY(toggle->property("checked").toBool());
  }

  void tickRowTapFlips() {
    std::unique_ptr<QQuickItem> tick(load("AiTick { width: 440; value: true }"));
    QVERIFY(tick);
    QSignalSpy changed(tick.get(), SIGNAL(changed(bool)));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(textItem(tick.get(), "Made or changed with AI")));
    // Exactly one report per tap; `value` is true, so the report asks for false.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toBool(), false);
  }

private:
  // Created with the test object, which QTEST_MAIN builds after the application, and shared by the
  // tests; deleting it unregisters the device.
  std::unique_ptr<QPointingDevice> touch{QTest::createTouchDevice()};
};

QTEST_MAIN(TestAiMarks)
#include "tst_ai_marks.moc"

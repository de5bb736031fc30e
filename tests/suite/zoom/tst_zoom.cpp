// The zoom of the page stack: the pill's thresholds and text, zooming and panning limits, reset,
// Ctrl+wheel against a plain wheel, a page pushed while zoomed, popups zoomed with the stack and
// banners left unscaled.
#include "zoru_places.h"
#include "zoru_zoom.h"

#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// A point p lands at factor * p + shift, so the shift is in unscaled viewport pixels: scaled(3,
// {-100, -50}) sends (0, 0) to (-100, -50) and (100, 0) to (200, -50).
QMatrix4x4 scaled(qreal factor, QPointF shift = {}) {
  QMatrix4x4 m;
  m.translate(float(shift.x()), float(shift.y()));
  m.scale(float(factor), float(factor));
  return m;
}

// The scale at which `item` is drawn in the window.
qreal drawnScale(QQuickItem *item) {
  // Taking the difference of two mapped points cancels any panning, so only the horizontal scale
  // is left.
  const QPointF a = item->mapToScene(QPointF(0, 0));
  const QPointF b = item->mapToScene(QPointF(100, 0));
  return (b.x() - a.x()) / 100;
}

// The delta is vertical and in eighths of a degree, 120 to a usual notch. The event is delivered
// before this returns, but what it sets off may take longer, hence the QTRY checks in the callers.
void wheel(QQuickWindow *window, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window, &event);
}

// The 200 rows of 40 make 8000 pixels of content, far taller than the 600 pixel view, so a plain
// wheel has something to scroll. The aliases and functions on the root are how the tests reach the
// stack, the list and the snack bar.
const QByteArray kWrapped = R"(
ZoruPageWrapper {
    anchors.fill: parent
    property alias stack: stack
    property alias list: list
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: ListView {
            id: list
            objectName: "page-list"
            model: 200
            delegate: Text { text: "row " + index; height: 40; width: ListView.view.width }
        }
    }
    HudSnackBar { id: snack; objectName: "snack" }
    Component { id: page; Rectangle { color: "teal" } }
    function toast() { snack.show("Saved.") }
    function pushPage() { return stack.push(page) }
}
)";

} // namespace

class TestZoom : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<QQuickView> view;
  QQuickItem *root = nullptr;

  // Searches below root, so open() must have succeeded first.
  ZoruZoomState *zoom() const { return root->findChild<ZoruZoomState *>(); }
  QQuickItem *pill() const { return shownItem(root, "zoru-zoom-reset"); }

  // Replaces any earlier view, and with it the items it owned. A false result leaves nothing
  // usable in root, so callers stop on it.
  bool open(const QByteArray &qml = kWrapped) {
    view.reset(newModuleView(800, 600));
    root = loadQmlItem(view.get(), "import QtQuick.Controls\n" + qml);
    return root && QTest::qWaitForWindowExposed(view.get());
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    qputenv("PELORA_SERVER", "http://127.0.0.1:9"); // no banners fetched
    QQuickStyle::setStyle("Material");
  }

  void init() { failOnAnyWarning(); }
  // The view owns root, so the pointer would dangle after the reset if it were not cleared.
  void cleanup() {
    view.reset();
    root = nullptr;
  }

  // The first two rows bracket the threshold: 1.005 still counts as at rest and 1.02 as zoomed.
  void pillFollowsTheFactor_data() {
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("pill");
    QTest::newRow("1.005: at rest") << 1.005 << false << "100%  →  100%";
    QTest::newRow("1.02: zoomed") << 1.02 << true << "102%  →  100%";
    QTest::newRow("2.5") << 2.5 << true << "250%  →  100%";
    QTest::newRow("4") << 4.0 << true << "400%  →  100%";
  }
  void pillFollowsTheFactor() {
    QFETCH(qreal, factor);
    QFETCH(bool, zoomed);
    QFETCH(QString, pill);
    ZoruZoomState state;
    state.setMatrix(scaled(factor));
    QCOMPARE(state.zoomed(), zoomed);
    QCOMPARE(state.pillText(), pill);
  }

  void smallChangesAndPansDoNotRedraw() {
    ZoruZoomState state;
    state.setMatrix(scaled(2.0));
    QSignalSpy redraws(&state, &ZoruZoomState::scaleChanged);
    // A step of 0.009 is too small to signal, and the pill keeps 200% where 2.009 would round to
    // 201%.
    state.setMatrix(scaled(2.009));
    state.setMatrix(scaled(2.009, {-30, -40}));
    QCOMPARE(redraws.size(), 0);
    QCOMPARE(state.pillText(), QStringLiteral("200%  →  100%"));
    state.setMatrix(scaled(2.02));
    QCOMPARE(redraws.size(), 1);
    const qreal before = state.scale();
    QMatrix4x4 broken = scaled(2.5);
    broken(0, 0) = float(std::nan(""));
    state.setMatrix(broken);
    QCOMPARE(state.scale(), before); // not a number: no redraw
    QCOMPARE(redraws.size(), 1);
  }

  void zoomsWithinLimitsAndKeepsThePageCovering() {
    ZoruZoomState state;
    state.setProperty("viewportWidth", 800);
    state.setProperty("viewportHeight", 600);
    // The factor 10 is cut to the upper limit of 4. Keeping (400, 300) in place then needs a shift
    // of 400 - 4 * 400 = -1200 across.
    state.zoomBy(10, {400, 300});
    QCOMPARE(state.scale(), 4.0);
    const QVector4D shift = state.matrix().column(3);
    QCOMPARE(shift.x(), -1200.f); // zoomed about the centre
    state.panBy({5000, 5000});
    QCOMPARE(state.matrix().column(3).toVector2D(), QVector2D(0, 0)); // the page's corner stops at the viewport's
    // The far edge is the other limit: 800 - 4 * 800 = -2400 and 600 - 4 * 600 = -1800.
    state.panBy({-99999, -99999});
    QCOMPARE(state.matrix().column(3).toVector2D(), QVector2D(-2400, -1800));
    // 4 * 0.01 would be 0.04, but the scale stops at 1, where only a zero shift keeps the viewport
    // covered, so the matrix is exactly the identity.
    state.zoomBy(0.01, {0, 0});
    QCOMPARE(state.matrix(), QMatrix4x4());
    QVERIFY(!state.zoomed());
  }

  void resetReturnsToTheOrigin() {
    ZoruZoomState state;
    state.setMatrix(scaled(3, {-100, -50}));
    state.reset();
    QCOMPARE(state.matrix(), QMatrix4x4());
    QCOMPARE(state.scale(), 1.0);
    QVERIFY(!state.zoomed());
  }

  void ctrlWheelZoomsAndAPlainWheelScrollsThePage() {
    QVERIFY(open());
    auto *list = root->property("list").value<QQuickItem *>();
    // A negative delta scrolls down, so contentY grows from 0 while the zoom stays untouched.
    wheel(view.get(), {400, 300}, -240, Qt::NoModifier);
    QTRY_VERIFY(list->property("contentY").toReal() > 0);
    QVERIFY(!zoom()->zoomed());
    QVERIFY(!pill());

    wheel(view.get(), {400, 300}, 240, Qt::ControlModifier);
    QTRY_VERIFY(zoom()->zoomed());
    // Compared without a retry: the full factor must be in place as soon as zoomed() turns true.
    QCOMPARE(zoom()->pillText(), QStringLiteral("141%  →  100%"));
    QVERIFY(pill());
    // The factor passes through float matrices, so a small tolerance is allowed.
    QVERIFY(std::abs(drawnScale(list) - zoom()->scale()) < 1e-4);
  }

  void pillSitsTopRightAndResets() {
    QVERIFY(open());
    zoom()->setMatrix(scaled(2.5, {-200, -100}));
    QQuickItem *reset = pill();
    QVERIFY(reset);
    const QPointF corner = reset->mapToScene(QPointF(reset->width(), 0));
    // The pill's top right corner is 10 pixels from the right edge of the 800 pixel view and 6
    // from its top, whatever the zoom and pan.
    QCOMPARE(corner, QPointF(800 - 10, 6));
    QCOMPARE(drawnScale(reset), 1.0);
    QVERIFY(clickItem(reset));
    QTRY_VERIFY(!pill());
    QCOMPARE(zoom()->matrix(), QMatrix4x4());
    auto *list = root->property("list").value<QQuickItem *>();
    // Checks the drawn position as well as the matrix: the earlier shift of (-200, -100) must be
    // gone from the list itself.
    QCOMPARE(list->mapToScene(QPointF(0, 0)), QPointF(0, 0));
  }

  void aPagePushedWhileZoomedStaysZoomed() {
    QVERIFY(open());
    zoom()->setMatrix(scaled(2));
    auto *stack = root->property("stack").value<QQuickItem *>();
    QVariant pushed;
    // A QML function without declared types returns a QVariant, so the page is unpacked from one
    // below.
    QMetaObject::invokeMethod(root, "pushPage", Q_RETURN_ARG(QVariant, pushed));
    QTRY_COMPARE(stack->property("depth").toInt(), 2);
    auto *page = pushed.value<QQuickItem *>();
    QVERIFY(page);
    QVERIFY(zoom()->zoomed());
    QVERIFY(pill());
    QCOMPARE(drawnScale(page), 2.0);
  }

  void popupsZoomWithTheStack() {
    QVERIFY(open());
    zoom()->setMatrix(scaled(2));
    QMetaObject::invokeMethod(root, "toast");
    // Looked up as a plain QObject because a popup need not be an item; its contentItem is what
    // can be measured in the scene.
    auto *popup = root->findChild<QObject *>("snack");
    QVERIFY(popup);
    auto *item = popup->property("contentItem").value<QQuickItem *>();
    QTRY_VERIFY(item && item->isVisible());
    QCOMPARE(drawnScale(item), 2.0);
  }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"

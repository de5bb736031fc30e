// The theme's colours and text styles for both brightnesses, the glows and the background's geometry.
#include "theme.h"
#include "hud.h"
#include "spinner_arc.h"
#include "box_glow.h"
#include "text_glow.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Checks the theme's tokens, fonts and shapes, the shadow and background geometry, and the items
// that draw them. Tests of plain functions such as buildHudTheme() and hudBackgroundLayout()
// compare exact numbers. Tests of HudTheme::instance() read properties by name, as QML does, and
// wait for its animated colours to settle. The drawing tests open a real window, grab it and look
// at single pixels or count them. The helpers here build expected colours from a base and an
// opacity, and compare them with a small tolerance.
QRgb at(QRgb rgb, qreal opacity) { return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qRound(opacity * 255)); }

// Each channel, alpha included, may be one step off, since blending and opacity both round. An
// opacity of 0.35 is expected as 89 (89.25 rounded), and 88 to 90 pass.
bool near(const QColor &actual, QRgb expected) {
  const QRgb a = actual.rgba();
  return std::abs(qRed(a) - qRed(expected)) <= 1 && std::abs(qGreen(a) - qGreen(expected)) <= 1 &&
         std::abs(qBlue(a) - qBlue(expected)) <= 1 && std::abs(qAlpha(a) - qAlpha(expected)) <= 1;
}

// Used for failure messages only; leading zeros are dropped, so an alpha below 0x10 shows as a
// single digit.
QString hex(QRgb v) { return QString::number(v, 16).toUpper(); }

// The light value keeps 55 % of each channel: 0x2D is 45, and 45 x 0.55 = 24.75 rounds to 25, or
// 0x19; likewise 212 gives 117 (0x75) and 191 gives 105 (0x69).
constexpr QRgb darkPrimary = 0xFF2DD4BF, lightPrimary = 0xFF197569; // accent, 45 % towards black
constexpr QRgb darkSurface = 0xFF0E1424;

} // namespace

// The HudTheme singleton outlives each test, so its brightness carries over from one to the next.
// Tests that check its colours call setDark() themselves first.
class TestTheme : public QObject {
  Q_OBJECT
private slots:
  void tokens_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("expected");
    struct Row {
      const char *name;
      QRgb dark, light;
    };
    // Half-transparent tokens are written as base and opacity, while panelTop is already mixed.
    // Its dark red channel is 14 + (45 - 14) x 0.10 = 17.1, so 0x11.
    const Row rows[] = {
        {"primary", darkPrimary, lightPrimary},
        {"onPrimary", 0xFF04070D, 0xFFFFFFFF},
        {"secondary", 0xFFFFA63D, 0xFFFFA63D},
        {"surface", darkSurface, 0xFFFFFFFF},
        {"onSurface", 0xFFE7ECFA, 0xFF0B1020},
        {"muted", 0xFF93A0BE, 0xFF55607A},
        {"line", 0xFF26324D, 0xFFD5DBEA},
        {"surfaceHighest", 0xFF172036, 0xFFE9EDF7},
        {"pageBackground", 0xFF070A12, 0xFFF3F5FB},
        {"barBackground", 0xFF090D18, 0xFFFFFFFF},
        {"drawerBackground", 0xFF0A0F1C, 0xFFFFFFFF},
        {"fieldFill", 0xFF111A2E, 0xFFF6F8FD},
        {"chipBackground", 0xFF111A2E, 0xFFF1F4FB},
        {"snackBackground", 0xFF111A2E, 0xFF1A2236},
        {"snackText", 0xFFE7ECFA, 0xFFE7ECFA},
        {"topBarBorder", at(darkPrimary, 0.35), at(lightPrimary, 0.35)},
        {"cardColor", at(darkSurface, 0.92), 0xFFFFFFFF},
        {"cardBorder", at(darkPrimary, 0.30), at(lightPrimary, 0.22)},
        {"railIndicator", at(darkPrimary, 0.18), at(lightPrimary, 0.18)},
        {"navBarIndicator", at(darkPrimary, 0.20), at(lightPrimary, 0.20)},
        {"rowSelectedBackground", at(darkPrimary, 0.10), at(lightPrimary, 0.10)},
        {"outlinedBorder", at(darkPrimary, 0.60), at(lightPrimary, 0.60)},
        {"segmentedSelected", at(darkPrimary, 0.18), at(lightPrimary, 0.18)},
        {"segmentedBorder", at(darkPrimary, 0.50), at(lightPrimary, 0.50)},
        {"dialogBorder", at(darkPrimary, 0.35), at(lightPrimary, 0.35)},
        {"snackBorder", at(darkPrimary, 0.50), at(lightPrimary, 0.50)},
        {"switchTrackOn", at(darkPrimary, 0.35), at(lightPrimary, 0.35)},
        {"switchThumbOff", 0xFF93A0BE, 0xFF55607A},
        {"panelBorder", at(darkPrimary, 0.38), at(lightPrimary, 0.30)},
        {"panelTop", 0xFF112734, 0xFFF1F7F6}, // primary at 10 % / 6 % laid over the surface
        {"panelBottom", at(darkSurface, 0.92), 0xFFFFFFFF},
        {"accent", 0xFF2DD4BF, 0xFF2DD4BF},
        {"secondaryAccent", 0xFFFFA63D, 0xFFFFA63D},
        {"alert", 0xFFFF4D6D, 0xFFFF4D6D},
    };
    // All dark rows first, so the theme switches (and animates) only once.
    for (bool dark : {true, false})
      for (const Row &row : rows)
        QTest::addRow("%s %s", dark ? "dark" : "light", row.name) << dark << row.name << (dark ? row.dark : row.light);
  }

  // Read through the QML-facing singleton, after its switch animation has run.
  void tokens() {
    QFETCH(bool, dark);
    QFETCH(QString, name);
    QFETCH(QRgb, expected);
    HudTheme *theme = HudTheme::instance();
    theme->setDark(dark);
    QCOMPARE(theme->dark(), dark);
    // A name the theme lacks gives an invalid colour, which reads as opaque black and matches no
    // row, so a misspelt token fails.
    const QByteArray key = name.toLatin1();
    // Polls, because setDark() only starts the change of colours. Just the first row of each
    // brightness has to wait; the later ones find the colours settled.
    QTRY_VERIFY2_WITH_TIMEOUT(near(theme->property(key).value<QColor>(), expected),
                              qPrintable(hex(theme->property(key).value<QColor>().rgba()) + " != " + hex(expected)),
                              1000);
  }

  void seedSchemeIsDerivedFromTheAccent() {
    for (bool dark : {true, false}) {
      const HudColors c = buildHudTheme(dark);
      QVERIFY(c.primaryContainer.isValid() && c.error.isValid());
      // Containers sit on the far side of the tone range from their text.
      QVERIFY(dark ? c.primaryContainer.lightness() < c.onPrimaryContainer.lightness()
                   : c.primaryContainer.lightness() > c.onPrimaryContainer.lightness());
      // Hue is a circle from 0 to 1 with red at the seam, so both ends count: below 36 or above
      // 324 degrees.
      QVERIFY(c.error.hueF() < 0.1 || c.error.hueF() > 0.9); // a red
      // 0.05 of the circle is 18 degrees either way.
      QVERIFY(std::abs(c.primaryContainer.hueF() - QColor::fromRgba(palette::accent).hueF()) < 0.05);
    }
  }

  void switchingAnimatesAndNotifies() {
    HudTheme *theme = HudTheme::instance();
    theme->setDark(true);
    // Lets any change left over from an earlier test finish, so the switch starts from a known
    // colour and the spies made next count only its own signals.
    QTRY_VERIFY(near(theme->surface(), darkSurface));
    QSignalSpy darkSpy(theme, &HudTheme::darkChanged), colorSpy(theme, &HudTheme::colorsChanged);
    theme->setDark(false);
    // Checked without waiting: darkChanged comes once, from within setDark(), while the colours
    // follow step by step.
    QCOMPARE(darkSpy.count(), 1);
    QVERIFY(!near(theme->surface(), 0xFFFFFFFF)); // not at once
    QTRY_VERIFY_WITH_TIMEOUT(near(theme->surface(), 0xFFFFFFFF), 1000);
    QVERIFY(colorSpy.count() > 2); // several steps in between
    // Setting the value it already has must not notify again.
    theme->setDark(false);
    QCOMPARE(darkSpy.count(), 1);
  }

  void textStyles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("spacing");
    // Size and spacing are in pixels, and the weight is on Qt's 100 to 900 scale.
    QTest::newRow("titleLarge") << "titleLarge" << 22.0 << 800 << 0.6;
    QTest::newRow("titleMedium") << "titleMedium" << 16.0 << 700 << 0.4;
    QTest::newRow("labelMedium") << "labelMedium" << 12.0 << 700 << 1.1;
    QTest::newRow("topBarTitle") << "topBarTitle" << 19.0 << 800 << 1.2;
    QTest::newRow("railLabelSelected") << "railLabelSelected" << 11.0 << 800 << 0.6;
    QTest::newRow("railLabel") << "railLabel" << 11.0 << 500 << 0.4;
    QTest::newRow("navBarLabelSelected") << "navBarLabelSelected" << 10.5 << 800 << 0.0;
    QTest::newRow("navBarLabel") << "navBarLabel" << 10.5 << 500 << 0.0;
    QTest::newRow("filledButtonLabel") << "filledButtonLabel" << 14.0 << 800 << 1.0;
    QTest::newRow("outlinedButtonLabel") << "outlinedButtonLabel" << 14.0 << 700 << 0.6;
  }

  void textStyles() {
    QFETCH(QString, name);
    QFETCH(qreal, size);
    QFETCH(int, weight);
    QFETCH(qreal, spacing);
    const QFont font = HudTheme::instance()->property(name.toLatin1()).value<QFont>();
    // setPixelSize() takes whole numbers only, so a size such as 10.5 has to be set in points, and
    // pixelSize() is then -1. At 0.75 points to a pixel, 7.875 points read back as 10.5.
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() / 0.75;
    QCOMPARE(pixels, size);
    QCOMPARE(font.weight(), weight);
    // For example 1.1 is 70.4 steps; kept as 70 it reads back as 1.09375, which is within one
    // step.
    QVERIFY(qAbs(font.letterSpacing() - spacing) <= 1.0 / 64); // kept in 1/64 steps
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
  }

  void shapes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("value");
    const std::pair<const char *, qreal> rows[] = {
        {"cardRadius", 16},   {"fieldRadius", 12},   {"fieldPadding", 12},  {"fieldFocusBorder", 1.6},
        {"buttonRadius", 12}, {"buttonPaddingH", 18}, {"buttonPaddingV", 14}, {"fabRadius", 16},
        {"chipRadius", 20},   {"dialogRadius", 18},  {"sheetRadius", 22},   {"snackRadius", 12},
        {"menuRadius", 12},   {"panelRadius", 16},   {"animationMs", 200}};
    for (const auto &[name, value] : rows)
      QTest::newRow(name) << name << value;
  }

  void shapes() {
    QFETCH(QString, name);
    QFETCH(qreal, value);
    // A missing property would read as 0, which no row expects.
    QCOMPARE(HudTheme::instance()->property(name.toLatin1()).toReal(), value);
  }

  void neonGlow_data() {
    QTest::addColumn<qreal>("strength");
    QTest::addColumn<QList<qreal>>("expected"); // opacity, blur, spread of each shadow
    QTest::newRow("default") << 1.0 << QList<qreal>{0.28, 18, -2, 0.12, 36, -4};
    // Strength scales opacity and blur but not spread: 0.28 x 0.2 = 0.056 and 18 x 0.2 = 3.6,
    // while -2 stays.
    QTest::newRow("0.2") << 0.2 << QList<qreal>{0.056, 3.6, -2, 0.024, 7.2, -4};
    QTest::newRow("0.8") << 0.8 << QList<qreal>{0.224, 14.4, -2, 0.096, 28.8, -4};
  }

  void neonGlow() {
    QFETCH(qreal, strength);
    QFETCH(QList<qreal>, expected);
    // The leading :: is needed, since inside this class the plain name means the test method.
    const auto shadows = ::neonGlow(QColor::fromRgba(palette::accent), strength);
    QCOMPARE(shadows.size(), 2);
    for (int i = 0; i < 2; ++i) {
      // Shadow i takes the three values from index 3 * i on. Half an 8-bit alpha step is 1/510,
      // about 0.00196, so the limit leaves just enough room for such rounding.
      QVERIFY(qAbs(shadows[i].color.alphaF() - expected[3 * i]) < 0.002);
      QCOMPARE(shadows[i].color.rgb(), QColor::fromRgba(palette::accent).rgb());
      QVERIFY(qFuzzyCompare(shadows[i].blur, expected[3 * i + 1]));
      QCOMPARE(shadows[i].spread, expected[3 * i + 2]);
    }
    // QML gets the same shadows as a list of maps; index 4 is the second shadow's blur.
    const QVariantList forQml = HudTheme::instance()->neonGlow(QColor::fromRgba(palette::accent), strength);
    QVERIFY(qFuzzyCompare(forQml[1].toMap()["blur"].toReal(), expected[4]));
  }

  void panelShadowsFollowBrightness() {
    const QColor primary = QColor::fromRgba(lightPrimary);
    const auto light = hudPanelShadows(primary, false, 0.2);
    QCOMPARE(light.size(), 1);
    QVERIFY(near(light[0].color, at(lightPrimary, 0.10)));
    QCOMPARE(light[0].blur, 14.0);
    QCOMPARE(hudPanelShadows(primary, false, 0.8)[0].blur, 14.0); // strength unused in light
    const auto dark = hudPanelShadows(QColor::fromRgba(darkPrimary), true, 0.8);
    QCOMPARE(dark.size(), 2);
    // In the dark the panel's first shadow has the blur of the neon glow at this strength: 18 x
    // 0.8 = 14.4.
    QVERIFY(qFuzzyCompare(dark[0].blur, 14.4));
  }

  void backgroundLayout_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
  }

  void backgroundLayout() {
    QFETCH(bool, dark);
    const HudColors theme = buildHudTheme(dark);
    const HudBackgroundColors colors{theme.primary, theme.secondary, theme.pageBackground, dark};
    const HudBackgroundLayout layout = hudBackgroundLayout(QSizeF(720, 1280), colors);
    QCOMPARE(layout.glows.size(), 2);
    // The centre lies at 8 % of the width and 2 % of the height: 720 x 0.08 = 57.6 and 1280 x 0.02
    // = 25.6. The radius is 0.55 of the longer side, 1280 x 0.55 = 704.
    QCOMPARE(layout.glows[0].centre, QPointF(57.6, 25.6));
    QVERIFY(qFuzzyCompare(layout.glows[0].radius, 704.0));
    QCOMPARE(layout.glows[1].centre, QPointF(684, 1177.6));
    QVERIFY(qFuzzyCompare(layout.glows[1].radius, 633.6));
    QVERIFY(near(layout.glows[0].color, at(theme.primary.rgb(), dark ? 0.16 : 0.07)));
    QVERIFY(near(layout.glows[1].color, at(0xFFFFA63D, dark ? 0.12 : 0.05)));
    // Lines stand 36 apart from 0 on. 720 / 36 is exactly 20, and the line that would fall on the
    // far edge is left out, so the last is at 19 x 36 = 684.
    QCOMPARE(layout.columns.size(), 20);
    QCOMPARE(layout.columns.first(), 0.0);
    QCOMPARE(layout.columns.last(), 684.0);
    // 1280 / 36 is about 35.6, so a 36th line still fits, at 35 x 36 = 1260.
    QCOMPARE(layout.rows.size(), 36);
    QCOMPARE(layout.rows.last(), 1260.0);
    for (int i = 1; i < layout.rows.size(); ++i)
      QCOMPARE(layout.rows[i] - layout.rows[i - 1], 36.0);
    // The grid is faint white on the dark page, but the primary colour on the light one, where
    // white would hardly show.
    QVERIFY(near(layout.gridColor, dark ? at(0xFFFFFFFF, 0.035) : at(theme.primary.rgb(), 0.05)));
    QCOMPARE(layout.top, theme.pageBackground);
    QVERIFY(near(layout.bottom, hudOver(theme.pageBackground, theme.primary, dark ? 0.05 : 0.04).rgba()));
  }

  void resizedLayoutRebuildsThePattern() {
    const HudColors theme = buildHudTheme(true);
    const auto layout = hudBackgroundLayout(QSizeF(500, 300), {theme.primary, theme.secondary, theme.pageBackground, true});
    QCOMPARE(layout.columns.size(), 14); // 0 … 468
    QCOMPARE(layout.rows.size(), 9);     // 0 … 288
    // The longer side is now the width: 500 x 0.55 = 275.
    QVERIFY(qFuzzyCompare(layout.glows[0].radius, 275.0));
  }

  void backgroundTrianglesFollowTheLayout() {
    const HudColors theme = buildHudTheme(true);
    const QSizeF size(500, 300);
    const auto layout = hudBackgroundLayout(size, {theme.primary, theme.secondary, theme.pageBackground, true});
    const QList<HudVertex> triangles = hudBackgroundTriangles(size, layout);
    const qsizetype lines = layout.columns.size() + layout.rows.size();
    // Two triangles for the page, two fans of 64 triangles for the glows, and two triangles for
    // each line: 6 + 384 + 23 x 6 = 528 corners.
    QCOMPARE(triangles.size(), 6 + 2 * 64 * 3 + lines * 6);
    QCOMPARE(triangles.first().color, layout.top);
    QCOMPARE(triangles[2].color, layout.bottom);
    // The order is also the drawing order: the page takes the first six corners, so the glows
    // start at index 6, and the grid comes last, on top.
    QCOMPARE(triangles[6].color, layout.glows[0].color); // each fan starts at its centre
    QCOMPARE(triangles[7].color.alpha(), 0);             // and fades to nothing at the rim
    QCOMPARE(triangles.last().color, layout.gridColor);
  }

  // Drawn for real: the lines are brighter than what lies between them, and the first glow
  // lights the top-left corner.
  void drawnGridLinesAreBrighterThanTheirNeighbours() {
    QQuickView view;
    // Declared after the view, so it is destroyed first and leaves its parent in time; otherwise
    // the window would delete an object on the stack.
    HudPainter background(view.contentItem());
    background.setSize(QSizeF(500, 400));
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabWindow();
    // x = 36 is on the second column line and 50 lies between lines, while y = 200 keeps clear of
    // the row lines at 180 and 216.
    QVERIFY(qGray(image.pixel(36, 200)) > qGray(image.pixel(50, 200)));
    QVERIFY(qGray(image.pixel(50, 216)) > qGray(image.pixel(50, 226)));
    // Neither point is on a grid line, so the difference comes from the glow alone.
    QVERIFY(qGray(image.pixel(40, 20)) > qGray(image.pixel(480, 20)));
  }

  // The software renderer's small enlarged picture and its grid look as the background painted
  // whole at full size: no pixel more than two colour steps away, also where an opaque item
  // moved away and only its old place was drawn again.
  void softwareBackgroundLooksAsPaintedWhole_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("itemMovedAway");
    QTest::newRow("dark") << true << QSize(500, 400) << false;
    QTest::newRow("light, size not a multiple of four") << false << QSize(503, 397) << false;
    QTest::newRow("where an item moved away") << true << QSize(500, 400) << true;
  }
  void softwareBackgroundLooksAsPaintedWhole() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(bool, itemMovedAway);
    const HudColors theme = buildHudTheme(dark);
    QQuickView view;
    HudPainter background(view.contentItem());
    background.setDark(dark);
    background.setPrimary(theme.primary);
    background.setSecondary(theme.secondary);
    background.setPage(theme.pageBackground);
    background.setSize(size);
    QQmlComponent squareComponent(view.engine());
    squareComponent.setData("import QtQuick\nRectangle { x: 30; y: 50; width: 90; height: 70; color: 'red' }", {});
    std::unique_ptr<QQuickItem> square(qobject_cast<QQuickItem *>(squareComponent.create()));
    QVERIFY(square);
    // Without a parent item the square is not part of the scene, so the other rows draw the bare
    // background.
    square->setParentItem(itemMovedAway ? view.contentItem() : nullptr);
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (itemMovedAway) {
      // This grab draws the square in its first place. Moving it past the right edge afterwards
      // leaves the next grab with that place to repair.
      view.grabWindow();
      square->setX(size.width() + 10);
    }
    const QImage drawn = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the comparison relies on paintHudGlows() filling the
    // whole area before the lines go on top.
    QImage whole(size, QImage::Format_RGB32);
    const auto layout = hudBackgroundLayout(size, {theme.primary, theme.secondary, theme.pageBackground, dark});
    QPainter painter(&whole);
    paintHudGlows(painter, size, layout);
    for (const QRectF &line : hudGridRects(size, layout))
      painter.fillRect(line, layout.gridColor);
    painter.end();
    // Comes before the loop, which reads both pictures by the same coordinates and would run
    // outside a smaller one.
    QCOMPARE(drawn.size(), size);
    // Keeps the largest difference of any channel, so a failure reports one number instead of
    // stopping at the first bad pixel.
    int worst = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QRgb a = drawn.pixel(x, y), b = whole.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
  }

  void painterRepaintsOnlyOnChange() {
    HudPainter painter;
    QSignalSpy spy(&painter, &HudPainter::colorsChanged);
    const HudColors light = buildHudTheme(false);
    painter.setPrimary(painter.primary());
    painter.setDark(true);
    // Neither call changed anything: the painter starts out dark, and its primary was set to
    // itself.
    QCOMPARE(spy.count(), 0);
    painter.setDark(false);
    painter.setPrimary(light.primary);
    painter.setPage(light.pageBackground);
    painter.setSecondary(light.secondary);
    QCOMPARE(spy.count(), 3); // the secondary colour is the same in both
  }

  // The spinner's arc grows, then its tail catches up, while the whole turns twice in 4.2 s.
  void spinnerArc_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("span");
    QTest::newRow("begun") << 0 << 0.0 << 10.0;
    // The whole turns 720 degrees in 4200 ms, so after 700 ms the start is at 120, while the span
    // has grown from 10 to 300.
    QTest::newRow("grown") << 700 << 120.0 << 300.0;
    QTest::newRow("caught up") << 1400 << 170.0 << 10.0; // 290 on and 240 turned
    // Three cycles move the tail 3 x 290 = 870 on, and the two turns add 720: 1590 less four full
    // circles is 150.
    QTest::newRow("second round") << 4200 << 150.0 << 10.0;
  }
  void spinnerArc() {
    QFETCH(int, ms);
    QFETCH(qreal, start);
    QFETCH(qreal, span);
    const SpinnerAngles at = spinnerAngles(ms);
    QVERIFY2(std::abs(at.start - start) < 0.01 && std::abs(at.span - span) < 0.01,
             qPrintable(QString("%1 + %2").arg(at.start).arg(at.span)));
  }

  // No jump anywhere, across phases and rounds.
  void spinnerArcMovesSmoothly() {
    SpinnerAngles last = spinnerAngles(0);
    for (int ms = 1; ms < 9000; ++ms) {
      const SpinnerAngles at = spinnerAngles(ms);
      // remainder() gives the short way round, so a step from 359 to 1 degree counts as 2 and not
      // as -358. A negative result would mean the arc had moved backwards.
      const qreal turned = std::remainder(at.start - last.start, 360.0);
      QVERIFY2(turned >= 0 && turned < 3 && std::abs(at.span - last.span) < 3, qPrintable(QString::number(ms)));
      last = at;
    }
  }

  // Drawn in its colour round the middle, the middle itself left clear.
  void spinnerArcIsDrawn() {
    QQuickView view;
    view.setColor(Qt::white);
    view.resize(60, 60);
    HudSpinnerArc arc(view.contentItem());
    arc.setSize(QSizeF(48, 48));
    // Puts the 48 x 48 item in the middle of the 60 x 60 window, so its centre is the pixel at 30,
    // 30 checked below.
    arc.setPosition(QPointF(6, 6));
    arc.setColor(Qt::red);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(200); // well into its growth: more than a quarter of the ring
    const QImage image = view.grabWindow();
    int red = 0;
    // Counts pure red only; the softened pixels along the ring's edges are left out.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    QVERIFY2(red > 60, qPrintable(QString::number(red)));
    QCOMPARE(image.pixel(30, 30), qRgb(255, 255, 255));
    arc.setRunning(false);
    // Grabs again on each try, as the stopped arc disappears only with a later frame.
    QTRY_COMPARE(view.grabWindow().pixel(30, 9), qRgb(255, 255, 255)); // where the ring was
  }

  // Emoji in plain text (reaction summaries, post text) come out in colour, not as outlines.
  // A hidden glow makes no picture; once shown it must be drawn all the same.
  void glowsHiddenAtFirstAreDrawnWhenShown() {
    QQuickView view;
    view.setColor(Qt::black);
    view.resize(200, 100);
    // Stands before the two glows, so that they are destroyed ahead of their parent.
    QQuickItem holder(view.contentItem());
    holder.setSize({200, 100});
    // Hidden before the glows get their sizes and colours, so all of these are set while nothing
    // can be drawn.
    holder.setVisible(false);
    HudBoxGlow box(&holder);
    box.setPosition({30, 30});
    box.setSize({40, 40});
    box.setBlur(10);
    box.setColor(Qt::red);
    HudTextGlow text(&holder);
    text.setPosition({110, 10});
    text.setSize({80, 80});
    text.setRadius(4);
    text.setColor(Qt::green);
    QFont font;
    font.setPixelSize(60);
    font.setWeight(QFont::Black);
    text.setFont(font);
    text.setText("■");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The points are the middles of the two items: 30 + 40 / 2 = 50 for the box, and 110 + 80 / 2
    // = 150 by 10 + 80 / 2 = 50 for the text.
    QCOMPARE(view.grabWindow().pixel(50, 50), qRgb(0, 0, 0));
    QCOMPARE(view.grabWindow().pixel(150, 50), qRgb(0, 0, 0));
    holder.setVisible(true);
    QTRY_VERIFY2(qRed(view.grabWindow().pixel(50, 50)) > 200, qPrintable(hex(view.grabWindow().pixel(50, 50))));
    QTRY_VERIFY2(qGreen(view.grabWindow().pixel(150, 50)) > 100, qPrintable(hex(view.grabWindow().pixel(150, 50))));
  }

  void emojiAreDrawnInColour() {
    // Comes before the Text is created, which takes its font from the application.
    useColourEmoji();
    QQuickView view;
    view.setColor(Qt::black);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nText { color: \"white\"; font.pixelSize: 40; text: \"😊 ❤ 👍\" }",
                      QUrl("qrc:/tests/Emoji.qml"));
    std::unique_ptr<QQuickItem> text(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY(text);
    text->setParentItem(view.contentItem());
    view.resize(400, 80);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabWindow();
    int coloured = 0;
    // White text on black has no saturation, its grey edges included, so an emoji drawn as a plain
    // outline adds nothing to the count.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        coloured += QColor(image.pixel(x, y)).hsvSaturation() > 100 ? 1 : 0;
    QVERIFY2(coloured > 200, qPrintable(QString::number(coloured) + " coloured pixels"));

    // Spaces and digits still come from the text font, not the emoji font.
    const QString plain = "12 comments · 2 shares";
    QFont textFont = QGuiApplication::font();
    // Keeps only the first family, the text font. If a digit or space came from another family in
    // the application's font, the two widths below would differ.
    textFont.setFamilies({textFont.families().first()});
    const QFontMetricsF withFallback(QGuiApplication::font());
    const QFontMetricsF textOnly(textFont);
    QCOMPARE(withFallback.horizontalAdvance(plain), textOnly.horizontalAdvance(plain));
  }
};

// The tests need a GUI application for their windows and fonts, so the guiless variant would not
// do.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"

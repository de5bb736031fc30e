// Under Qt's software renderer, which draws shader effects as nothing, round pictures are
// still shown, and round: they are cut when decoded.
#include "pictures.h"
#include "qml_load.h"
#include "screen_fixture.h"
#include "theme.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

class TestSoftwareLook : public QObject, ScreenFixture {
  Q_OBJECT
  QTemporaryDir dir;

private slots:
  void initTestCase() { prepareScreenRun(dir); }
  void init() { reset(); }
  void cleanup() { clear(); }

  void theRendererDrawsNoShaderEffects() { QVERIFY(!HudTheme::shaderEffects()); }

  void anAvatarPictureIsDrawn() {
    server->reply("GET", "/media/face.png", CannedReply::raw(pictureBytes({40, 40}, Qt::red), 200, "image/png"));
    QVERIFY(openView(120, 120));
    QQuickItem *avatar = loadQmlItem(view.get(), "Avatar { x: 20; y: 20; size: 80; url: \"/media/face.png\"; name: \"Asha\" }");
    QVERIFY(avatar);
    QQuickItem *picture = avatar->childItems().last();
    QTRY_VERIFY(picture->isVisible());
    QTRY_COMPARE(QColor(view->grabWindow().pixel(60, 60)), QColor(Qt::red));
    const QImage shown = view->grabWindow();
    QVERIFY(QColor(shown.pixel(22, 22)) != QColor(Qt::red)); // outside the circle
    QCOMPARE(QColor(shown.pixel(60, 22)), QColor(Qt::red));  // its top edge, inside
  }
};

int main(int argc, char **argv) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  TestSoftwareLook test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_software_look.moc"

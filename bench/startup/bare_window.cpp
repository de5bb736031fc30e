// An empty Material window of the program's size, for bench/startup/run.sh to compare against.
#include "first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle("Material");
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/BenchBare/BareWindow.qml")));
  if (engine.rootObjects().isEmpty())
    return 1;
  // The window is shown but not yet drawn: its first frame comes from the event loop.
  pelora_bench::reportFirstFrameIfAsked(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
  return app.exec();
}

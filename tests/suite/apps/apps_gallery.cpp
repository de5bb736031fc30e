// Shows the apps page with a shared profile and an update offer, for looking at it by eye:
//   apps_gallery [light]
#include "apps_screen.h"
#include "screen_fixture.h"
#include "suite_stand_in.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>

// Prepares a temporary profile folder, a catalogue with a newer build for this app and a test
// server, then pushes the apps page onto the gallery's home item and runs until the window is
// closed. The data and the server address are set before the page opens, and a view or home item
// that cannot be had ends the run with 1.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  QTemporaryDir dir;
  prepareScreenRun(dir);
  StandInSystem system;
  system.variables["APPDATA"] = dir.filePath("roaming");
  system.temp = dir.filePath("temp");
  QDir().mkpath(dir.filePath("roaming/VELUNA"));
  QFile profile(dir.filePath("roaming/VELUNA/profile.json"));
  profile.open(QIODevice::WriteOnly);
  profile.write(R"({"name": "Asha Rao", "mobile": "98450 12345", "business": "Asha Textiles", "facing": "North-east"})");
  // Closing writes out what is buffered, so the page finds the complete file.
  profile.close();
  ZoruApps list = zoruCatalogue();
  for (ZoruApp &entry : list)
    if (entry.id == "pelora")
      entry.windows = nlohmann::json{{"build", 501900}, {"zip", "https://cdn.example/pelora-501900.zip"}};
  setZoruApps(list);
  ScreenFixture fx;
  fx.server = std::make_unique<TestServer>();
  fx.start(fx.server->base());
  qputenv("PELORA_SERVER", fx.server->base().toUtf8());
  QQuickView *view = fx.openView(900, 1000);
  if (!view)
    return 1;
  QQuickItem *home = galleryHome(view);
  if (!home)
    return 1;
  nav::push(home, QUrl(QStringLiteral("qrc:/Pelora/suite/apps/ZoruAppsScreen.qml")));
  return app.exec();
}

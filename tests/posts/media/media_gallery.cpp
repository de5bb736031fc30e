// A video playing through the real video plug-in, an audio row and the media tools, dark or
// (with "light") light, for looking at them by eye: media_gallery [light] [flier|stickers|recording]
#include "channels.h"
#include "media_tools.h"
#include "theme.h"

#include "pelora_engine.h"
#include "pelora_plugins.h"

#include "screen_fixture.h"
#include "scripted_recorder.h"
#include "test_media.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace {

// Returns the picture as encoded PNG bytes, built wholly in memory. ARGB32 with a transparent fill
// keeps the corners of the round variant see-through. Its circle is inset by 8 pixels on each
// side, so it spans 144 of the 160 pixels, while the square variant fills the image to its edges.
QByteArray png(QColor colour, bool round) {
  QImage image(160, 160, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  round ? painter.drawEllipse(image.rect().adjusted(8, 8, -8, -8)) : painter.drawRect(image.rect());
  // Painting is ended before the image is read for saving, so no painter is still active on it.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The names galleryTools, galleryBase and galleryMode are not declared here: main() sets them as
// context properties, and must do so before the page is created because the bindings read them
// then.
const char *page = R"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora
NavHost {
    id: host
    Material.theme: Theme.dark ? Material.Dark : Material.Light // as the application's root
    home: Page {
        background: HudBackground {}
        property MediaToolsController controller: galleryTools
        ColumnLayout {
            x: 20; y: 20; width: 640; spacing: 14
            PostVideo { Layout.fillWidth: true; Layout.preferredHeight: 320; url: galleryBase + "/media/clip.mp4"; autoplay: true }
            AudioTile { Layout.fillWidth: true; url: "/media/tone.wav" }
            TextArea { id: field; Layout.fillWidth: true; text: "Diwali sale at our shop 🪔"; color: Theme.onSurface }
            MediaTools { id: tools; Layout.fillWidth: true; controller: galleryTools; text: field }
        }
        // Once the page is in its window: sheets and pages open only there.
        Timer {
            interval: 300
            running: true
            onTriggered: {
                if (galleryMode === "stickers") tools.openStickers()
                if (galleryMode === "recording") tools.toolsState.requestRecord()
                if (galleryMode === "flier") tools.toolsState.requestFlier()
            }
        }
    }
}
)";

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  prepareGalleryRun();
  useColourEmoji(); // as the application does
  PeloraEngineSettings settings{};
  settings.struct_size = sizeof settings;
  PeloraEngineRef engine = pelora_engine_create(&settings);
  pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
  // From here channel calls go to this engine. The sender is taken back before the engine is
  // destroyed at the end of main().
  setChannelSend(&pelora_engine_send);
  // The recorder maker keeps a reference to this script, so it has to outlive every recorder made
  // from it.
  RecorderScript recorder;
  useScriptedRecorders(recorder);

  TestServer server;
  test_media::MediaServer media([](TestServer &files) {
    files.reply("GET", "/media/clip.mp4", CannedReply::raw(test_media::y4mVideo(320, 180, 12, 240), 200, "video/mp4"));
  });
  server.reply("GET", "/media/tone.wav", CannedReply::raw(test_media::wavTone(8000, 75000), 200, "audio/wav"));
  nlohmann::json stickers = nlohmann::json::array();
  const QList<QColor> colours{0xFF2DD4BF, 0xFFFFA63D, 0xFFFF4D6D, 0xFF7C5CFF, 0xFF22C55E, 0xFFFACC15};
  // Each sticker needs two things: a picture the server hands out and an entry in the list that
  // points to it. For i = 1 these are "/media/stickers/s1.png" and the title "Sticker 1", the one
  // chosen further down.
  for (int i = 0; i < colours.size(); ++i) {
    const QByteArray path = "/media/stickers/s" + QByteArray::number(i) + ".png";
    server.reply("GET", path, CannedReply::raw(png(colours[i], true), 200, "image/png"));
    stickers.push_back({{"url", path.toStdString()}, {"title", "Sticker " + std::to_string(i)}});
  }
  server.reply("GET", "/media/fliers/made.png", CannedReply::raw(png(0xFFFFA63D, false), 200, "image/png"));
  server.replyJson("GET", "/api/v1/pelora/stickers", {{"items", stickers}});
  server.replyJson("GET", "/api/v1/pelora/meta",
                   {{"flier_shapes", {{{"key", "flier"}, {"label", "Flier"}}, {{"key", "banner"}, {"label", "Banner"}}}},
                    {"flier_decor", {{{"key", "none"}, {"label", "None"}}, {{"key", "stars"}, {"label", "Stars"}}}},
                    {"flier_themes", {{{"key", "sunset"}, {"label", "Sunset"}, {"css", "#ff7e5f,#feb47b"}},
                                      {{"key", "sea"}, {"label", "Sea"}, {"css", "#2193b0,#6dd5ed"}},
                                      {{"key", "forest"}, {"label", "Forest"}, {"css", "#134e5e,#71b280"}}}}});

  ScreenFixture shared;
  // The replies are registered before the fixture starts and loads, so the load finds them in
  // place.
  shared.start(server.base());
  QCoro::waitFor(shared.pelora->load());
  MediaToolsController tools;
  tools.addVoice({"voice-note.m4a", QStringLiteral("/nowhere/voice.m4a"), std::nullopt});
  tools.toggleSticker("/media/stickers/s1.png");
  tools.addMade("/media/fliers/made.png");

  QQuickView *view = shared.openView(700, 900);
  if (!view)
    return 1;
  // The last argument other than "light" becomes the mode. Without one the mode stays empty, no
  // condition in the page's timer matches, and no sheet or maker opens.
  QString mode;
  for (const QString &arg : app.arguments().mid(1))
    if (arg != QLatin1String("light"))
      mode = arg;
  // The controller is passed by pointer and stays owned by this function, so the page must be gone
  // before it is.
  view->rootContext()->setContextProperty(QStringLiteral("galleryTools"), &tools);
  view->rootContext()->setContextProperty(QStringLiteral("galleryBase"), media.base());
  view->rootContext()->setContextProperty(QStringLiteral("galleryMode"), mode);
  view->setColor(HudTheme::instance()->pageBackground());
  QQmlComponent component(view->engine());
  // The source comes from memory; the URL only names it in error messages and serves as the base
  // for relative addresses.
  component.setData(page, QUrl(QStringLiteral("qrc:/gallery/MediaGallery.qml")));
  // Null when the QML has errors, and also when its root is not an item.
  auto *root = qobject_cast<QQuickItem *>(component.create());
  if (!root) {
    qWarning() << component.errorString();
    return 1;
  }
  // A parent item places the page in the scene but does not own it, hence the explicit delete
  // after the event loop.
  root->setParentItem(view->contentItem());
  root->setSize(view->size());
  const int code = app.exec();
  // The order matters: the page goes first, while the controller, the channel and the engine it
  // may use still exist; then the channel is unset, and only then is the engine destroyed.
  delete root;
  setChannelSend(nullptr);
  pelora_engine_destroy(engine);
  return code;
}

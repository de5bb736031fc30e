// The engine loads the application library, and plug-in channels answer as promised.
#include "lazy_plugin.h"
#include "mapped_libraries.h"
#include "pelora_engine.h"
#include "pelora_plugins.h"
#include "url_sink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <nlohmann/json.hpp>

namespace {

// Unset, the variable gives an empty string, and every path built from it then starts at the root
// folder.
QString dataDir() { return qEnvironmentVariable("PELORA_DATA_DIR"); }

// Paths are given relative to the running program's folder (here the test's), as the host gives them.
std::string fromProgram(const QString &path) {
  // With the program in /b/tests and the data in /b/data, "/b/data/app.so" becomes
  // "../data/app.so". applicationDirPath() needs an application object, so main() makes one before
  // any test runs.
  return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path).toStdString();
}

// The settings hold bare pointers into the three local strings, which therefore have to live until
// both create calls have returned. The engine goes straight into the controller, and callers
// destroy only the controller.
PeloraViewControllerRef makeController(const QString &library) {
  const std::string assets = fromProgram(dataDir() + "/bundle"), icu = fromProgram(dataDir() + "/icudtl.dat");
  const std::string app = fromProgram(library);
  PeloraEngineSettings settings{};
  settings.struct_size = sizeof settings;
  settings.asset_folder = assets.c_str();
  settings.icu_data_file = icu.c_str();
  settings.app_library = app.c_str();
  return pelora_view_controller_create(320, 240, pelora_engine_create(&settings));
}

// Takes a path next to the data folder: with PELORA_DATA_DIR at /b/data, "data/app.so" becomes
// "/b/data/../data/app.so", which cleanPath() shortens to "/b/data/app.so".
PeloraViewControllerRef makeController(const char *library) {
  return makeController(QDir::cleanPath(dataDir() + "/../" + library));
}

// The fonts that draw a text in a family, and how many glyphs they take.
QPair<QStringList, int> shaped(const QString &family, const QString &text) {
  // Glyph runs exist only after a line has been laid out. Each run adds its font's family, so a
  // text split between two fonts gives two names, and a ligature counts as one glyph however many
  // letters it replaces.
  QTextLayout layout(text, QFont(family));
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList fonts;
  int glyphs = 0;
  for (const QGlyphRun &run : layout.glyphRuns()) {
    fonts << run.rawFont().familyName();
    glyphs += int(run.glyphIndexes().size());
  }
  return {fonts, glyphs};
}

// Sends one message and returns the parsed answer. The callback has no captures, so it can be
// passed as a plain function pointer, and it reaches the local string through the user pointer.
// The answer has to arrive before the send call returns: with none, the string is still empty and
// parse() throws.
nlohmann::json send(const char *channel, const nlohmann::json &message) {
  std::string reply;
  pelora_engine_send(channel, message.dump().c_str(),
                     [](const char *text, void *user) { *static_cast<std::string *>(user) = text; }, &reply);
  return nlohmann::json::parse(reply);
}

// An engine for the plug-in channels alone.
PeloraEngineRef engineWithoutView() {
  // The braces zero every field, so the asset, ICU and library paths stay null and only
  // struct_size is filled in.
  PeloraEngineSettings settings{};
  settings.struct_size = sizeof settings;
  return pelora_engine_create(&settings);
}

// A reply {"error": {"code": "no_player"}} gives "no_player". A reply object without that path
// gives an empty string, so a comparison fails with a readable message instead of an exception.
QString errorCode(const nlohmann::json &reply) {
  const auto code = reply.value("/error/code"_json_pointer, std::string());
  return QString::fromStdString(code);
}

} // namespace

// Qt Test runs the slots in the order they are declared, all in one process, and that order
// matters: a library once mapped shows up in later tests. The media test expects Qt Multimedia to
// be absent at its start, so tests that send to the media channels belong after it. Each test
// makes its own engine or controller and destroys it at the end.
class TestEngine : public QObject {
  Q_OBJECT
private slots:
  // Started elsewhere, as from a desktop shortcut: nothing may depend on the working folder.
  void initTestCase() { QVERIFY(QDir::setCurrent(QDir::rootPath())); }

  void relativePathsAreTakenFromTheProgramFolder() {
    const QString relative = QString::fromStdString(fromProgram(dataDir() + "/app.so"));
    QVERIFY(QDir::isRelativePath(relative));
    // The working folder is the root by now. If the relative path also led to a file from there,
    // the test would pass even with paths taken from the wrong folder.
    QVERIFY(!QFile::exists(QDir::current().filePath(relative)));
    PeloraViewControllerRef controller = makeController(dataDir() + "/app.so");
    QVERIFY(controller);
    pelora_view_controller_destroy(controller);
  }

  // A font installed while the program runs must not turn the icons into their ligature words.
  void fontReloadKeepsTheProgramFonts() {
    PeloraViewControllerRef controller = makeController("data/app.so");
    QVERIFY(controller);
    // One glyph from the icon font means the ligature was applied; drawn letter by letter,
    // "favorite" would take eight.
    const QPair<QStringList, int> icon{{"Material Icons"}, 1};
    QCOMPARE(shaped("Material Icons", "favorite"), icon);
    pelora_engine_reload_system_fonts(pelora_view_controller_engine(controller));
    QCOMPARE(shaped("Material Icons", "favorite"), icon);
    QVERIFY(QFontDatabase::families().contains("Material Icons"));
    pelora_view_controller_destroy(controller);
  }

  // A failed start shows as a null controller, which leaves the caller nothing to destroy.
  void missingLibraryFailsCleanly() {
    QCOMPARE(makeController("data/no_such_library.so"), nullptr);
  }

  void realLibraryStartsAndRegistrarsAreStable() {
    PeloraViewControllerRef controller = makeController("data/app.so");
    QVERIFY(controller);
    PeloraEngineRef engine = pelora_view_controller_engine(controller);
    QCOMPARE(pelora_engine_registrar(engine, "A"), pelora_engine_registrar(engine, "A"));
    QVERIFY(pelora_engine_registrar(engine, "A") != pelora_engine_registrar(engine, "B"));
    pelora_view_controller_destroy(controller);
  }

  // Loading Qt Widgets alone cost the start-up tens of milliseconds: nothing may bring it back.
  void widgetsAreNeverLoaded() {
    PeloraViewControllerRef controller = makeController("data/app.so");
    QVERIFY(controller);
    // inherits() compares class names as text, so the test itself needs neither the header nor the
    // library of Qt Widgets.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    QVERIFY(!mapped("libQt6Widgets"));
    pelora_view_controller_destroy(controller);
  }

  // The window is shown transparent until its first frame; a close in between must stick.
  void revealShowsThePreparedWindowUnlessItWasClosed_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("first frame") << false;
    QTest::newRow("closed before its first frame") << true;
  }
  void revealShowsThePreparedWindowUnlessItWasClosed() {
    QFETCH(bool, closeFirst);
    PeloraViewControllerRef controller = makeController("data/app.so");
    QVERIFY(controller);
    PeloraViewRef view = pelora_view_controller_view(controller);
    pelora_view_prepare(view);
    // Exactly one window also means that earlier tests left none behind, which is why each
    // destroys its controller.
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
    QWindow *window = QGuiApplication::topLevelWindows().first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->opacity(), 0.0);
    if (closeFirst)
      window->close();
    pelora_view_reveal(view);
    QCOMPARE(window->isVisible(), !closeFirst);
    if (!closeFirst)
      QCOMPARE(window->opacity(), 1.0);
    pelora_view_controller_destroy(controller);
  }

  void urlLauncher_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://veluna.example/a?b=c" << true;
    QTest::newRow("http") << "http://veluna.example/" << true;
    QTest::newRow("tel") << "tel:+911234567890" << true;
    QTest::newRow("mailto") << "mailto:help@veluna.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // This address parses with an empty host. The tel and mailto rows have no host either and
    // still open, so a host is demanded of web addresses only.
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("empty") << "" << false;
  }

  void urlLauncher() {
    QFETCH(QString, url);
    QFETCH(bool, opens);
    // The sink takes the place of the desktop's own programs. The file and javascript schemes are
    // routed to it as well, so one that is wrongly let through is counted instead of going
    // unnoticed. Each row has a new sink, hence the handlers are set again each time.
    UrlSink sink;
    for (const char *scheme : {"http", "https", "tel", "mailto", "file", "javascript"})
      QDesktopServices::setUrlHandler(scheme, &sink, "open");
    pelora_url_launcher_register(pelora_engine_registrar(nullptr, "x")); // no engine: nothing registered
    PeloraEngineSettings settings{};
    settings.struct_size = sizeof settings;
    PeloraEngineRef engine = pelora_engine_create(&settings);
    pelora_url_launcher_register(pelora_engine_registrar(engine, PELORA_URL_LAUNCHER_REGISTRAR));
    const auto reply = send(PELORA_URL_LAUNCHER_CHANNEL, {{"method", "launch"}, {"args", {{"url", url.toStdString()}}}});
    QCOMPARE(reply.contains("result"), opens);
    QCOMPARE(sink.opened.size(), opens ? 1 : 0);
    pelora_engine_destroy(engine);
  }

  // An address that is not a text is refused, not read (reading it threw through the engine).
  void urlLauncherRefusesANonText() {
    PeloraEngineRef engine = engineWithoutView();
    pelora_url_launcher_register(pelora_engine_registrar(engine, PELORA_URL_LAUNCHER_REGISTRAR));
    QVERIFY(send(PELORA_URL_LAUNCHER_CHANNEL, {{"method", "launch"}, {"args", {{"url", 5}}}}).contains("error"));
    pelora_engine_destroy(engine);
  }

  // Registered at start-up, the media channels leave Qt Multimedia (and the sound system
  // under it) unloaded until their first message.
  void mediaLibrariesLoadOnFirstUse() {
    PeloraEngineRef engine = engineWithoutView();
    pelora_audio_recorder_register(pelora_engine_registrar(engine, PELORA_AUDIO_RECORDER_REGISTRAR));
    pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
    QVERIFY(!mapped("libQt6Multimedia"));
    QVERIFY(send(PELORA_AUDIO_RECORDER_CHANNEL, {{"method", "hasPermission"}}).contains("result"));
    QVERIFY(mapped("libQt6Multimedia"));
    // Answered by the player library itself, also the second time.
    for (int i = 0; i < 2; ++i) {
      // No player was ever created, so id 7 is unknown. The code "no_player" can be told from the
      // "unavailable" that a library failing to load gives.
      const auto reply = send(PELORA_VIDEO_PLAYER_CHANNEL, {{"method", "release"}, {"args", {{"id", 7}}}});
      QCOMPARE(errorCode(reply), "no_player");
    }
    pelora_engine_destroy(engine);
  }

  void aMissingWorkLibraryIsReportedOnEveryMessage() {
    PeloraEngineRef engine = engineWithoutView();
    // Static, so the plug-in description outlives the engine it is registered with.
    static pelora_plugins::LazyPlugin plugin{"pelora/test_lazy", "no_such_library", "no_entry"};
    pelora_plugins::registerLazily(pelora_engine_registrar(engine, "LazyTest"), plugin);
    for (int i = 0; i < 2; ++i) {
      // An expected message that never comes fails the test, so the warning is required for the
      // second message as much as for the first.
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no_such_library: "));
      QCOMPARE(errorCode(send("pelora/test_lazy", {{"method", "start"}})), "unavailable");
    }
    pelora_engine_destroy(engine);
  }

  void unbuiltChannelsAnswerWithErrors() {
    PeloraEngineSettings settings{};
    settings.struct_size = sizeof settings;
    PeloraEngineRef engine = pelora_engine_create(&settings);
    pelora_audio_recorder_register(pelora_engine_registrar(engine, PELORA_AUDIO_RECORDER_REGISTRAR));
    pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
    // The last channel was never registered, yet it too must answer with an error: silence would
    // make send() throw.
    for (const char *channel : {PELORA_AUDIO_RECORDER_CHANNEL, PELORA_VIDEO_PLAYER_CHANNEL, "pelora/none"})
      QVERIFY(send(channel, {{"method", "start"}}).contains("error"));
    // Arguments of the wrong type are refused, not read.
    QVERIFY(send(PELORA_VIDEO_PLAYER_CHANNEL, {{"method", "create"}, {"args", {{"url", 5}}}}).contains("error"));
    QVERIFY(send(PELORA_VIDEO_PLAYER_CHANNEL, {{"method", "play"}, {"args", {{"id", "1"}}}}).contains("error"));
    pelora_engine_destroy(engine);
  }
};

int main(int argc, char **argv) {
  // A QGuiApplication and not a QApplication, which widgetsAreNeverLoaded() checks.
  QGuiApplication app(argc, argv);
  TestEngine test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_engine.moc"

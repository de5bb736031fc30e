// The media tools: the controller's lists and what extras hands the post, insertAtCursor, the
// voice-note recording flow over a scripted recorder (and the real one where the machine has a
// microphone), the toolbox's faces, the emoji sheet typing into a field, the sticker sheet
// against the test server, and the flier maker's result reaching the controller.
#include "media_tools.h"

#include "channels.h"

#include "pelora_engine.h"
#include "pelora_plugins.h"

#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"
#include "scripted_recorder.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using nlohmann::json;

namespace {

// A file held in memory with no path; its content is its own name, so files with different names
// also differ in their bytes.
UploadFile bytesFile(const QString &name) { return {name, std::nullopt, name.toUtf8()}; }

QStringList names(const std::vector<UploadFile> &files) {
  QStringList out;
  for (const UploadFile &file : files)
    out << file.name;
  return out;
}

// A file in the temporary folder named like a voice note.
QString voiceFile(const QString &stamp) {
  // The name is built by the same function the recorder's side uses, so the file looks like a real
  // note. The stamp must be digits, since text that is no number would turn into 0.
  const QString path = media_tools::voicePath(QDir::tempPath(), stamp.toLongLong(), "m4a");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("x");
  return path;
}

const QByteArray stickersPath = "/api/v1/pelora/stickers";

// Maps the item's own rectangle into the coordinates of the scene, so that items with different
// parents can be compared with each other and with the window.
QRectF sceneBox(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The item lies wholly inside its window (a sheet that slides in is clicked once it is there).
bool insideWindow(QQuickItem *item) {
  // Only the upper and lower edges are compared, which is the direction a sheet moves in. The item
  // must already belong to a window.
  const QRectF box = sceneBox(item);
  return box.bottom() <= item->window()->height() && box.top() >= 0;
}
// The recording plug-in's channel as far as the recorder uses it: start writes a file at the path
// asked, stop yields that path; every method called is logged.
struct FakeRecorderChannel {
  // Method names in the order they were called; the last one tells how the recorder was let go.
  QStringList methods;
  // The path given to the latest start, which stop yields again and the test uses to find the
  // file.
  std::string path;
};
// One shared object, because the channel sender is a plain function pointer that can carry no
// state of its own. It lives as long as the program, so a test has to empty it before use.
FakeRecorderChannel &recorderChannel() {
  static FakeRecorderChannel channel;
  return channel;
}
// Replies before it returns, so the caller's callback runs inside the send itself. The channel's
// name is ignored: every message is taken as one for the recorder.
void fakeRecorderSend(const char *, const char *message, PeloraReplyCallback onReply, void *user) {
  const json call = json::parse(message);
  const std::string method = call.value("method", std::string());
  recorderChannel().methods << QString::fromStdString(method);
  // Methods without a case below, such as dispose, are logged and answered with a null result.
  json result = nullptr;
  if (method == "hasPermission") {
    result = true;
  } else if (method == "create") {
    result = {{"id", 7}};
  } else if (method == "start") {
    // Expects the arguments to be an object. The file is written at once, so a recording let go
    // halfway has something on disk to clean up.
    recorderChannel().path = call["args"].value("path", std::string());
    QFile file(QString::fromStdString(recorderChannel().path));
    file.open(QIODevice::WriteOnly);
    file.write("partial m4a");
  } else if (method == "stop") {
    result = recorderChannel().path;
  }
  // The text belongs to a temporary that ends with this statement, so the pointer is good only
  // during the callback.
  onReply(json{{"result", result}}.dump().c_str(), user);
}

// A 1x1 transparent PNG.
const QByteArray tinyPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

} // namespace

// Tests of the controller and the free functions alone, without a window or a server.
class TestController : public QObject {
  Q_OBJECT
private slots:
  void init() { failOnAnyWarning(); }

  void listsKeepTheirOrderAndRemoveWhatTheyAreTold() {
    MediaToolsController tools;
    // Counts how often the controller reports a change, so the test can tell real changes from
    // calls without effect.
    QSignalSpy changes(&tools, &MediaToolsController::changed);
    tools.addStickerFile(bytesFile("a.png"));
    tools.addStickerFile(bytesFile("b.png"));
    // A newly built file removes the one added earlier, so files are matched by their value and
    // not by identity.
    tools.removeStickerFile(bytesFile("a.png"));
    tools.toggleSticker("/s/1.png");
    tools.toggleSticker("/s/2.png");
    tools.toggleSticker("/s/1.png"); // chosen twice: unchosen
    tools.addMade("/f/1.png");
    tools.addMade("/f/2.png");
    tools.addMade("/f/1.png");
    tools.removeMade("/f/1.png"); // only the first equal one goes
    tools.addVoice({"voice-note.m4a", QStringLiteral("/nowhere/voice_1.m4a"), std::nullopt});
    QCOMPARE(names(tools.stickerFiles()), QStringList{"b.png"});
    QCOMPARE(tools.stickers(), QStringList{"/s/2.png"});
    QCOMPARE(tools.made(), (QStringList{"/f/2.png", "/f/1.png"}));
    // One sticker file, one chosen sticker, two made pictures and one voice note.
    QCOMPARE(tools.count(), 5);
    // Each of the eleven calls above changed something: three for the sticker files, three
    // toggles, three added pictures, one removed picture and one voice note.
    QCOMPARE(changes.size(), 11);
    tools.removeMade("/f/none.png");
    QCOMPARE(changes.size(), 11); // nothing removed, nothing told
  }

  void extrasAreCopies() {
    MediaToolsController tools;
    tools.addVoice({"voice-note.m4a", QStringLiteral("/nowhere/voice_2.m4a"), std::nullopt});
    tools.toggleSticker("/s/1.png");
    tools.addMade("/f/1.png");
    // Taken before the changes below. Afterwards the controller has no sticker, two pictures and
    // no voice note, while the extras must still show one of each.
    const PostExtras extras = tools.extras();
    tools.toggleSticker("/s/1.png");
    tools.addMade("/f/2.png");
    tools.removeItem("voice", 0);
    QCOMPARE(names(extras.voice), QStringList{"voice-note.m4a"});
    QCOMPARE(extras.stickers, QStringList{"/s/1.png"});
    QCOMPARE(extras.made, QStringList{"/f/1.png"});
    // Only the stickers and made pictures become text fields; the voice note is left to the list
    // of files.
    QCOMPARE(extras.fields(), (TextMap{{"stickers", "/s/1.png"}, {"made", "/f/1.png"}}));
  }

  // The chips' remove buttons go by kind and index.
  void removeItemByKind() {
    MediaToolsController tools;
    tools.addStickerFile(bytesFile("own.png"));
    tools.toggleSticker("/s/1.png");
    tools.addMade("/f/1.png");
    const QVariantList items = tools.items();
    // The items list the own sticker files first, then the chosen stickers, then the made
    // pictures.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].toMap()["kind"].toString(), QStringLiteral("stickerFile"));
    QCOMPARE(items[2].toMap()["url"].toString(), QStringLiteral("/f/1.png"));
    // The index counts within the kind, not within the whole list: index 0 here is the chosen
    // sticker, although the own sticker file stands first among the items.
    tools.removeItem("sticker", 0);
    tools.removeItem("made", 5); // out of range: nothing
    tools.removeItem("stickerFile", 0);
    QCOMPARE(tools.count(), 1);
    QCOMPARE(tools.made(), QStringList{"/f/1.png"});
  }

  // A voice note's file goes when the note is removed or the controller goes (the post was
  // sent or given up); files that are not our notes in the temporary folder stay.
  void voiceFilesAreRemovedWhenNoLongerNeeded() {
    const QString removed = voiceFile("1001");
    const QString kept = voiceFile("1002");
    // A note in a different folder: the file name has the pattern of a voice note, so only its
    // place tells that it must be kept.
    QTemporaryDir elsewhere;
    const QString foreign = elsewhere.filePath("voice_1003.m4a");
    // Opening the temporary file object creates an empty file and closes it again at the end of
    // the statement.
    QFile(foreign).open(QIODevice::WriteOnly);
    {
      // The inner block ends the controller's life before the last two checks, which look at what
      // its destruction removes.
      MediaToolsController tools;
      tools.addVoice({"voice-note.m4a", removed, std::nullopt});
      tools.addVoice({"voice-note.m4a", kept, std::nullopt});
      tools.addVoice({"voice-note.m4a", foreign, std::nullopt});
      tools.removeVoice(tools.voice()[0]);
      // The removed note's file goes at once, while the other one waits for the end of the
      // controller.
      QVERIFY(!QFile::exists(removed));
      QVERIFY(QFile::exists(kept));
    }
    QVERIFY(!QFile::exists(kept));
    QVERIFY(QFile::exists(foreign));
  }

  void insertAtCursor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    // The cursor counts UTF-16 units, of which this emoji takes two: after the five letters of
    // "Hello" it stands at 7, not 6.
    QTest::newRow("no cursor: appended") << "Hello" << -1 << -1 << "Hello😊" << 7;
    // One negative side is enough to count as no cursor; the valid 2 is then ignored and the emoji
    // is appended.
    QTest::newRow("one side negative") << "Hello" << 2 << -1 << "Hello😊" << 7;
    QTest::newRow("cursor inside") << "Hello" << 2 << 2 << "He😊llo" << 4;
    // Units 5 to 8 are "day". They are cut, the emoji goes in at 5, and the cursor ends behind it
    // at 7.
    QTest::newRow("selected word replaced") << "Good day" << 5 << 8 << "Good 😊" << 7;
    // The ends are put in order first, so a selection made from right to left gives the same
    // result as the row above.
    QTest::newRow("reversed selection") << "Good day" << 8 << 5 << "Good 😊" << 7;
    QTest::newRow("empty text") << "" << 0 << 0 << "😊" << 2;
    // Position 9 is drawn back to the end of the text at 2, and the two units of the emoji bring
    // the cursor to 4.
    QTest::newRow("past the end") << "Hi" << 9 << 9 << "Hi😊" << 4;
  }
  void insertAtCursor() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, result);
    QFETCH(int, cursor);
    // Text and cursor are compared together as one value.
    QCOMPARE(media_tools::insertAtCursor(text, start, end, QStringLiteral("😊")),
             (media_tools::Inserted{result, cursor}));
  }

  void theEmojiSheetHasItsSixtySix() {
    const QStringList &emoji = media_tools::emoji();
    QCOMPARE(emoji.size(), 66);
    // The sheet test taps the first emoji and expects this one in the field, so the order is
    // relied on there as well.
    QCOMPARE(emoji.first(), QStringLiteral("😊"));
    QCOMPARE(emoji[29], QStringLiteral("✌️"));
    // The flag consists of two code points, which is why the entries are strings and not single
    // characters.
    QCOMPARE(emoji.last(), QStringLiteral("🇮🇳"));
    // A set drops equal entries, so the same size means there are no duplicates.
    QCOMPARE(QSet<QString>(emoji.begin(), emoji.end()).size(), 66);
  }
};

class TestRecording : public QObject {
  Q_OBJECT
  ScreenFixture fixture;
  // The recorder maker refers to this very object, so the tests change it in place and never swap
  // it for another.
  RecorderScript script;
  bool hasMicrophone = false;

  // Calls the tick directly instead of waiting for the timer, so 75 seconds pass at once. On the
  // same thread the call has finished when it returns, and the label can be read right away.
  void ticks(MediaToolsState &tools, int count) {
    for (int i = 0; i < count; ++i)
      QMetaObject::invokeMethod(&tools, "tick");
  }

private slots:
  // Asked before warnings fail a test: the sound system may warn while it is looked at.
  void initTestCase() { hasMicrophone = !QMediaDevices::audioInputs().isEmpty(); }
  void init() {
    fixture.reset();
    // Assigning fresh values clears the log and the switches of the previous test, while the
    // object the maker refers to stays the same.
    script = {};
    useScriptedRecorders(script);
  }
  void cleanup() {
    // An empty maker drops the reference to the script and brings back the plug-in's recorder.
    setRecorderMaker({});
    fixture.clear();
  }

  // 75 seconds read "Voice note 1:15"; stopping keeps one note of the recorded file.
  void aRecordingIsKept() {
    // Declared before the tools that point to it, so the tools are destroyed first.
    MediaToolsController controller;
    MediaToolsState tools;
    tools.setController(&controller);
    QCoro::waitFor(tools.record());
    QVERIFY(tools.recording());
    // The question for permission and the start, in that order.
    QCOMPARE(script.log.size(), 2);
    // Cuts off "start ", which is six characters long, and leaves the path.
    const QString path = script.log[1].mid(6);
    QVERIFY(path.startsWith(QDir::tempPath() + "/voice_"));
    QVERIFY(path.endsWith(".m4a"));
    QCOMPARE(script.settings.encoder, QStringLiteral("aacLc"));
    QCOMPARE(script.settings.bitRate, 128000);
    QCOMPARE(script.settings.sampleRate, 44100);
    QCOMPARE(script.settings.numChannels, 2);
    QVERIFY(!script.settings.autoGain && !script.settings.echoCancel && !script.settings.noiseSuppress);
    ticks(tools, 75);
    QCOMPARE(tools.recordLabel(), QStringLiteral("Voice note 1:15"));
    QCoro::waitFor(tools.stop(true));
    QVERIFY(!tools.recording());
    QCOMPARE(controller.voice().size(), size_t(1));
    QCOMPARE(controller.voice()[0].name, QStringLiteral("voice-note.m4a"));
    QCOMPARE(controller.voice()[0].path.value_or(""), path);
    QVERIFY(QFile::exists(path));
    // The first two entries belong to the start. After them the recorder is stopped first and
    // released last.
    QCOMPARE(script.log.mid(2), (QStringList{"stop", "release"}));
  }

  // What ends without a note: under a second, "Cancel", or no file; the file written goes.
  void aRecordingIsDiscarded_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("keep");
    // Even with keep set, a recording of zero seconds yields no note.
    QTest::newRow("stopped before the first tick") << 0 << true;
    QTest::newRow("cancelled") << 5 << false;
  }
  void aRecordingIsDiscarded() {
    QFETCH(int, seconds);
    QFETCH(bool, keep);
    MediaToolsController controller;
    MediaToolsState tools;
    tools.setController(&controller);
    QCoro::waitFor(tools.record());
    ticks(tools, seconds);
    // The path is read from the log while its place there is known. The scripted recorder writes
    // its file when it is stopped, so the check below shows that such a file has been deleted
    // again.
    const QString path = script.log[1].mid(6);
    QCoro::waitFor(tools.stop(keep));
    QCOMPARE(controller.count(), 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!tools.recording());
  }

  void failuresToastAndReturnToIdle_data() {
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<QString>("toast");
    QTest::newRow("microphone refused") << false << false << "Allow microphone access to record voice notes.";
    QTest::newRow("recorder cannot start") << true << true << "Could not start recording";
  }
  void failuresToastAndReturnToIdle() {
    QFETCH(bool, granted);
    QFETCH(bool, startFails);
    QFETCH(QString, toast);
    script.granted = granted;
    script.startFails = startFails;
    // No controller is set here: starting, failing and starting again have to work without one.
    MediaToolsState tools;
    QCoro::waitFor(tools.record());
    QVERIFY(!tools.recording());
    QCOMPARE(fixture.toasts, QStringList{toast});
    // The recorder that failed is released, whether it was refused the microphone or threw on
    // start.
    QCOMPARE(script.log.last(), QStringLiteral("release"));
    // Idle again: a new press starts a new recorder.
    script.granted = true;
    script.startFails = false;
    QCoro::waitFor(tools.record());
    QVERIFY(tools.recording());
  }

  // Three seconds are enough for a note and keep is set, so the empty controller can only come
  // from the failed stop.
  void aFailedStopAddsNothing() {
    script.stopFails = true;
    MediaToolsController controller;
    MediaToolsState tools;
    tools.setController(&controller);
    QCoro::waitFor(tools.record());
    ticks(tools, 3);
    QCoro::waitFor(tools.stop(true));
    QCOMPARE(controller.count(), 0);
    QCOMPARE(fixture.toasts, QStringList{"Could not start recording"});
  }

  // A second "Record voice" while one records or starts is ignored: one recorder, one ticker.
  void aSecondRecordIsIgnored() {
    MediaToolsState tools;
    // The two requests follow each other without a return to the event loop, so the second meets a
    // recording that is still starting. The call further down covers the other case, one that is
    // already running.
    tools.requestRecord();
    tools.requestRecord();
    QTRY_VERIFY(tools.recording());
    QCoro::waitFor(tools.record());
    // The script counts the recorders made, so an extra one would show here even if it was never
    // started.
    QCOMPARE(script.made, 1);
    QCOMPARE(script.log.count("permission"), 1);
  }

  void theTickerCountsSeconds() {
    MediaToolsState tools;
    QCoro::waitFor(tools.record());
    // The real timer runs here, with no direct ticks. The limit of three seconds for one tick
    // leaves room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(tools.seconds(), 1, 3000);
  }

  // The page goes while recording: the recorder goes, nothing is kept.
  void closingWhileRecordingReleases() {
    MediaToolsController controller;
    // Held by a pointer so that the test decides when the tools go, while the controller lives on
    // to be examined.
    auto tools = std::make_unique<MediaToolsState>();
    tools->setController(&controller);
    QCoro::waitFor(tools->record());
    ticks(*tools, 4);
    tools.reset();
    QCOMPARE(script.log.last(), QStringLiteral("release"));
    QCOMPARE(controller.count(), 0);
  }

  // The plug-in's recorder let go while it records leaves no partial file; a stopped note stays.
  void aReleasedRecordingLeavesNoFile_data() {
    QTest::addColumn<bool>("stopFirst");
    QTest::newRow("released while recording") << false;
    QTest::newRow("stopped, then released") << true;
  }
  void aReleasedRecordingLeavesNoFile() {
    QFETCH(bool, stopFirst);
    // Takes the scripted recorder away again, because this test is about the plug-in's recorder
    // and how it talks over the channel.
    setRecorderMaker({});
    // The shared channel still holds what the previous row logged.
    recorderChannel() = {};
    setChannelSend(&fakeRecorderSend);
    // Declared before the controller and the tools, so it runs after both are gone and whatever
    // they send on the way out still has a receiver. It also runs when a failed check leaves the
    // function early.
    const auto done = qScopeGuard([] { setChannelSend(nullptr); });
    MediaToolsController controller;
    auto tools = std::make_unique<MediaToolsState>();
    tools->setController(&controller);
    QCoro::waitFor(tools->record());
    QVERIFY(tools->recording());
    const QString path = QString::fromStdString(recorderChannel().path);
    QVERIFY(QFile::exists(path));
    ticks(*tools, 2);
    if (stopFirst)
      QCoro::waitFor(tools->stop(true));
    // With a stopped recording this only lets the recorder go; without a stop it also ends the
    // recording.
    tools.reset();
    QCOMPARE(recorderChannel().methods.last(), QStringLiteral("dispose"));
    // The file must exist exactly when the recording was stopped first. The check is repeated
    // because the file may go a little after the tools do.
    QTRY_COMPARE(QFile::exists(path), stopFirst);
    // The controller is still alive here, so its own clean-up of notes cannot be what removed the
    // file.
    QCOMPARE(controller.voice().size(), size_t(stopFirst ? 1 : 0));
  }

  // The real recorder records a short note where the machine has a microphone.
  void theRealRecorderRecords() {
    if (!hasMicrophone)
      QSKIP("This machine has no microphone; the scripted recorder covers the flow.");
    // Here the recorder comes from the plug-in, and its calls go through the engine set up below.
    setRecorderMaker({});
    PeloraEngineSettings settings{};
    settings.struct_size = sizeof settings;
    PeloraEngineRef engine = pelora_engine_create(&settings);
    pelora_audio_recorder_register(pelora_engine_registrar(engine, PELORA_AUDIO_RECORDER_REGISTRAR));
    setChannelSend(&pelora_engine_send);
    // The channel is unset before the engine it leads to is destroyed. As the guard is older than
    // the controller and the tools, both are gone by the time it runs.
    const auto done = qScopeGuard([engine] {
      setChannelSend(nullptr);
      pelora_engine_destroy(engine);
    });
    MediaToolsController controller;
    MediaToolsState tools;
    tools.setController(&controller);
    QCoro::waitFor(tools.record());
    QVERIFY(tools.recording());
    // Two real seconds, as a note stopped before its first tick would be discarded.
    QTRY_COMPARE_WITH_TIMEOUT(tools.seconds(), 2, 5000);
    QCoro::waitFor(tools.stop(true));
    QCOMPARE(controller.voice().size(), size_t(1));
    // The count is checked first: if it fails the function returns, so the first note is never
    // read from an empty list. The size shows that sound data was really written.
    QVERIFY(QFileInfo(*controller.voice()[0].path).size() > 0);
  }
};

// The toolbox on a page: its buttons, items, the emoji sheet and the sticker sheet.
class TestToolbox : public QObject {
  Q_OBJECT
  ScreenFixture fixture;
  // Holds the host page that each test writes anew; the folder goes with the test object.
  QTemporaryDir dir;
  RecorderScript script;

  // Looked up anew on each call, since each test loads its own screen.
  QQuickItem *home() { return shownItem(fixture.view->rootObject(), "home"); }
  MediaToolsController *controller() { return home()->property("controller").value<MediaToolsController *>(); }

  // Writes a page with the toolbox above which a text field stands, and loads it. The flag is
  // pasted into the QML source as the word true or false. The controller is made by the page
  // itself, so the tests reach it through the home item's property. False means the file or the
  // screen could not be opened.
  bool open(bool full) {
    QFile host(dir.filePath("ToolsHost.qml"));
    if (!host.open(QIODevice::WriteOnly))
      return false;
    host.write(QByteArray(R"(import QtQuick
import QtQuick.Controls
import Pelora
NavHost {
    home: Item {
        objectName: "home"
        property MediaToolsController controller: MediaToolsController {}
        property var picked: []
        TextArea { id: field; objectName: "field"; width: 400; height: 60 }
        MediaTools {
            objectName: "tools"
            y: 80
            width: 760
            controller: parent.controller
            text: field
            full: )") + (full ? "true" : "false") + R"(
            onFiles: (files) => parent.picked = files
        }
    }
}
)");
    // The text has to be on disk before the screen is loaded from the file.
    host.close();
    return fixture.loadScreen(QUrl::fromLocalFile(host.fileName()), 800, 1100) != nullptr;
  }

private slots:
  void init() {
    fixture.reset();
    script = {};
    useScriptedRecorders(script);
  }
  void cleanup() {
    // The maker refers to the script, so it is taken away before the screen is cleared.
    setRecorderMaker({});
    fixture.clear();
  }

  // With the full set off only "Add an emoji" shows, but what the controller holds stays listed.
  void buttonsByTheFullFlag_data() {
    QTest::addColumn<bool>("full");
    QTest::newRow("full") << true;
    QTest::newRow("emoji only") << false;
  }
  void buttonsByTheFullFlag() {
    QFETCH(bool, full);
    // The thumbs fetch their pictures from the server, so both paths need a reply.
    for (const char *path : {"/media/stickers/1.png", "/media/fliers/1.png"})
      fixture.server->reply("GET", path, CannedReply::raw(QByteArray::fromBase64(tinyPng), 200, "image/png"));
    QVERIFY(open(full));
    QVERIFY(shownItem(home(), "emojiButton"));
    // One comparison serves both rows: the buttons must be there with the full set and absent
    // without it.
    for (const char *name : {"audioButton", "recordButton", "stickerButton", "flierButton"})
      QCOMPARE(shownItem(home(), name) != nullptr, full);
    // The row of items is not shown at all while the controller is empty.
    QVERIFY(!shownItem(home(), "mediaItems"));
    controller()->toggleSticker("/media/stickers/1.png");
    controller()->addMade("/media/fliers/1.png");
    QTRY_VERIFY(shownItem(home(), "stickerThumb"));
    QVERIFY(shownItem(home(), "madeThumb"));
    // Tapped once the row has laid its items out side by side.
    QTRY_VERIFY(!sceneBox(shownItem(home(), "stickerThumb")).intersects(sceneBox(shownItem(home(), "madeThumb"))));
    QVERIFY(clickItem(shownItem(shownItem(home(), "stickerThumb"), "thumbRemove")));
    // The sticker is gone and the made picture stays.
    QTRY_COMPARE(controller()->count(), 1);
  }

  // Recording shows the red stop button with the running time; stopping leaves a chip.
  void recordingFaces() {
    QVERIFY(open(true));
    QVERIFY(clickItem(shownItem(home(), "recordButton")));
    QTRY_VERIFY(shownItem(home(), "stopButton"));
    QVERIFY(!shownItem(home(), "recordButton"));
    QVERIFY(shownItem(home(), "cancelRecording"));
    // The state is taken from the page's own toolbox, so the ticks reach the label that is on
    // screen.
    auto *tools = shownItem(home(), "tools")->property("toolsState").value<MediaToolsState *>();
    for (int i = 0; i < 75; ++i)
      QMetaObject::invokeMethod(tools, "tick");
    QCOMPARE(shownItem(home(), "stopButton")->property("text").toString(), QStringLiteral("Voice note 1:15"));
    QVERIFY(clickItem(shownItem(home(), "stopButton")));
    QTRY_VERIFY(shownItem(home(), "voiceChip"));
    QVERIFY(shownItem(home(), "recordButton"));
    // The 75 ticks put the recording well past the one second a note needs.
    QCOMPARE(controller()->voice().size(), size_t(1));
  }

  // An emoji goes to the end of a field that never had the cursor, then replaces a selection.
  void emojiTypeIntoTheField() {
    QVERIFY(open(false));
    QQuickItem *field = shownItem(home(), "field");
    // The text is set from code and the field is never clicked, so it has had no cursor.
    field->setProperty("text", "Good day");
    QVERIFY(clickItem(shownItem(home(), "emojiButton")));
    // Sheets lie above the page in the window and not inside the home item, so they are searched
    // for from the window's content.
    QQuickItem *overlay = fixture.view->contentItem();
    QTRY_VERIFY(shownItem(overlay, "emojiGrid"));
    QTRY_VERIFY(!itemsNamed(overlay, "emoji").isEmpty());
    QTRY_VERIFY(insideWindow(itemsNamed(overlay, "emoji").first())); // the sheet has slid in
    QVERIFY(clickItem(itemsNamed(overlay, "emoji").first()));
    QTRY_COMPARE(field->property("text").toString(), QStringLiteral("Good day😊"));
    // Eight letters and the two units of the emoji.
    QCOMPARE(field->property("cursorPosition").toInt(), 10);
    QVERIFY(shownItem(overlay, "emojiGrid")); // the sheet stays open
    // Selects "day" again. The emoji typed before stands behind the selection, so it must survive
    // the replacement.
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 5), Q_ARG(int, 8));
    auto *tools = shownItem(home(), "tools")->property("toolsState").value<MediaToolsState *>();
    tools->insertInto(field, QStringLiteral("🔥"), true);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Good 🔥😊"));
  }

  // The sticker sheet lists the server's stickers; a tile tapped twice is unchosen again.
  void stickerSheet() {
    for (const char *path : {"/media/stickers/a.png", "/media/stickers/b.png"})
      fixture.server->reply("GET", path, CannedReply::raw(QByteArray::fromBase64(tinyPng), 200, "image/png"));
    fixture.server->replyJson("GET", stickersPath,
                              {{"items", json::array({{{"url", "/media/stickers/a.png"}, {"title", "Namaste"}},
                                                      {{"url", "/media/stickers/b.png"}, {"title", "Diya"}}})}});
    QVERIFY(open(true));
    QVERIFY(clickItem(shownItem(home(), "stickerButton")));
    QQuickItem *overlay = fixture.view->contentItem();
    // The tiles appear only after the server's list has arrived, so their number is awaited.
    QTRY_COMPARE(itemsNamed(overlay, "stickerTile").size(), 2);
    // Opening the sheet asks for the list once.
    QCOMPARE(fixture.requestsTo("GET", stickersPath).size(), 1);
    QQuickItem *first = itemsNamed(overlay, "stickerTile").first();
    QTRY_VERIFY(insideWindow(first)); // the sheet has slid in
    QCOMPARE(first->property("chosen").toBool(), false);
    QVERIFY(clickItem(first));
    // The choice is kept in the controller by the sticker's address, not by its title.
    QTRY_COMPARE(controller()->stickers(), QStringList{"/media/stickers/a.png"});
    QVERIFY(first->property("chosen").toBool());
    // The border is a grouped property, so its colour is read through the object behind it. The
    // colour marks a chosen tile.
    QCOMPARE(shownItem(first, "stickerFrame")->property("border").value<QObject *>()->property("color").value<QColor>(),
             QColor(0xFF2DD4BF));
    QVERIFY(clickItem(first));
    QTRY_VERIFY(controller()->stickers().isEmpty());
    QVERIFY(!first->property("chosen").toBool());
  }

  void aStickerListThatFailsSaysSo() {
    for (const char *path : {"/media/stickers/a.png", "/media/stickers/b.png"})
      fixture.server->reply("GET", path, CannedReply::raw(QByteArray::fromBase64(tinyPng), 200, "image/png"));
    // The server's own word "down" must not be what the user reads; the general message is
    // expected in its place.
    fixture.server->replyJson("GET", stickersPath, {{"error", "down"}}, 500);
    QVERIFY(open(true));
    QVERIFY(clickItem(shownItem(home(), "stickerButton")));
    QQuickItem *overlay = fixture.view->contentItem();
    QTRY_VERIFY(shownItem(overlay, "stickerError"));
    QVERIFY(shownTexts(overlay).contains("Something went wrong. Please try again."));
    // Choosing a picture of one's own does not depend on the list and remains on offer.
    QVERIFY(shownItem(overlay, "ownSticker"));
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  prepareScreenRun(dir);
  // Each run returns its number of failed tests. The sum is the exit code, so it is zero only if
  // all three classes pass, and a failure in one does not keep the next from running.
  int failed = 0;
  TestController controller;
  failed += QTest::qExec(&controller, argc, argv);
  TestRecording recording;
  failed += QTest::qExec(&recording, argc, argv);
  TestToolbox toolbox;
  failed += QTest::qExec(&toolbox, argc, argv);
  return failed;
}

#include "tst_media_tools.moc"

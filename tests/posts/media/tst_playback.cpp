// Video and audio playback: the rules of PostVideo (ready, failed, dropped, one automatic
// re-open, "Try again", the end reported once, mute) and of AudioTile (its clock, slider,
// rewind at the end, one player at a time, release) over scripted players; their views
// loaded with warnings failing the test; and real short files from the test server played
// through the real video plug-in.
#include "audio_tile.h"
#include "channels.h"
#include "post_video.h"

#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "screen_fixture.h"
#include "scripted_player.h"
#include "test_media.h"

#include "pelora_engine.h"
#include "pelora_plugins.h"

#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Compared as text in the script's "make <url>" entries. The scripted players open or fail as the
// script says, so no server has to answer here.
const QString videoUrl = QStringLiteral("http://127.0.0.1:1/v.mp4");

// Players are indexed in the order they were made: 0 is the first open, 1 the automatic re-open.
// Gives null for an index not made yet, so callers wait until the state is ready, or check the
// result, before using it.
ScriptedPlayer *playerAt(PlayerScript &script, int index) {
  return index < script.players.size() ? script.players[index].data() : nullptr;
}

// A scripted player that opened and plays a medium of `durationMs`.
void playing(ScriptedPlayer *player, qint64 durationMs, qint64 positionMs) {
  // All three values change in one update, so a position is not seen without the duration it
  // belongs to.
  player->update([&](PlayerValue &v) {
    v.duration = durationMs;
    v.position = positionMs;
    v.playing = true;
  });
}

} // namespace

class TestPostVideo : public QObject {
  Q_OBJECT
  PlayerScript script;

  // The url and autoplay have to be in place before start(), which begins the open. The state
  // comes back still opening, so callers wait for ready(), failed() or a player event.
  std::unique_ptr<PostVideoState> started(bool autoplay) {
    auto video = std::make_unique<PostVideoState>();
    video->setUrl(videoUrl);
    video->setProperty("autoplay", autoplay);
    video->start();
    return video;
  }

private slots:
  // QTest runs all test functions on one object, so the script is emptied here; otherwise log
  // entries, players and planned opens would leak from one test into the next.
  void init() {
    failOnAnyWarning();
    script = {};
    useScriptedPlayers(script);
  }
  // Takes the scripted maker away again, as it works on this object's script and TestRealPlayer
  // later in the same process needs real players.
  void cleanup() { setPlayerMaker({}); }

  // The story viewer's video: starts by itself, no looping, the end reported exactly once.
  void autoplayStartsAndReportsTheEndOnce() {
    auto video = started(true);
    QSignalSpy ends(video.get(), &PostVideoState::end);
    // Opening finishes through the event loop, never inside start(); that is why the spy above
    // cannot miss an early end.
    QVERIFY(!video->ready());
    QTRY_VERIFY(video->ready());
    // The whole log is compared, so an extra call or a changed order fails too: looping is set
    // before play.
    QCOMPARE(script.log, (QStringList{"make " + videoUrl, "initialize", "loop 0", "play"}));
    ScriptedPlayer *player = playerAt(script, 0);
    // 100 ms before the end, which must not count as the end yet.
    playing(player, 4000, 3900);
    QCOMPARE(ends.size(), 0);
    // The end now shows itself three times: position equal to duration, then playing turned off,
    // then a seek to the last position. The count must stay at 1 through all of them.
    playing(player, 4000, 4000);
    player->update([](PlayerValue &v) { v.playing = false; });
    player->seekTo(4000);
    QCOMPARE(ends.size(), 1);
    QVERIFY(video->ended());
  }

  void withoutAutoplayItWaitsForPlay() {
    auto video = started(false);
    QTRY_VERIFY(video->ready());
    QVERIFY(!script.log.contains("play"));
    video->play();
    // Checked without waiting: playing() follows play() at once.
    QVERIFY(video->playing());
  }

  // One drop is mended by itself at the position reached; the second shows "Try again", which
  // opens again where playback was.
  void oneAutomaticReopenThenTryAgain() {
    auto video = started(false);
    QTRY_VERIFY(video->ready());
    ScriptedPlayer *first = playerAt(script, 0);
    playing(first, 60000, 12000);
    // Cleared so that the comparison below covers the re-open alone.
    script.log.clear();
    first->update([](PlayerValue &v) { v.error = "network"; });
    QTRY_VERIFY(video->ready());
    // The old player is released before the new one is made, and the seek comes before play so
    // that playback does not begin at zero. "play" is expected although autoplay is off, because
    // the video was playing when the error came.
    QCOMPARE(script.log, (QStringList{"release", "make " + videoUrl, "initialize", "loop 0", "seek 12000", "play"}));
    QCOMPARE(video->retries(), 1);
    QVERIFY(!video->dropped());

    ScriptedPlayer *second = playerAt(script, 1);
    // A position other than the first 12000, so that "seek 20000" below proves the latest position
    // is used and not the one kept from the first drop.
    playing(second, 60000, 20000);
    script.log.clear();
    second->update([](PlayerValue &v) { v.error = "network"; });
    QVERIFY(video->dropped());
    QVERIFY(script.log.isEmpty()); // no second automatic re-open

    video->tryAgain();
    QTRY_VERIFY(video->ready());
    QVERIFY(!video->dropped());
    QCOMPARE(script.log, (QStringList{"release", "make " + videoUrl, "initialize", "loop 0", "seek 20000", "play"}));
  }

  // A re-open that fails shows "Connection dropped."; "Try again" still goes back to where the
  // video was, not to its start.
  void aFailedReopenIsDroppedAndKeepsThePosition() {
    auto video = started(false);
    QTRY_VERIFY(video->ready());
    playing(playerAt(script, 0), 60000, 30000);
    // One entry is used up per open from here on: false for the automatic re-open, true for the
    // one "Try again" starts. With an empty list opens succeed, as the first one did.
    script.opens = {false, true};
    playerAt(script, 0)->update([](PlayerValue &v) { v.error = "network"; });
    QTRY_VERIFY(video->dropped());
    // Failed is kept for a video that never opened; this one had been ready, so it counts as
    // dropped and can be tried again.
    QVERIFY(!video->failed());
    script.log.clear();
    video->tryAgain();
    QTRY_VERIFY(video->ready());
    // The player of the failed re-open never reached a position, so 30000 must have been kept from
    // the player before it.
    QVERIFY(script.log.contains("seek 30000"));
  }

  void aFirstOpenThatFailsIsFailedForGood() {
    script.opens = {false};
    auto video = started(true);
    QTRY_VERIFY(video->failed());
    QVERIFY(!video->dropped());
    QVERIFY(!video->ready());
    video->tryAgain();
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unwanted open time to show up as a second player.
    QTest::qWait(20);
    QCOMPARE(script.players.size(), 1);
  }

  void muteTogglesTheVolume() {
    auto video = started(true);
    QTRY_VERIFY(video->ready());
    QVERIFY(!video->muted());
    video->toggleMute();
    QVERIFY(video->muted());
    video->toggleMute();
    QVERIFY(!video->muted());
    // Only the last two entries matter, one per toggle; what was logged while opening is left out.
    QCOMPARE(script.log.mid(script.log.size() - 2), (QStringList{"volume 0", "volume 1"}));
  }

  // Closing lets the player go, also while it is still opening.
  void closingReleasesThePlayer_data() {
    QTest::addColumn<bool>("whileOpening");
    QTest::newRow("ready") << false;
    QTest::newRow("opening") << true;
  }
  void closingReleasesThePlayer() {
    QFETCH(bool, whileOpening);
    // Has to be set before started(), which begins the open. The open then stays pending until
    // finishOpen() is called.
    script.holdOpen = whileOpening;
    auto video = started(true);
    if (!whileOpening)
      QTRY_VERIFY(video->ready());
    video.reset();
    QVERIFY(script.log.contains("release"));
    // Lets the held open complete after its owner is gone, the moment when a late answer could
    // still start playback. The player may be gone as well, hence the check for null.
    if (whileOpening && playerAt(script, 0))
      playerAt(script, 0)->finishOpen();
    QTest::qWait(10);
    QCOMPARE(script.log.last(), QStringLiteral("release")); // nothing is asked of it afterwards
    if (whileOpening)
      QVERIFY(!script.log.contains("play"));
  }
};

class TestAudioTile : public QObject {
  Q_OBJECT
  PlayerScript script;

  // Unlike a video, a tile has nothing to start: the first toggle() makes the player.
  std::unique_ptr<AudioTileState> tile() {
    auto state = std::make_unique<AudioTileState>();
    state->setProperty("url", QStringLiteral("http://127.0.0.1:1/a.mp3"));
    return state;
  }

private slots:
  void init() {
    failOnAnyWarning();
    script = {};
    useScriptedPlayers(script);
  }
  void cleanup() { setPlayerMaker({}); }

  // Minutes are not carried into hours: 3725 s is 62 * 60 + 5, so "62:05". Negative input is held
  // at zero, and seconds are padded to two digits.
  void mmssFormatsWholeSeconds_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("five") << qint64(5) << "0:05";
    QTest::newRow("75 s") << qint64(75) << "1:15";
    QTest::newRow("an hour and more") << qint64(3725) << "62:05";
    QTest::newRow("negative") << qint64(-3) << "0:00";
  }
  void mmssFormatsWholeSeconds() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(audio_tile::mmss(seconds), text);
  }

  // No player before the first press; 75 s of audio reads 0:05 / 1:15 five seconds in, and the
  // end rewinds to the start with the play icon back.
  void clockSliderAndRewind() {
    auto state = tile();
    QVERIFY(!state->hasPlayer());
    QCOMPARE(state->clock(), QString());
    QVERIFY(script.log.isEmpty());
    state->toggle();
    QVERIFY(state->loading());
    QTRY_VERIFY(state->hasPlayer());
    QVERIFY(!state->loading());
    // The maker is told that this is sound, by the "audio" at the end, which the entries for
    // videos do not have.
    QCOMPARE(script.log.first(), QStringLiteral("make http://127.0.0.1:1/a.mp3 audio"));
    ScriptedPlayer *player = playerAt(script, 0);
    // Both times are cut to whole seconds before use: 75400 ms becomes 75 and 5900 ms becomes 5.
    // The slider therefore stands at 5/75, about 0.067, and not at 5900/75400, about 0.078, so it
    // agrees with the clock.
    playing(player, 75400, 5900);
    QCOMPARE(state->clock(), QStringLiteral("0:05 / 1:15"));
    QCOMPARE(state->fraction(), 5.0 / 75.0);
    QVERIFY(state->playing());
    player->update([](PlayerValue &v) {
      v.position = 75400;
      v.playing = false;
    });
    QCOMPARE(state->clock(), QStringLiteral("0:00 / 1:15"));
    QVERIFY(!state->playing());
    // Seeking works on whole seconds as well: half of 75 is 37.5, rounded to 38 s. Half of the
    // exact 75400 ms would have given 37700.
    state->seekTo(0.5);
    QCOMPARE(script.log.last(), QStringLiteral("seek 38000")); // 37.5 s rounded
    // After the rewind the same player is used again: the last entry is "play", with no new "make"
    // and open to wait for.
    state->toggle();
    QCOMPARE(script.log.last(), QStringLiteral("play"));
    state->toggle();
    QCOMPARE(script.log.last(), QStringLiteral("pause"));
  }

  void underASecondShowsNoClock() {
    auto state = tile();
    state->toggle();
    QTRY_VERIFY(state->hasPlayer());
    // 800 ms is 0 whole seconds, so there is no length to divide by; the fraction must come out as
    // 0 and not as 0/0.
    playing(playerAt(script, 0), 800, 400);
    QCOMPARE(state->clock(), QString());
    QCOMPARE(state->fraction(), 0.0);
  }

  void aFailedFileStaysFailed() {
    script.opens = {false};
    auto state = tile();
    state->toggle();
    QTRY_VERIFY(state->failed());
    QVERIFY(!state->loading());
    QVERIFY(script.log.contains("release"));
    // A failed tile ignores further presses, so no second player may appear during the short wait.
    state->toggle();
    QTest::qWait(10);
    QCOMPARE(script.players.size(), 1);
  }

  // A press while the player loads does nothing: one player at a time.
  void pressesWhileLoadingAreIgnored() {
    // Keeps the first press loading, so that the next two surely fall into that time.
    script.holdOpen = true;
    auto state = tile();
    state->toggle();
    state->toggle();
    state->toggle();
    QCOMPARE(script.players.size(), 1);
    playerAt(script, 0)->finishOpen();
    QTRY_VERIFY(state->hasPlayer());
    // The ignored presses are not saved up either: one start follows once the open finishes.
    QCOMPARE(script.log.count("play"), 1);
  }

  // A tile closed while loading lets its player go instead of starting it.
  void closedWhileLoadingReleases() {
    script.holdOpen = true;
    auto state = tile();
    state->toggle();
    // A QPointer turns null if the player is deleted. The player has to outlive its tile until the
    // open finishes, since it is released only in answer to that.
    QPointer<ScriptedPlayer> player = playerAt(script, 0);
    state.reset();
    player->finishOpen();
    QTRY_VERIFY(script.log.contains("release"));
    QVERIFY(!script.log.contains("play"));
  }
};

// The views: each face shows what its state says, and nothing warns.
class TestPlaybackViews : public QObject {
  Q_OBJECT
  ScreenFixture fixture;
  PlayerScript script;

private slots:
  void init() {
    fixture.reset();
    script = {};
    useScriptedPlayers(script);
  }
  // The fixture is cleared while the scripted maker is still set, and the maker is withdrawn after
  // it.
  void cleanup() {
    fixture.clear();
    setPlayerMaker({});
  }

  void videoFaces() {
    QVERIFY(fixture.openView(480, 320));
    // The first open works and the automatic re-open fails, so a single error further down is
    // enough to reach the dropped face.
    script.opens = {true, false};
    QQuickItem *item = loadQmlItem(fixture.view.get(), "PostVideo { width: 480; height: 320; url: \"" +
                                                           videoUrl.toUtf8() + "\" }");
    QVERIFY(item);
    QVERIFY(shownItem(item, "videoSpinner"));
    QTRY_VERIFY(shownItem(item, "playButton"));
    QVERIFY(shownItem(item, "videoClock"));
    QVERIFY(!shownItem(item, "videoSpinner"));
    // The view hands out its state object, so the test can drive playback directly and look at the
    // faces that follow.
    auto *state = item->property("video").value<PostVideoState *>();
    state->play();
    QVERIFY(shownItem(item, "pauseTarget"));
    QVERIFY(!shownItem(item, "playButton"));
    QCOMPARE(shownItem(item, "muteButton")->property("iconName").toString(), QStringLiteral("volume_up"));
    state->toggleMute();
    QCOMPARE(shownItem(item, "muteButton")->property("iconName").toString(), QStringLiteral("volume_off"));
    // Two drops: the second (its re-open fails) leaves "Connection dropped." and "Try again".
    playerAt(script, 0)->update([](PlayerValue &v) { v.error = "network"; });
    QTRY_VERIFY(shownItem(item, "videoDropped"));
    QVERIFY(shownTexts(item).contains("Connection dropped."));
    QVERIFY(shownItem(item, "tryAgain"));
    QVERIFY(!shownItem(item, "muteButton"));
  }

  void aVideoThatCannotOpenOffersTheOutside() {
    QVERIFY(fixture.openView(480, 320));
    script.opens = {false};
    // The same view as above, but its first open fails, so it goes from the spinner to the failed
    // face and never shows a play button.
    QQuickItem *item = loadQmlItem(fixture.view.get(), "PostVideo { width: 480; height: 320; url: \"" +
                                                           videoUrl.toUtf8() + "\" }");
    QVERIFY(item);
    QTRY_VERIFY(shownItem(item, "videoFailed"));
    QVERIFY(shownTexts(item).contains("Could not play here."));
    QVERIFY(shownItem(item, "watch"));
    QVERIFY(!shownItem(item, "videoSpinner"));
  }

  void audioFaces() {
    QVERIFY(fixture.openView(480, 120));
    QQuickItem *item = loadQmlItem(fixture.view.get(), "AudioTile { width: 480; url: \"/media/a.mp3\" }");
    QVERIFY(item);
    QCOMPARE(shownItem(item, "audioIcon")->property("name").toString(), QStringLiteral("play_arrow"));
    // Before the first press there is no player and no length, so there is nothing to seek in.
    QVERIFY(!shownItem(item, "audioSlider")->isEnabled());
    QCOMPARE(shownItem(item, "audioClock")->property("text").toString(), QString());
    QVERIFY(clickItem(shownItem(item, "audioButton")));
    // An enabled slider is the sign that the player has opened; playerAt(script, 0) is used
    // without a check after this.
    QTRY_VERIFY(shownItem(item, "audioSlider")->isEnabled());
    // The path given to the tile is completed with the server's base address before the player is
    // made.
    QCOMPARE(script.log.first(), "make " + fixture.server->base() + "/media/a.mp3 audio");
    playing(playerAt(script, 0), 75000, 5000);
    QCOMPARE(shownItem(item, "audioClock")->property("text").toString(), QStringLiteral("0:05 / 1:15"));
    QCOMPARE(shownItem(item, "audioIcon")->property("name").toString(), QStringLiteral("pause"));
  }

  void aFailedAudioFileShowsADisabledErrorIcon() {
    QVERIFY(fixture.openView(480, 120));
    script.opens = {false};
    QQuickItem *item = loadQmlItem(fixture.view.get(), "AudioTile { width: 480; url: \"/media/a.mp3\" }");
    QVERIFY(item);
    QVERIFY(clickItem(shownItem(item, "audioButton")));
    // While the player loads the spinner stands in for the icon.
    const auto icon = [item] {
      // Null while the icon is hidden. Returning an empty string then lets QTRY_COMPARE go on
      // polling instead of reading through a null pointer.
      QQuickItem *shown = shownItem(item, "audioIcon");
      return shown ? shown->property("name").toString() : QString();
    };
    QTRY_COMPARE(icon(), QStringLiteral("error"));
    QVERIFY(!shownItem(item, "audioButton")->isEnabled());
  }
};

// Real short files from the test server through the real video plug-in.
class TestRealPlayer : public QObject {
  Q_OBJECT
  std::unique_ptr<test_media::MediaServer> server;
  // Owned by this class as a plain handle: made in initTestCase and destroyed in cleanupTestCase.
  PeloraEngineRef engine = nullptr;

private slots:
  // Runs once for the class. The engine must exist before the plug-in can register with it, and
  // the channels need a sender before the first PostVideoState or AudioTileState asks for a
  // player.
  void initTestCase() {
    PeloraEngineSettings settings{};
    settings.struct_size = sizeof settings;
    engine = pelora_engine_create(&settings);
    pelora_video_player_register(pelora_engine_registrar(engine, PELORA_VIDEO_PLAYER_REGISTRAR));
    setChannelSend(&pelora_engine_send);
    server = std::make_unique<test_media::MediaServer>([](TestServer &media) {
      // The numbers are what the test below relies on: 48/32 gives the aspect 1.5, and 15 frames
      // at 10 per second give 1500 ms.
      media.reply("GET", "/media/clip.y4m", CannedReply::raw(test_media::y4mVideo(48, 32, 10, 15), 200, "video/x-yuv4mpeg"));
      media.reply("GET", "/media/tone.wav", CannedReply::raw(test_media::wavTone(8000, 1500), 200, "audio/wav"));
      // Served with status 200 and a video type, so the open fails because of the content and not
      // because of the HTTP answer.
      media.reply("GET", "/media/broken.mp4", CannedReply::raw("not a video", 200, "video/mp4"));
    });
  }
  void cleanupTestCase() {
    // The sender is cleared before the engine is destroyed, so that no channel message can go to
    // an engine that no longer exists.
    server.reset();
    setChannelSend(nullptr);
    pelora_engine_destroy(engine);
  }

  // A 1.5 s video opens, shows pictures, plays to its end and reports it once.
  void aShortVideoPlaysToItsEnd() {
    PostVideoState video;
    video.setUrl(server->base() + "/media/clip.y4m");
    video.setProperty("autoplay", true);
    // Connected before start(), so an end cannot slip by while the test waits for the other
    // conditions.
    QSignalSpy ends(&video, &PostVideoState::end);
    video.start();
    // Real opening and decoding take their time, so these waits get 10 s instead of QTest's
    // default of 5.
    QTRY_VERIFY_WITH_TIMEOUT(video.ready(), 10000);
    QVERIFY(video.texture() > 0);
    QCOMPARE(video.duration(), qint64(1500));
    QTRY_VERIFY_WITH_TIMEOUT(video.position() > 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 10000);
    QCOMPARE(video.aspect(), 1.5);
    // Time for a second, unwanted end to arrive before the count is checked again.
    QTest::qWait(200);
    QCOMPARE(ends.size(), 1);
  }

  void aMediumThatIsNotOneFails() {
    PostVideoState video;
    video.setUrl(server->base() + "/media/broken.mp4");
    video.start();
    QTRY_VERIFY_WITH_TIMEOUT(video.failed(), 10000);
  }

  void aShortAudioFilePlays() {
    // Playing sound needs an output device; a machine without one skips the test instead of
    // failing it.
    if (QMediaDevices::audioOutputs().isEmpty())
      QSKIP("This machine has no audio output to play sound through.");
    AudioTileState tile;
    tile.setProperty("url", server->base() + "/media/tone.wav");
    tile.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(tile.hasPlayer(), 10000);
    // The 1500 ms tone reads 0:01 in whole seconds. The position reads 0:01 from 1000 ms until the
    // end rewinds it to 0:00, so the match is caught by polling during that last half second.
    QTRY_COMPARE_WITH_TIMEOUT(tile.clock(), QStringLiteral("0:01 / 0:01"), 10000);
  }
};

// Runs the four classes one after another in one process and returns the sum of their failures, so
// the exit code is zero when all tests pass. The application object comes first because the views
// and the event loop need it, and the temporary directory lives until the last class is done.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  prepareScreenRun(dir);
  int failed = 0;
  TestPostVideo video;
  failed += QTest::qExec(&video, argc, argv);
  TestAudioTile audio;
  failed += QTest::qExec(&audio, argc, argv);
  TestPlaybackViews views;
  failed += QTest::qExec(&views, argc, argv);
  TestRealPlayer real;
  failed += QTest::qExec(&real, argc, argv);
  return failed;
}

#include "tst_playback.moc"

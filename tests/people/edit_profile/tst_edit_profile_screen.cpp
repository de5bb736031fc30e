// The profile editor offscreen against the test server, inside the root's NavHost: the form's
// starting values, the fields sent in order with the pictures as file parts, the drop-downs
// with and without the meta record, a failed save, the length limit, and the way from one's
// own profile into the editor and back with a reload.
#include "edit_profile_screen.h"
#include "profile_screen.h"

#include "pictures.h"
#include "qml_items.h"
#include "screen_fixture.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

const QByteArray mePath = "/api/v1/pelora/me";
const QByteArray ashaPath = "/api/v1/pelora/u/asha";

// The "relationships" list has an entry with an empty key, which the drop-down test relies on when
// it counts three choices. "weekday" must stay out of "birthday_show", since that test uses it as
// a value the server does not offer.
json metaRecord() {
  return {{"me", {{"username", "asha"}, {"name", "Asha Verma"}}},
          {"relationships", json::array({{{"key", ""}, {"label", "Not shown"}},
                                         {{"key", "single"}, {"label", "Single"}},
                                         {{"key", "married"}, {"label", "Married"}}})},
          {"birthday_show", json::array({{{"key", "day"}, {"label", "Day and month"}},
                                         {{"key", "full"}, {"label", "Full date"}},
                                         {{"key", "hidden"}, {"label", "Hidden"}}})}};
}

// The argument replaces the whole "edit" object and is not merged into the default. Passing only a
// display name therefore also leaves out the birthday and its visibility, while "about" stays the
// same for every caller.
json ownProfile(json edit = {{"display", "Asha V."}, {"birthday", "1994-03-07"}, {"birthday_show", "full"}}) {
  return {{"person", {{"username", "asha"}, {"name", "Asha Verma"}, {"avatar", ""}}},
          {"state", "me"},
          {"posts", json::array()},
          {"more", 0},
          {"about", {{"bio", "Chai person"}, {"work", "Designer"}, {"education", "Pune University"},
                     {"city", "Pune"}, {"hometown", "Nashik"}, {"relationship", "married"}}},
          {"edit", edit}};
}

// The name differs from "Asha Verma" in metaRecord(), so a test can tell that the reply to the
// save has reached the meta record.
json savedReply() { return {{"me", {{"username", "asha"}, {"name", "Asha Verma Rao"}, {"avatar", "/a/new.png"}}}}; }

using Fields = QList<QPair<QByteArray, QByteArray>>;

} // namespace

// Each test starts with init(), which loads a fresh host window. open() then pushes the editor and
// the helpers act on the page on top of the stack. The result comes back through push() when the
// editor closes, so save() can wait for it, and cleanup() clears it for the next test.
class TestEditProfileScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // Empty means that the editor has not closed yet. That keeps an open editor apart from one that
  // closed with an invalid QVariant.
  std::optional<QVariant> result; // what the editor closed with
  int opens = 0;                  // a push of an earlier test that ends late leaves `result` alone

  QQuickItem *root() const { return view->contentItem(); }
  // Null while the stack is sliding as well as when another page is on top, so waiting for a
  // non-null result also waits for the slide to end. Clicks then land where the items have come to
  // rest.
  QQuickItem *top(const char *name) const {
    QQuickItem *stack = view->rootObject()->findChild<QQuickItem *>("navStack");
    QQuickItem *item = stack && !stack->property("busy").toBool() // a page sliding in is not where it will be
        ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    return item && item->objectName() == QLatin1String(name) ? item : nullptr;
  }
  QQuickItem *page() const { return top("editProfileScreen"); }
  // Needs the editor on top and at rest: page() is dereferenced without a check, so call open()
  // first.
  EditProfileScreenState *form() const { return page()->property("formState").value<EditProfileScreenState *>(); }

  // Blocks until the record has been loaded. It is a separate step from open(), so a test can look
  // at the editor before the record is there, or do without it.
  void loadMeta() {
    server->replyJson("GET", "/api/v1/pelora/meta", metaRecord());
    QCoro::waitFor(pelora->load());
  }
  QCoro::Task<> push(QVariantMap properties) {
    // The number is taken before the wait and compared after it. If this run is 1 and cleanup()
    // has since raised the counter to 2, the late close is dropped and does not pass for the next
    // test's result.
    const int run = ++opens;
    const QVariant closedWith =
        co_await nav::openScreen(view->rootObject(), "EditProfileScreen", "Edit profile", properties);
    if (run == opens)
      result = closedWith;
  }
  void open(const json &profile = ownProfile()) {
    const QVariantMap properties{{"data", QVariant::fromValue(ProfileData::fromJson(profile))}};
    // The task is not awaited, because it ends only when the editor closes, and the test has yet
    // to use the editor. What it returns arrives later in `result`.
    push(properties);
    QTRY_VERIFY(page());
  }
  // The dialog offers these files of the fixture folder.
  void dialogGives(QStringList names) {
    // The runner stays in place for every later pick until it is replaced, or until cleanup()
    // takes it out. It holds `this`, so it must not outlive the test object. An empty list of
    // names plays a cancelled dialog.
    pickers::setFileDialogRunner([this, names](QWindow *, const QString &, const pickers::FileFilter &)
                                     -> QCoro::Task<QStringList> {
      QStringList paths;
      for (const QString &name : names)
        paths << dir.filePath(name);
      co_return paths;
    });
  }
  void pick(const char *which) {
    // The spy has to exist before the click, or the signal could be missed. Exactly one signal is
    // expected for a pick, also when it replaces an earlier picture.
    QSignalSpy spy(form(), &EditProfileScreenState::filesChanged);
    QVERIFY(clickItem(shownItem(page(), QString(which) + "Pick")));
    // The picture is read off the UI thread: on a busy machine that takes a while.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
    // Until the column is laid out again its button still lies over the new preview.
    QTRY_VERIFY(shownItem(page(), QString(which) + "Pick")->y() > 0);
  }
  // A part without a file name counts as a text field. The fields stay in the order they were
  // sent, so comparing two lists checks the order and finds missing or doubled fields too.
  static Fields textFields(const RecordedRequest &request) {
    Fields fields;
    for (const MultipartPart &part : request.parts())
      if (part.fileName.isEmpty())
        fields << qMakePair(part.name, part.data);
    return fields;
  }
  static QList<MultipartPart> fileParts(const RecordedRequest &request) {
    QList<MultipartPart> files;
    for (const MultipartPart &part : request.parts())
      if (!part.fileName.isEmpty())
        files << part;
    return files;
  }
  // Save, and the editor's result once it has closed.
  void save() {
    // Only fits a save that succeeds in an editor opened through open(). After a refused save the
    // editor stays open and `result` is never filled, so such tests click the button themselves.
    QVERIFY(clickItem(shownItem(page(), "saveProfile")));
    QTRY_VERIFY(result.has_value());
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
    // The pictures differ in colour, so the bytes of an uploaded part show which file was really
    // sent, whatever its name says.
    for (const auto &[name, colour] : {std::pair{"face.png", Qt::red}, {"face2.png", Qt::green}, {"wide.png", Qt::blue}}) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(pictureBytes({32, 32}, colour));
    }
  }

  void init() {
    reset();
    // The successful save is the default. A test that needs a refusal sets its own reply for the
    // same path afterwards.
    server->replyJson("POST", mePath, savedReply());
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 800, 1100));
  }

  void cleanup() {
    pickers::setFileDialogRunner({});
    clear();
    // The counter goes up after clear() and before the reset. A push that ends while the window is
    // being taken down may still write `result`, which the next line empties; one that ends later
    // no longer matches the counter.
    ++opens;
    result.reset();
  }

  // Each text is read to a day and written back. Unpadded parts are accepted and come out padded,
  // while anything that is not exactly one existing day, such as 30 February or a date with a
  // time, ends up as the same empty text as no birthday.
  void dayReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("a date") << "1994-03-07" << "1994-03-07";
    QTest::newRow("unpadded") << "1994-3-7" << "1994-03-07";
    QTest::newRow("an early year is padded") << "0900-01-02" << "0900-01-02";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a date") << "soon" << "";
    QTest::newRow("no such day") << "1994-02-30" << "";
    QTest::newRow("a time behind it") << "1994-03-07T10:00" << "";
  }
  void dayReading() {
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(edit_profile::dayText(edit_profile::readDay(text)), sent);
  }

  // A missing name entry falls back to the person's name, but an entry that is present and empty
  // stays empty. Visibility differs: missing and empty both become "day". A birthday that cannot
  // be read starts as none.
  void startsFromTheProfile_data() {
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("birthdayShow");
    QTest::newRow("entries") << QByteArray(R"({"display":"Asha V.","birthday":"1994-03-07","birthday_show":"full"})")
                             << "Asha V." << "1994-03-07" << "full";
    QTest::newRow("an empty name entry") << QByteArray(R"({"display":""})") << "" << "" << "day";
    QTest::newRow("no entries") << QByteArray("{}") << "Asha Verma" << "" << "day";
    QTest::newRow("a bad birthday, empty visibility")
        << QByteArray(R"({"birthday":"someday","birthday_show":""})") << "Asha Verma" << "" << "day";
  }
  void startsFromTheProfile() {
    QFETCH(QByteArray, edit);
    QFETCH(QString, display);
    QFETCH(QString, birthday);
    QFETCH(QString, birthdayShow);
    open(ownProfile(json::parse(edit.toStdString())));
    QCOMPARE(form()->display(), display);
    QCOMPARE(shownItem(page(), "displayField")->property("text").toString(), display);
    QCOMPARE(shownItem(page(), "bioField")->property("text").toString(), QString("Chai person"));
    QCOMPARE(shownItem(page(), "hometownField")->property("text").toString(), QString("Nashik"));
    QCOMPARE(form()->relationship(), QString("married"));
    QCOMPARE(form()->birthday(), birthday);
    QCOMPARE(form()->birthdayShow(), birthdayShow);
    // The remove button is there exactly when a birthday is set, so the pointer is turned into a
    // bool and compared with that.
    QCOMPARE(bool(shownItem(page(), "removeBirthday")), !birthday.isEmpty());
    QVERIFY(shownTexts(page()).contains("Edit profile"));
  }

  // Every field goes every time, trimmed, in the server's order; no picture, no file part.
  void savesEveryFieldInOrder() {
    // The record must be loaded before the save, because the test later looks for the new name in
    // it.
    loadMeta();
    open();
    form()->setBio("  Chai and code \n");
    form()->setCity(" Mumbai ");
    save();
    QCOMPARE(*result, QVariant(true));
    const QList<RecordedRequest> sent = requestsTo("POST", mePath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(textFields(sent[0]), (Fields{{"display", "Asha V."},
                                          {"bio", "Chai and code"},
                                          {"work", "Designer"},
                                          {"education", "Pune University"},
                                          {"city", "Mumbai"},
                                          {"hometown", "Nashik"},
                                          {"relationship", "married"},
                                          {"birthday", "1994-03-07"},
                                          {"birthday_show", "full"}}));
    QVERIFY(fileParts(sent[0]).isEmpty());
    QCOMPARE(toasts, QStringList{"Saved."});
    QCOMPARE(pelora->meta()->me.name, QString("Asha Verma Rao"));
    // The result and the page's leaving are separate events, so the page gets a wait of its own.
    QTRY_VERIFY(!page());
  }

  void removedBirthdayIsSentEmpty() {
    open();
    QVERIFY(clickItem(shownItem(page(), "removeBirthday")));
    // Wait until the button has gone, which shows that the form has taken the removal, before
    // saving.
    QTRY_VERIFY(!shownItem(page(), "removeBirthday"));
    save();
    const Fields fields = textFields(requestsTo("POST", mePath)[0]);
    // The field must be present with an empty value. Leaving it out would not tell the server to
    // clear the stored birthday.
    QVERIFY(fields.contains(qMakePair(QByteArray("birthday"), QByteArray())));
  }

  // The last picture picked for each, and none for one removed before saving.
  void picturesAreFileParts() {
    open();
    dialogGives({"face.png"});
    pick("avatar");
    // Two files are offered for a single picture: the first one counts, and it replaces face.png
    // from the pick before.
    dialogGives({"face2.png", "wide.png"});
    pick("avatar");
    QVERIFY(shownItem(page(), "avatarThumb"));
    dialogGives({"wide.png"});
    pick("cover");
    QVERIFY(clickItem(shownItem(page(), "coverThumb")->findChild<QQuickItem *>("thumbRemove")));
    QTRY_VERIFY(!shownItem(page(), "coverThumb"));
    save();
    const QList<MultipartPart> files = fileParts(requestsTo("POST", mePath)[0]);
    // One part in all: neither the replaced avatar nor the removed cover may be sent along.
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].name, QByteArray("avatar"));
    QCOMPARE(files[0].fileName, QByteArray("face2.png"));
    QCOMPARE(files[0].data, pictureBytes({32, 32}, Qt::green));
  }

  void cancelledPickChangesNothing() {
    open();
    dialogGives({"face.png"});
    pick("avatar");
    dialogGives({});
    // pick() cannot be used here, since it waits for a change that must not come. With no signal
    // to wait for, a fixed 50 ms gives a wrong change the time to show.
    QVERIFY(clickItem(shownItem(page(), "avatarPick")));
    QTest::qWait(50);
    QVERIFY(form()->hasAvatar());
    QCOMPARE(form()->avatarFile().name(), QString("face.png"));
  }

  void dropDownsFollowTheMetaRecord() {
    // The editor is opened before the record is loaded, so the test also sees the drop-downs
    // appear in a page that is already open.
    open(ownProfile({{"birthday_show", "weekday"}}));
    // Without the meta record: no drop-downs, the starting values still go.
    QVERIFY(!shownItem(page(), "relationshipBox"));
    QVERIFY(!shownItem(page(), "birthdayShowBox"));
    loadMeta();
    QTRY_VERIFY(shownItem(page(), "relationshipBox"));
    QQuickItem *relation = shownItem(page(), "relationshipBox");
    QCOMPARE(relation->property("count").toInt(), 3); // the server's own "not shown" is not listed twice
    QTRY_COMPARE(relation->property("currentText").toString(), QString("Married"));
    QCOMPARE(form()->relationships().first().toMap().value("label").toString(), QString("Not shown"));
    // "weekday" is not among the server's choices: nothing is selected, yet it is kept.
    QCOMPARE(shownItem(page(), "birthdayShowBox")->property("currentIndex").toInt(), -1);
    // Neither box was touched, so "married" and the unlisted "weekday" must go out just as they
    // came in.
    save();
    const Fields fields = textFields(requestsTo("POST", mePath)[0]);
    QVERIFY(fields.contains(qMakePair(QByteArray("relationship"), QByteArray("married"))));
    QVERIFY(fields.contains(qMakePair(QByteArray("birthday_show"), QByteArray("weekday"))));
  }

  void failedSaveKeepsTheForm() {
    // Replaces the successful reply from init(). The text under "error" is what the toast has to
    // show.
    server->reply("POST", mePath, CannedReply::raw(R"({"error":"Name is too short"})", 400));
    open();
    dialogGives({"face.png"});
    pick("avatar");
    form()->setWork("Baker");
    QVERIFY(clickItem(shownItem(page(), "saveProfile")));
    QTRY_COMPARE(toasts, QStringList{"Name is too short"});
    // The toast can appear before the form has stopped being busy, and the save button is only
    // checked once it has.
    QTRY_VERIFY(!form()->busy());
    QVERIFY(page());
    QVERIFY(shownItem(page(), "saveProfile")->isEnabled());
    QCOMPARE(form()->work(), QString("Baker"));
    QVERIFY(form()->hasAvatar());
    // Still empty, so the editor has not closed behind the toast.
    QVERIFY(!result);
  }

  // Lengths are UTF-16 units, and the emoji takes two. After 79 letters it would fill units 80 and
  // 81, so a plain cut at 80 would keep half of it. The whole emoji is dropped instead and 79
  // letters remain.
  void lengthLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("81 letters") << QString(81, 'a') << QString(80, 'a');
    QTest::newRow("80 letters") << QString(80, 'b') << QString(80, 'b');
    QTest::newRow("an emoji across the limit") << QString(79, 'c') + "😀" << QString(79, 'c');
  }
  void lengthLimits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    open();
    form()->setDisplay(typed);
    QCOMPARE(form()->display(), kept);
    QCOMPARE(shownItem(page(), "displayField")->property("maximumLength").toInt(), 80);
    form()->setBio(QString(301, 'x'));
    QCOMPARE(form()->bio().size(), 300);
  }

  // Typed into the field: the 81st letter does not go in, and no counter is shown.
  void typingStopsAtTheLimit() {
    // The name starts empty, so all 80 letters kept are typed ones: of 81 key presses the last has
    // no effect.
    open(ownProfile({{"display", ""}}));
    QQuickItem *field = shownItem(page(), "displayField");
    QVERIFY(clickItem(field));
    // Key presses go to the item with active focus, so typing has to wait for it.
    QTRY_VERIFY(field->hasActiveFocus());
    for (int i = 0; i < 81; ++i)
      QTest::keyClick(view.get(), 'n');
    QCOMPARE(form()->display(), QString(80, 'n'));
    QVERIFY(!shownTexts(page()).contains("80 / 80"));
  }

  // One's own profile opens the editor with its data and reloads once it has saved.
  void fromOwnProfileAndBack() {
    server->replyJson("GET", ashaPath, ownProfile());
    nav::openProfile(view->rootObject(), "asha");
    QTRY_VERIFY(top("profileScreen"));
    QQuickItem *profile = top("profileScreen");
    QTRY_VERIFY(profile->property("profileState").value<ProfileScreenState *>()->hasData());
    QVERIFY(clickItem(shownItem(profile, "editProfile")));
    QTRY_VERIFY(page());
    QCOMPARE(form()->display(), QString("Asha V."));
    // save() would wait in vain here: the profile page opened this editor, not push(), so `result`
    // stays empty. The return of the profile page is awaited instead.
    QVERIFY(clickItem(shownItem(page(), "saveProfile")));
    QTRY_VERIFY(top("profileScreen"));
    // One request from the first load and one from the reload after the save.
    QTRY_COMPARE(requestsTo("GET", ashaPath).size(), 2);
    QCOMPARE(requestsTo("POST", mePath).size(), 1);
  }
};

QTEST_MAIN(TestEditProfileScreen)
#include "tst_edit_profile_screen.moc"

// The group settings offscreen, pushed from a group's page inside the root's page host against
// the test server: the form filled from the group, what "Save" sends (with and without a new
// cover), one save at a time, the owner's delete, and what the group page does with the result.
#include "group_screen.h"
#include "group_settings_screen.h"
#include "pickers.h"

#include "group_json.h"
#include "page_host.h"
#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;
using namespace group_json;

namespace {

// The id 7 has to match the record built in page() and the group opened in openSettings(). The
// edit and delete routes are this path with a suffix.
const QByteArray pagePath = "/api/v1/pelora/g/7";

// The viewer's role is "admin" whoever the owner is, so only the owner's name separates the two
// cases of deleteOnlyForTheOwner. Approval and rules are changed from the defaults of group()
// (false and "Be kind."), so a form that ignored the record would be noticed.
json page(const std::string &owner) {
  json g = group(7, "Kothrud Book Club", "admin", "private", 56, owner);
  g["approve_posts"] = true;
  g["rules"] = "Read first.";
  return {{"group", g}, {"can_see", true}, {"posts", json::array()}, {"more", 0}, {"members", json::array()},
          {"pending", json::array()}, {"waiting", json::array()}};
}

// Takes the reply by value and returns the changed copy, so it can wrap a temporary in place.
CannedReply delayed(CannedReply reply, int ms) {
  reply.delayMs = ms;
  return reply;
}

// Writes a real, tiny image for the cover picker; QImage takes the format from the .png ending.
// The file goes away with the temporary directory.
QString pictureFile(const QTemporaryDir &dir) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString path = dir.filePath("cover.png");
  image.save(path);
  return path;
}

} // namespace

class TestGroupSettings : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  QStringList chosen; // what the file dialog answers

  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *top() const { return topPage(view.get()); }
  bool showing(const char *name) const { return showingPage(view.get(), name); }
  // Looked up on the top page at each call, so it is valid only while the settings are on top.
  // After a save or delete the top page is another one.
  GroupSettingsScreenState *settings() const {
    return top()->property("settingsState").value<GroupSettingsScreenState *>();
  }
  // The measure of whether the group page loaded again: 1 after opening, 2 after a save.
  int loads() const { return int(requestsTo("GET", pagePath).size()); }

  // The group page of `owner`'s group, then its settings.
  void openSettings(const std::string &owner) {
    // Set before the page opens, because opening it sends the request.
    server->replyJson("GET", pagePath, page(owner));
    nav::openGroup(view->rootObject(), 7);
    QTRY_VERIFY(showing("groupScreen"));
    auto *group = top()->property("groupState").value<GroupScreenState *>();
    // The settings are filled from the loaded group without a request of their own, so the button
    // is pressed only after the load.
    QTRY_VERIFY(group->loaded());
    QQuickItem *button = shownItem(top(), "groupSettings");
    QVERIFY(button);
    QVERIFY(clickItem(button));
    QTRY_VERIFY(showing("groupSettingsScreen"));
  }

  // Turns a multipart body into a map from field name to content. A file part is stored as "file:"
  // plus its file name, which keeps an upload apart from plain text. If a name came twice, the
  // last part would win.
  QMap<QByteArray, QByteArray> fieldsOf(const RecordedRequest &request) {
    QMap<QByteArray, QByteArray> fields;
    for (const MultipartPart &part : request.parts())
      fields.insert(part.name, part.fileName.isEmpty() ? part.data : "file:" + part.fileName);
    return fields;
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
    // Installed once for the run. It reads `chosen` when the dialog is asked for, so a test fills
    // the list before pressing the button; left empty, it answers with no files.
    pickers::setFileDialogRunner([this](QWindow *, const QString &, const pickers::FileFilter &) -> QCoro::Task<QStringList> {
      co_return chosen;
    });
  }

  void init() {
    reset();
    chosen.clear();
    server->replyJson("GET", "/api/v1/pelora/meta", json::object());
    // The viewer is "asha" throughout, so a group owned by "asha" is the viewer's own.
    // ScreenFixture is a private base, so only code inside this class can pass *this as one.
    signIn(*this, "asha");
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 800, 1400));
  }

  void cleanup() {
    view.reset();
    clear();
  }

  void formStartsFromTheGroup() {
    openSettings("meena");
    QCOMPARE(settings()->property("name").toString(), QString("Kothrud Book Club"));
    QCOMPARE(settings()->property("about").toString(), QString("About Kothrud Book Club"));
    QCOMPARE(settings()->property("rules").toString(), QString("Read first."));
    QCOMPARE(settings()->property("privacy").toString(), QString("private"));
    QCOMPARE(settings()->property("approve").toBool(), true);
    QVERIFY(shownItem(top(), "privacy-private")->property("checked").toBool());
    QVERIFY(shownItem(top(), "approveSwitch")->property("checked").toBool());
    QVERIFY(!shownItem(top(), "coverThumb"));
    QCOMPARE(loads(), 1); // nothing is fetched
  }

  void deleteOnlyForTheOwner_data() {
    QTest::addColumn<QString>("owner");
    QTest::newRow("owner") << "asha";
    QTest::newRow("another admin") << "meena";
  }
  // Both rows are admins of the group; being the owner is what brings up the delete section.
  void deleteOnlyForTheOwner() {
    QFETCH(QString, owner);
    openSettings(owner.toStdString());
    QCOMPARE(bool(shownItem(top(), "deleteSection")), owner == "asha");
    QCOMPARE(bool(shownItem(top(), "deleteGroup")), owner == "asha");
  }

  void savingSendsTheFormAndReloadsThePage_data() {
    QTest::addColumn<bool>("pick");
    QTest::addColumn<bool>("removeAgain");
    QTest::newRow("no cover") << false << false;
    QTest::newRow("a new cover") << true << false;
    QTest::newRow("picked and removed") << true << true;
  }
  void savingSendsTheFormAndReloadsThePage() {
    QFETCH(bool, pick);
    QFETCH(bool, removeAgain);
    openSettings("meena");
    if (pick) {
      chosen = {pictureFile(dir)};
      QVERIFY(clickItem(shownItem(top(), "coverButton")));
      QTRY_VERIFY(settings()->hasCover());
      QVERIFY(shownItem(top(), "coverThumb"));
      if (removeAgain)
        settings()->clearCover();
    }
    settings()->setProperty("name", "  Book Club  ");
    settings()->setProperty("privacy", "public");
    settings()->setProperty("approve", false);
    // The 300 ms delay keeps the save running long enough to see busy(), the disabled button and
    // the ignored second request.
    server->reply("POST", pagePath + "/edit",
                  delayed(CannedReply::json({{"group", group(7, "Book Club", "admin", "public")}}), 300));
    QVERIFY(clickItem(shownItem(top(), "saveButton")));
    QTRY_VERIFY(settings()->busy());
    QVERIFY(!shownItem(top(), "saveButton")->isEnabled());
    settings()->requestSave(); // a second tap while it runs sends nothing
    QTRY_COMPARE(toasts, QStringList{"Saved."});
    QTRY_VERIFY(showing("groupScreen"));
    QCOMPARE(requestsTo("POST", pagePath + "/edit").size(), 1);
    const auto fields = fieldsOf(requestsTo("POST", pagePath + "/edit")[0]);
    // The spaces typed around the name are gone in what is sent.
    QCOMPARE(fields.value("name"), QByteArray("Book Club"));
    QCOMPARE(fields.value("about"), QByteArray("About Kothrud Book Club"));
    QCOMPARE(fields.value("rules"), QByteArray("Read first."));
    QCOMPARE(fields.value("privacy"), QByteArray("public"));
    // The switch travels as text, "0" for off.
    QCOMPARE(fields.value("approve_posts"), QByteArray("0"));
    // Without a picture the field is left out entirely, so picking a cover and removing it sends
    // the same fields as never picking one.
    QCOMPARE(fields.contains("cover"), pick && !removeAgain);
    QTRY_COMPARE(loads(), 2); // "saved": the group page loads again
  }

  void failedSaveKeepsTheScreen() {
    openSettings("meena");
    // The empty name is not stopped in the app: the request goes out, and the server's message
    // becomes the toast.
    settings()->setProperty("name", "");
    server->replyJson("POST", pagePath + "/edit", {{"error", "A group needs a name"}}, 400);
    settings()->requestSave();
    QTRY_COMPARE(toasts, QStringList{"A group needs a name"});
    QVERIFY(showing("groupSettingsScreen"));
    // The busy state has to end on failure as well, or the form could not be sent again.
    QVERIFY(!settings()->busy());
    QCOMPARE(fieldsOf(requestsTo("POST", pagePath + "/edit")[0]).value("name"), QByteArray());
  }

  void goingBackChangesNothing() {
    openSettings("meena");
    QVERIFY(clickItem(shownItem(top(), "back")));
    QTRY_VERIFY(showing("groupScreen"));
    // Leaves time for a reload that should not come before the loads are counted.
    QTest::qWait(100);
    QCOMPARE(loads(), 1);
  }

  void deletingClosesBothScreens() {
    openSettings("asha");
    server->replyJson("POST", pagePath + "/delete", {{"ok", true}});
    QVERIFY(clickItem(shownItem(top(), "deleteGroup")));
    answerConfirm(root(), false, "Delete this group for everyone?");
    // Time for a wrongly sent delete to reach the server before the check.
    QTest::qWait(50);
    QVERIFY(requestsTo("POST", pagePath + "/delete").isEmpty());
    QVERIFY(showing("groupSettingsScreen"));

    QVERIFY(clickItem(shownItem(top(), "deleteGroup")));
    answerConfirm(root(), true, "Delete this group for everyone?");
    QTRY_COMPARE(requestsTo("POST", pagePath + "/delete").size(), 1);
    QTRY_COMPARE(toasts, QStringList{"Deleted."});
    QTRY_VERIFY(showing("home"));
    // The group page closes together with the settings, so the deleted group is not requested
    // again.
    QCOMPARE(loads(), 1);
  }

  void failedDeleteKeepsTheScreen() {
    openSettings("asha");
    server->replyJson("POST", pagePath + "/delete", {{"error", "Try later"}}, 500);
    // requestDelete() still asks first, so the dialog has to be answered even without pressing the
    // button.
    settings()->requestDelete();
    answerConfirm(root(), true, "Delete this group for everyone?");
    QTRY_COMPARE(toasts, QStringList{"Try later"});
    QVERIFY(showing("groupSettingsScreen"));
  }
};

// The application object has to exist before the test loads any view, and it outlives the test
// object because it is declared first.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestGroupSettings test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_group_settings.moc"

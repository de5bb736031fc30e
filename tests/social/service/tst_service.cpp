// PeloraService against the in-process test server: what each operation sends
// (method, encoded path, query, JSON body bytes or form parts in order) and the
// records it reads from the reply.
#include "pelora_service.h"
#include "test_server.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>
#include <stdexcept>

#include <QCoro/QCoroTask>

namespace {

using Call = std::function<QCoro::Task<>(PeloraService &)>;

// One expected field of a multipart form, filled by position. A text field has an empty fileName,
// as in {"text", "", "Hello"}; an upload carries its file name and its bytes, as in {"files",
// "a.jpg", "JPG1"}.
struct Part {
  QByteArray name, fileName, data;
};
using Parts = QList<Part>;

// A reply every operation can read: the change operations need "post" or "group".
const Json anyReply = {{"post", Json::object()}, {"group", Json::object()}};

// Builds an upload from memory, so no test needs a file on disk. The second member stays unset,
// and sendsForm expects exactly these bytes back as the data of the part.
UploadFile bytesFile(const QString &name, const QByteArray &bytes) { return {name, std::nullopt, bytes}; }

Json parse(const char *text) { return Json::parse(text); }

// QCoro::waitFor never returns when the task throws: the failure is caught
// inside and thrown again here.
template <class T>
T wait(QCoro::Task<T> task)
{
  // Starts empty because T need not have a default constructor; the coroutine fills it once the
  // task has delivered its result.
  std::optional<T> value;
  std::exception_ptr failure;
  // The closure is a temporary that lives until the end of this full expression, and a lambda
  // coroutine reaches its captures through the closure. Waiting inside the same expression
  // therefore keeps the references to value, failure and task valid. The event loop that waitFor
  // runs is also what lets the in-process server answer.
  QCoro::waitFor([&]() -> QCoro::Task<> {
    try {
      value.emplace(co_await task);
    } catch (...) {
      // The exception_ptr keeps the exception alive after the catch block and the coroutine frame
      // are gone.
      failure = std::current_exception();
    }
  }());
  // The exception leaves with its original type, which failureOf and the invalid_argument check
  // depend on to tell failures apart.
  if (failure)
    std::rethrow_exception(failure);
  // The coroutine has either stored a failure, which left through the rethrow, or filled the
  // value, so the optional holds something here.
  return std::move(*value);
}

// Waits for a call that yields nothing. wait keeps its result in an optional<T>, which cannot hold
// void, so the call is wrapped in a task that returns a dummy bool. The call is captured by
// reference and must live until run returns.
void run(const Call &call, PeloraService &service)
{
  wait([&]() -> QCoro::Task<bool> {
    co_await call(service);
    co_return true;
  }());
}

// How a call ended, as the failures table states it: None for a normal return, Read for a
// ReadError, Server for an ApiException and Other for whatever else was thrown.
enum class Failure { None, Read, Server, Other };

// Turns the exception a call lets out into a value, so that one table can hold rows that succeed
// and rows that fail, and one comparison can check them.
Failure failureOf(const std::function<void()> &run)
{
  try {
    run();
  } catch (const ApiException &) {
    return Failure::Server;
  } catch (const ReadError &) {
    return Failure::Read;
  } catch (...) {
    // No row of the failures table expects Other, so an exception of an unforeseen type fails the
    // comparison instead of passing for a read or server failure.
    return Failure::Other;
  }
  return Failure::None;
}

} // namespace

// These are the types that the tables below use as columns. The macro specialises a Qt template at
// global scope, so it has to stand outside the anonymous namespace, although Call, Parts and
// Failure are declared inside it.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Parts)
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(Failure)

class TestService : public QObject {
  Q_OBJECT

  std::unique_ptr<TestServer> server_;
  // Members are destroyed in reverse order of declaration: the service goes first, then the Api it
  // points to, then the server. Keep this order, since the service gets a plain pointer and does
  // not own the Api.
  std::unique_ptr<Api> api_;
  std::unique_ptr<PeloraService> service_;

private slots:
  // Qt Test runs this before each test function and again before each data row. Every row thus
  // starts with a new server that has no canned replies and no recorded requests, which is why the
  // tests can demand a request count of exactly one.
  void init()
  {
    server_ = std::make_unique<TestServer>();
    // The address comes from the server made just above, so the server has to exist first; the
    // service in turn needs the finished Api.
    api_ = std::make_unique<Api>(server_->base());
    service_ = std::make_unique<PeloraService>(api_.get());
  }

  // ---- what is sent ------------------------------------------------------

  void sendsJsonOrNothing_data()
  {
    // The values that the row helper streams below have to follow this column order, and each must
    // have exactly the type of its column.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("body");
    // The empty array named none fills the query position in rows that have no query but do state
    // a body.
    const QByteArray get = "GET", post = "POST", none;
    // Adds one row. Query and body may be left out; a GET is then expected to have an empty body,
    // while a POST without a stated body is expected to send an empty JSON object.
    const auto row = [&](const char *name, Call call, const QByteArray &method, const QByteArray &path,
                         const QByteArray &query = {}, const QByteArray &body = {}) {
      // For example, "pin" states no body and is a POST, so the table holds {}; "meta" is a GET,
      // so its body stays empty. A POST row that is really meant to have an empty body cannot be
      // written with this helper.
      QTest::newRow(name) << call << method << path << query << (method == post && body.isEmpty() ? "{}" : body);
    };

    row("meta", [](PeloraService &s) -> QCoro::Task<> { co_await s.meta(); }, get, "/api/v1/pelora/meta");
    row("badges", [](PeloraService &s) -> QCoro::Task<> { co_await s.badges(); }, get, "/api/v1/pelora/badges");
    row("notifications", [](PeloraService &s) -> QCoro::Task<> { co_await s.notifications(); }, get,
        "/api/v1/pelora/notifications");
    // Without an argument the before parameter is missing from the query altogether; it is not
    // sent as zero.
    row("feed, newest", [](PeloraService &s) -> QCoro::Task<> { co_await s.feed(); }, get, "/api/v1/pelora/feed");
    row("feed, before 1234", [](PeloraService &s) -> QCoro::Task<> { co_await s.feed(1234); }, get,
        "/api/v1/pelora/feed", "before=1234");
    row("post", [](PeloraService &s) -> QCoro::Task<> { co_await s.post(7); }, get, "/api/v1/pelora/p/7");
    row("reactions", [](PeloraService &s) -> QCoro::Task<> { co_await s.reactions(7); }, get,
        "/api/v1/pelora/p/7/reactions");
    // An explicit 0 also stands for the newest page, so it must not show up as before=0.
    row("saved, newest", [](PeloraService &s) -> QCoro::Task<> { co_await s.saved(0); }, get,
        "/api/v1/pelora/saved");
    row("saved, before 1234", [](PeloraService &s) -> QCoro::Task<> { co_await s.saved(1234); }, get,
        "/api/v1/pelora/saved", "before=1234");
    row("memories", [](PeloraService &s) -> QCoro::Task<> { co_await s.memories(); }, get,
        "/api/v1/pelora/memories");
    row("profile", [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("anna"); }, get,
        "/api/v1/pelora/u/anna");
    row("profile, before 1234", [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("anna", 1234); }, get,
        "/api/v1/pelora/u/anna", "before=1234");
    // The expected path is in encoded form. The blank becomes %20 and the slash %2F, so the whole
    // name stays one path segment; a bare slash would split it in two.
    row("profile, blank and slash", [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("a b/c"); }, get,
        "/api/v1/pelora/u/a%20b%2Fc");
    // Dots are left as they are, but the encoded slash keeps "../meta" a single segment, so the
    // request cannot end up at the meta route.
    row("profile, climbing name", [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("../meta"); }, get,
        "/api/v1/pelora/u/..%2Fmeta");
    // Unencoded, the question mark would start the query and the hash mark the fragment, and both
    // would cut the name short. The percent sign itself has to become %25, or "%d" would look like
    // the start of an escape.
    row("profile, query and fragment marks",
        [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("a?b#c%d"); }, get,
        "/api/v1/pelora/u/a%3Fb%23c%25d");
    // Characters outside ASCII are encoded byte by byte from UTF-8: the one Devanagari letter is
    // the three bytes E0 A4 95 and gives three escapes. The dot before it is unreserved and stays.
    row("profile, non-ASCII", [](PeloraService &s) -> QCoro::Task<> { co_await s.profile(u"ravi.क"_qs); }, get,
        "/api/v1/pelora/u/ravi.%E0%A4%95");
    row("friends", [](PeloraService &s) -> QCoro::Task<> { co_await s.friends(); }, get, "/api/v1/pelora/friends");
    // A plus sign in a query is widely read as a blank, so it has to go out as %2B. The ampersand
    // would otherwise begin another parameter, and the blank is written as %20.
    row("search", [](PeloraService &s) -> QCoro::Task<> { co_await s.search("a+b &c"); }, get,
        "/api/v1/pelora/search", "q=a%2Bb%20%26c");
    // An empty search text drops the q parameter instead of sending "q=" with nothing after it.
    row("search, empty", [](PeloraService &s) -> QCoro::Task<> { co_await s.search(""); }, get,
        "/api/v1/pelora/search");
    row("groups", [](PeloraService &s) -> QCoro::Task<> { co_await s.groups(); }, get, "/api/v1/pelora/groups");
    row("groups, matching", [](PeloraService &s) -> QCoro::Task<> { co_await s.groups("cook"); }, get,
        "/api/v1/pelora/groups", "q=cook");
    row("group", [](PeloraService &s) -> QCoro::Task<> { co_await s.group(5); }, get, "/api/v1/pelora/g/5");
    row("group, before 1234", [](PeloraService &s) -> QCoro::Task<> { co_await s.group(5, 1234); }, get,
        "/api/v1/pelora/g/5", "before=1234");
    row("stickers", [](PeloraService &s) -> QCoro::Task<> { co_await s.stickers(); }, get,
        "/api/v1/pelora/stickers");
    // Stories live under the glimvo prefix, not under pelora, yet the user name is encoded as one
    // segment in the same way.
    row("stories", [](PeloraService &s) -> QCoro::Task<> { co_await s.stories("anna b"); }, get,
        "/api/v1/glimvo/stories/anna%20b");

    // A comment that answers no other comment leaves parent_id out; it is not sent as null or 0.
    row("comment", [](PeloraService &s) -> QCoro::Task<> { co_await s.comment(3, "hi"); }, post,
        "/api/v1/pelora/p/3/comment", none, R"({"text":"hi"})");
    // Bodies are compared byte for byte, so key order counts. Here text stands before parent_id,
    // which is not alphabetical: the body has to keep the order in which the service adds its
    // keys. The parent goes out as a number, not as text.
    row("comment, reply", [](PeloraService &s) -> QCoro::Task<> { co_await s.comment(3, "hi", 42); }, post,
        "/api/v1/pelora/p/3/comment", none, R"({"text":"hi","parent_id":42})");
    row("react", [](PeloraService &s) -> QCoro::Task<> { co_await s.react(3, "love"); }, post,
        "/api/v1/pelora/p/3/react", none, R"({"kind":"love"})");
    row("vote", [](PeloraService &s) -> QCoro::Task<> { co_await s.vote(3, 9); }, post, "/api/v1/pelora/p/3/vote",
        none, R"({"option":9})");
    row("pin", [](PeloraService &s) -> QCoro::Task<> { co_await s.pin(3); }, post, "/api/v1/pelora/p/3/pin");
    row("save", [](PeloraService &s) -> QCoro::Task<> { co_await s.save(3); }, post, "/api/v1/pelora/p/3/save");
    row("untag", [](PeloraService &s) -> QCoro::Task<> { co_await s.untag(3); }, post, "/api/v1/pelora/p/3/untag");
    row("deletePost", [](PeloraService &s) -> QCoro::Task<> { co_await s.deletePost(3); }, post,
        "/api/v1/pelora/p/3/delete");
    // The decision travels as the text "1" or "0", not as a JSON boolean. The flags of setClose,
    // addLife and the group forms are written the same way.
    row("review, let in", [](PeloraService &s) -> QCoro::Task<> { co_await s.review(3, true); }, post,
        "/api/v1/pelora/p/3/review", none, R"({"ok":"1"})");
    row("review, turn down", [](PeloraService &s) -> QCoro::Task<> { co_await s.review(3, false); }, post,
        "/api/v1/pelora/p/3/review", none, R"({"ok":"0"})");
    row("deleteComment", [](PeloraService &s) -> QCoro::Task<> { co_await s.deleteComment(8); }, post,
        "/api/v1/pelora/c/8/delete");
    row("reactComment", [](PeloraService &s) -> QCoro::Task<> { co_await s.reactComment(8, "haha"); }, post,
        "/api/v1/pelora/c/8/react", none, R"({"kind":"haha"})");
    // With keep, files and extras left unset, the edit goes out as plain JSON. The editPost rows
    // of sendsForm_data show which of these members switch it to a multipart form.
    row("editPost, media untouched",
        [](PeloraService &s) -> QCoro::Task<> {
          // The edit is a local of the coroutine and so lives in its frame until the awaited
          // operation has finished, whether the service takes it by value or by reference. The
          // other rows that build a record first rely on the same thing.
          const PostEdit edit{.text = "new", .visibility = "friends", .bg = "sun", .feeling = "happy"};
          co_await s.editPost(3, edit);
        },
        post, "/api/v1/pelora/p/3/edit", none,
        R"({"text":"new","visibility":"friends","bg":"sun","feeling":"happy"})");
    // An empty visibility is left out of the body, while an empty bg and feeling are still sent as
    // empty texts. The three must not be treated alike.
    row("editPost, group post",
        [](PeloraService &s) -> QCoro::Task<> {
          const PostEdit edit{.text = "new"};
          co_await s.editPost(3, edit);
        }, post,
        "/api/v1/pelora/p/3/edit", none, R"({"text":"new","bg":"","feeling":""})");
    row("block", [](PeloraService &s) -> QCoro::Task<> { co_await s.block("jo doe"); }, post,
        "/api/v1/pelora/u/jo%20doe/block");
    row("follow", [](PeloraService &s) -> QCoro::Task<> { co_await s.follow("jo", "snooze"); }, post,
        "/api/v1/pelora/u/jo/follow", none, R"({"action":"snooze"})");
    row("setClose, on", [](PeloraService &s) -> QCoro::Task<> { co_await s.setClose("jo", true); }, post,
        "/api/v1/pelora/u/jo/close", none, R"({"on":"1"})");
    row("setClose, off", [](PeloraService &s) -> QCoro::Task<> { co_await s.setClose("jo", false); }, post,
        "/api/v1/pelora/u/jo/close", none, R"({"on":"0"})");
    // The slash in the name is encoded, so "friend" remains the segment right after the name.
    row("friendAction", [](PeloraService &s) -> QCoro::Task<> { co_await s.friendAction("jo/x", "accept"); }, post,
        "/api/v1/pelora/u/jo%2Fx/friend", none, R"({"action":"accept"})");
    // The record is filled by position, so a change to the member order of NewLifeEvent would
    // quietly shift these texts into other fields; the expected body would then show it.
    row("addLife",
        [](PeloraService &s) -> QCoro::Task<> {
          const NewLifeEvent event{"job", "Started at Mill", "2024-03-09", "Pune", true, "public"};
          co_await s.addLife(event);
        },
        post, "/api/v1/pelora/life", none,
        R"({"kind":"job","title":"Started at Mill","day":"2024-03-09","place":"Pune","share":"1","visibility":"public"})");
    // An empty day and place are still sent as empty texts, and a false share as "0", so the body
    // has the same six keys whatever the record holds.
    row("addLife, not shared, no date",
        [](PeloraService &s) -> QCoro::Task<> {
          const NewLifeEvent event{"move", "Moved", "", "", false, "me"};
          co_await s.addLife(event);
        }, post,
        "/api/v1/pelora/life", none,
        R"({"kind":"move","title":"Moved","day":"","place":"","share":"0","visibility":"me"})");
    row("deleteLife", [](PeloraService &s) -> QCoro::Task<> { co_await s.deleteLife(4); }, post,
        "/api/v1/pelora/life/4/delete");
    // In this JSON body privacy comes before rules. The multipart form of editGroup has them the
    // other way round, so the two expected orders cannot be copied from one another.
    row("createGroup",
        [](PeloraService &s) -> QCoro::Task<> {
          const GroupForm form{"Cooks", "We cook", "private", "Be kind", true};
          co_await s.createGroup(form);
        },
        post, "/api/v1/pelora/groups", none,
        R"({"name":"Cooks","about":"We cook","privacy":"private","rules":"Be kind","approve_posts":"1"})");
    row("createGroup, open posting",
        [](PeloraService &s) -> QCoro::Task<> {
          const GroupForm form{"Cooks", "", "public", "", false};
          co_await s.createGroup(form);
        }, post,
        "/api/v1/pelora/groups", none,
        R"({"name":"Cooks","about":"","privacy":"public","rules":"","approve_posts":"0"})");
    row("join", [](PeloraService &s) -> QCoro::Task<> { co_await s.join(5); }, post, "/api/v1/pelora/g/5/join");
    row("leave", [](PeloraService &s) -> QCoro::Task<> { co_await s.leave(5); }, post, "/api/v1/pelora/g/5/leave");
    row("deleteGroup", [](PeloraService &s) -> QCoro::Task<> { co_await s.deleteGroup(5); }, post,
        "/api/v1/pelora/g/5/delete");
    // The action is the last path segment here and not a body field as in follow and friendAction,
    // so the body is the empty object.
    row("member", [](PeloraService &s) -> QCoro::Task<> { co_await s.member(5, "jo doe", "make_admin"); }, post,
        "/api/v1/pelora/g/5/member/jo%20doe/make_admin");
    // The name sits in the middle of the path, where an unencoded "../x" would change which member
    // route is meant. The encoded slash keeps it in its own segment.
    row("member, climbing name", [](PeloraService &s) -> QCoro::Task<> { co_await s.member(5, "../x", "remove"); },
        post, "/api/v1/pelora/g/5/member/..%2Fx/remove");
    // Although this is a POST, the source goes into the query, with its blank as %20, and the body
    // remains the empty object.
    row("storySeen", [](PeloraService &s) -> QCoro::Task<> { co_await s.storySeen(11, "friends feed"); }, post,
        "/api/v1/glimvo/story/11/seen", "src=friends%20feed");
  }
  // Runs one call against a server that answers its route, then compares the recorded request
  // piece by piece. The records read from the reply are thrown away here; later tests check them.
  void sendsJsonOrNothing()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, body);
    // The route has to be registered before the call runs, because run does not return until the
    // reply has been read.
    server_->replyJson(method, path, anyReply);
    run(call, *service_);
    // Exactly one request may arrive, so a repeated or additional request fails the row, and
    // last() below is sure to be the one that the call sent.
    QCOMPARE(server_->requests().size(), 1);
    const RecordedRequest sent = server_->last();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.query, query);
    QCOMPARE(sent.body, body);
    // The content type is checked for changes alone, because the GET rows carry no body. Only its
    // start is compared, which leaves room for parameters such as a charset.
    if (method == "POST")
      QVERIFY(sent.header("Content-Type").startsWith("application/json"));
  }

  void sendsForm_data()
  {
    QTest::addColumn<Call>("call");
    // Qt Test compares the type of each streamed value with its column, and a bare string literal
    // would count as a QString. The rows therefore spell out QByteArray, Call and Parts.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Parts>("parts");

    // The four basic fields are sent even when they are empty. The group, the shared post, the
    // card, the tags, the poll and the files leave no trace in the form when they are unset.
    QTest::newRow("createPost, plain")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const NewPost post{.text = "Hello"};
             co_await s.createPost(post);
           })
        << QByteArray("/api/v1/pelora/posts")
        << Parts{{"text", "", "Hello"}, {"bg", "", ""}, {"visibility", "", ""}, {"feeling", "", ""}};

    // Fixes the complete part order: the text fields first, with stickers and made at their end,
    // then the post's own files, the voice note and the sticker files. Lists become one part each:
    // tags and stickers are joined with commas, but the poll options with line breaks, so an
    // option may contain a comma.
    QTest::newRow("createPost, everything")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             PostExtras extras;
             extras.voice = {bytesFile("v.m4a", "VOICE")};
             extras.stickerFiles = {bytesFile("s.png", "STK")};
             extras.stickers = QStringList{"/st/1.png", "/st/2.png"};
             extras.made = QStringList{"/fl/9.png"};
             // Designated initialisers have to follow the declaration order of NewPost. That is
             // not the order on the wire: extras stands before files here, yet the voice note is
             // sent after the files.
             const NewPost post{.text = "Hi",
                                    .bg = "sun",
                                    .visibility = "group",
                                    .feeling = "happy",
                                    .groupId = 12,
                                    .shareId = 34,
                                    .card = LinkCard{"link", "https://x.in/a", "A page", "/t.png"},
                                    .aiMade = true,
                                    .tags = {"ravi", "meena"},
                                    .poll = {"Tea", "Coffee", "Both"},
                                    .extras = extras,
                                    .files = {bytesFile("a.jpg", "JPG1"), bytesFile("b.mp4", "MP4")}};
             co_await s.createPost(post);
           })
        << QByteArray("/api/v1/pelora/posts")
        << Parts{{"text", "", "Hi"},
                 {"bg", "", "sun"},
                 {"visibility", "", "group"},
                 {"feeling", "", "happy"},
                 {"group_id", "", "12"},
                 {"share_id", "", "34"},
                 {"card_kind", "", "link"},
                 {"card_url", "", "https://x.in/a"},
                 {"card_title", "", "A page"},
                 {"card_thumb", "", "/t.png"},
                 {"ai_made", "", "1"},
                 {"tags", "", "ravi,meena"},
                 {"poll", "", "Tea\nCoffee\nBoth"},
                 {"stickers", "", "/st/1.png,/st/2.png"},
                 {"made", "", "/fl/9.png"},
                 {"files", "a.jpg", "JPG1"},
                 {"files", "b.mp4", "MP4"},
                 {"voice", "v.m4a", "VOICE"},
                 {"sticker_files", "s.png", "STK"}};

    // An empty keep list is not the same as an unset one. It is set, so the edit becomes a form
    // with media_form "1" and an empty keep part, which says that no existing medium is kept.
    // Unset, neither part would be sent.
    QTest::newRow("editPost, every medium removed")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const PostEdit edit{.text = "t", .visibility = "public", .keep = QStringList{}};
             co_await s.editPost(3, edit);
           })
        << QByteArray("/api/v1/pelora/p/3/edit")
        << Parts{{"text", "", "t"}, {"visibility", "", "public"}, {"bg", "", ""}, {"feeling", "", ""},
                 {"media_form", "", "1"}, {"keep", "", ""}};

    // The kept media are joined with line breaks, whereas stickers are joined with commas. The
    // visibility was not given, so it is missing from the form just as it is from the JSON body.
    QTest::newRow("editPost, kept and new media")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             PostExtras extras;
             extras.stickers = QStringList{"/st/1.png"};
             const PostEdit edit{.text = "t",
                                 .keep = QStringList{"/m/1.jpg", "/m/2.jpg"},
                                 .files = {bytesFile("n.jpg", "NEW")},
                                 .extras = extras};
             co_await s.editPost(3, edit);
           })
        << QByteArray("/api/v1/pelora/p/3/edit")
        << Parts{{"text", "", "t"}, {"bg", "", ""}, {"feeling", "", ""}, {"media_form", "", "1"},
                 {"keep", "", "/m/1.jpg\n/m/2.jpg"}, {"stickers", "", "/st/1.png"}, {"files", "n.jpg", "NEW"}};

    // The voice file alone is enough to make the edit a form, but keep was not set, so media_form
    // and keep must stay out. Sending them here would state a choice about the existing media that
    // the caller did not make.
    QTest::newRow("editPost, only a voice note added")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             PostExtras extras;
             extras.voice = {bytesFile("v.m4a", "V")};
             const PostEdit edit{.text = "t", .extras = extras};
             co_await s.editPost(3, edit);
           })
        << QByteArray("/api/v1/pelora/p/3/edit")
        << Parts{{"text", "", "t"}, {"bg", "", ""}, {"feeling", "", ""}, {"voice", "v.m4a", "V"}};

    // The fields go out in the order they were given: display precedes birthday, although it sorts
    // after it. An empty value is still sent, so a field can be emptied, and the pictures follow
    // the texts.
    QTest::newRow("saveMe, both pictures")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const TextMap fields{{"display", "Ravi"}, {"birthday", ""}};
             const UploadFile avatar = bytesFile("me.jpg", "ME"), cover = bytesFile("cover.jpg", "CV");
             co_await s.saveMe(fields, avatar, cover);
           })
        << QByteArray("/api/v1/pelora/me")
        << Parts{{"display", "", "Ravi"}, {"birthday", "", ""}, {"avatar", "me.jpg", "ME"},
                 {"cover", "cover.jpg", "CV"}};

    // An unset avatar produces no part at all, which differs from a part with empty data.
    QTest::newRow("saveMe, cover only")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const TextMap fields{{"bio", "x"}};
             const UploadFile cover = bytesFile("c.jpg", "C");
             co_await s.saveMe(fields, std::nullopt, cover);
           })
        << QByteArray("/api/v1/pelora/me") << Parts{{"bio", "", "x"}, {"cover", "c.jpg", "C"}};

    // Here rules comes before privacy, unlike in the JSON body of createGroup, and the cover is
    // the last part.
    QTest::newRow("editGroup, with cover")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const GroupForm form{"Cooks", "We cook", "public", "Be kind", false};
             const UploadFile cover = bytesFile("g.jpg", "G");
             co_await s.editGroup(5, form, cover);
           })
        << QByteArray("/api/v1/pelora/g/5/edit")
        << Parts{{"name", "", "Cooks"}, {"about", "", "We cook"}, {"rules", "", "Be kind"},
                 {"privacy", "", "public"}, {"approve_posts", "", "0"}, {"cover", "g.jpg", "G"}};

    // Without a cover the request is still a multipart form, not JSON, and the empty about and
    // rules are sent as empty parts.
    QTest::newRow("editGroup, no cover")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const GroupForm form{"Cooks", "", "private", "", true};
             co_await s.editGroup(5, form);
           })
        << QByteArray("/api/v1/pelora/g/5/edit")
        << Parts{{"name", "", "Cooks"}, {"about", "", ""}, {"rules", "", ""}, {"privacy", "", "private"},
                 {"approve_posts", "", "1"}};

    // The members of the flier are given by position, in the same order in which the parts are
    // expected.
    QTest::newRow("makeFlier")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const FlierForm flier{"square", "Sale", "Today", "Shop 4", "neon", "50%", "stars", bytesFile("p.jpg", "PH")};
             co_await s.makeFlier(flier);
           })
        << QByteArray("/api/v1/pelora/flier")
        << Parts{{"shape", "", "square"}, {"headline", "", "Sale"}, {"sub", "", "Today"}, {"footer", "", "Shop 4"},
                 {"theme", "", "neon"},   {"badge", "", "50%"},     {"decor", "", "stars"}, {"photo", "p.jpg", "PH"}};

    // The call gives no caption, yet an empty caption part is expected ahead of the file, whose
    // part is called media_file and not files.
    QTest::newRow("addStory")
        << Call([](PeloraService &s) -> QCoro::Task<> {
             const UploadFile story = bytesFile("s.jpg", "S");
             co_await s.addStory(story);
           })
        << QByteArray("/api/v1/glimvo/story/new") << Parts{{"caption", "", ""}, {"media_file", "s.jpg", "S"}};
  }
  // Like sendsJsonOrNothing, but the body is taken apart into its parts, since the boundary text
  // of a multipart body makes a comparison of the raw bytes useless.
  void sendsForm()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, path);
    QFETCH(Parts, parts);
    server_->replyJson("POST", path, anyReply);
    run(call, *service_);
    QCOMPARE(server_->requests().size(), 1);
    const RecordedRequest sent = server_->last();
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.query, QByteArray());
    // The boundary follows the type in this header, so only the beginning can be compared.
    QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
    const QList<MultipartPart> got = sent.parts();
    QByteArrayList gotNames, wantNames;
    for (const MultipartPart &p : got)
      gotNames << p.name;
    for (const Part &p : parts)
      wantNames << p.name;
    // The names are compared as whole lists first. A difference shows the complete order in the
    // failure message, and since a failed QCOMPARE leaves the function, the loop below can index
    // both lists up to the same length.
    QCOMPARE(gotNames, wantNames);
    for (qsizetype i = 0; i < parts.size(); ++i) {
      QCOMPARE(got[i].fileName, parts[i].fileName);
      QCOMPARE(got[i].data, parts[i].data);
    }
  }

  void refusesNamesThatLeaveTheirSegment_data()
  {
    QTest::addColumn<Call>("call");
    // Encoding cannot help with these names. Dots are not escaped, so ".." would remain a step up
    // to the parent, "." would vanish when the address is resolved, and an empty name would leave
    // no segment at all. Such names have to be refused.
    QTest::newRow("profile ..") << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.profile(".."); });
    QTest::newRow("profile .") << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.profile("."); });
    QTest::newRow("profile, empty") << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.profile(""); });
    QTest::newRow("block ..") << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.block(".."); });
    // With an action after the name, the ".." would take away the member segment:
    // ".../g/5/member/../remove" resolves to ".../g/5/remove".
    QTest::newRow("member ..")
        << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.member(5, "..", "remove"); });
    QTest::newRow("stories, empty") << Call([](PeloraService &s) -> QCoro::Task<> { co_await s.stories(""); });
  }
  void refusesNamesThatLeaveTheirSegment()
  {
    QFETCH(Call, call);
    // The refusal happens inside the coroutine world, and wait passes the exception on with its
    // type, so the exact class can be demanded here.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, run(call, *service_));
    // The server lives in this process and needs the event loop to notice a request. Without this
    // pause the list could be empty merely because a request that was sent had not been taken in
    // yet.
    QTest::qWait(50);
    QVERIFY(server_->requests().isEmpty());
  }

  // ---- failures ----------------------------------------------------------

  void failures_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Json>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<Failure>("failure");
    // These calls are shared by the rows below; a row varies the reply and the status while the
    // call stays the same.
    const Call thread = [](PeloraService &s) -> QCoro::Task<> { co_await s.post(7); };
    const Call group = [](PeloraService &s) -> QCoro::Task<> { co_await s.group(5); };
    const Call feed = [](PeloraService &s) -> QCoro::Task<> { co_await s.feed(); };
    const Call profile = [](PeloraService &s) -> QCoro::Task<> { co_await s.profile("jo"); };
    const Call join = [](PeloraService &s) -> QCoro::Task<> { co_await s.join(5); };
    const Call follow = [](PeloraService &s) -> QCoro::Task<> { co_await s.follow("jo", "follow"); };
    const Call created = [](PeloraService &s) -> QCoro::Task<> {
      const NewPost post{.text = "x"};
      co_await s.createPost(post);
    };
    const Call newGroup = [](PeloraService &s) -> QCoro::Task<> {
      const GroupForm form{"G", "", "", "", false};
      co_await s.createGroup(form);
    };
    const Call me = [](PeloraService &s) -> QCoro::Task<> { co_await s.saveMe({}); };
    const QByteArray threadPath = "/api/v1/pelora/p/7", groupPath = "/api/v1/pelora/g/5",
                     feedPath = "/api/v1/pelora/feed", profilePath = "/api/v1/pelora/u/jo",
                     joinPath = "/api/v1/pelora/g/5/join", followPath = "/api/v1/pelora/u/jo/follow";

    // A thread cannot do without its post: if it is missing, null or a list, the read fails
    // instead of yielding an empty record.
    QTest::newRow("thread without post") << thread << threadPath << parse(R"({"comments":[]})") << 200 << Failure::Read;
    QTest::newRow("thread, post null") << thread << threadPath << parse(R"({"post":null})") << 200 << Failure::Read;
    QTest::newRow("thread, post a list") << thread << threadPath << parse(R"({"post":[]})") << 200 << Failure::Read;
    QTest::newRow("thread reply not an object") << thread << threadPath << parse("[1]") << 200 << Failure::Read;
    // An entry of a list that is not an object is skipped, as the thread test shows, but an object
    // with a nested record of the wrong type fails the whole read.
    QTest::newRow("thread, comment with a text owner")
        << thread << threadPath << parse(R"({"post":{},"comments":[{"owner":"x"}]})") << 200 << Failure::Read;
    // The counterpart to the rows above: an empty object is enough for the post, so its own fields
    // may all be missing.
    QTest::newRow("thread, fine") << thread << threadPath << parse(R"({"post":{}})") << 200 << Failure::None;
    QTest::newRow("group without group") << group << groupPath << parse(R"({"can_see":true})") << 200 << Failure::Read;
    QTest::newRow("group, group a text") << group << groupPath << parse(R"({"group":"x"})") << 200 << Failure::Read;
    QTest::newRow("group, post with a list owner")
        << group << groupPath << parse(R"({"group":{},"posts":[{"owner":[]}]})") << 200 << Failure::Read;
    // The ads list is strict: anything other than a list fails, while null, two rows further down,
    // counts as no ads.
    QTest::newRow("feed, ads an object") << feed << feedPath << parse(R"({"ads":{}})") << 200 << Failure::Read;
    QTest::newRow("feed, ads a text") << feed << feedPath << parse(R"({"ads":"none"})") << 200 << Failure::Read;
    QTest::newRow("feed, ad media an object")
        << feed << feedPath << parse(R"({"ads":[{"media":{}}]})") << 200 << Failure::Read;
    QTest::newRow("feed, ads null") << feed << feedPath << parse(R"({"ads":null})") << 200 << Failure::None;
    QTest::newRow("feed, post with a text group")
        << feed << feedPath << parse(R"({"items":[{"group":"x"}]})") << 200 << Failure::Read;
    // In a profile, person, about, follow and edit may each be null or absent, but a value of
    // another type is a failure and is not replaced by defaults.
    QTest::newRow("profile, person a text") << profile << profilePath << parse(R"({"person":"jo"})") << 200
                                            << Failure::Read;
    QTest::newRow("profile, about a list") << profile << profilePath << parse(R"({"about":[]})") << 200
                                           << Failure::Read;
    QTest::newRow("profile, follow a number") << profile << profilePath << parse(R"({"follow":1})") << 200
                                              << Failure::Read;
    QTest::newRow("profile, edit a text") << profile << profilePath << parse(R"({"edit":"x"})") << 200
                                          << Failure::Read;
    QTest::newRow("profile, nulls") << profile << profilePath
                                    << parse(R"({"person":null,"about":null,"follow":null,"edit":null})") << 200
                                    << Failure::None;
    // The role has to be a text or null. Numbers are not turned into text here, unlike in the
    // photo url of the profileData test.
    QTest::newRow("join, numeric role") << join << joinPath << parse(R"({"role":1})") << 200 << Failure::Read;
    QTest::newRow("join, role an object") << join << joinPath << parse(R"({"role":{}})") << 200 << Failure::Read;
    // Contrast with the profile, where a wrongly typed follow fails: the reply to a follow request
    // is read leniently and gives an empty state, which followAndFriend checks.
    QTest::newRow("follow, follow a text") << follow << followPath << parse(R"({"follow":"x"})") << 200
                                           << Failure::None;
    QTest::newRow("createPost without post")
        << created << QByteArray("/api/v1/pelora/posts") << parse(R"({"ok":true})") << 200 << Failure::Read;
    QTest::newRow("createGroup without group")
        << newGroup << QByteArray("/api/v1/pelora/groups") << parse("{}") << 200 << Failure::Read;
    // A list fails, whereas "me": null reads as an empty person; see changeResults.
    QTest::newRow("saveMe, me a list") << me << QByteArray("/api/v1/pelora/me") << parse(R"({"me":[]})") << 200
                                       << Failure::Read;
    // The reply has no post either, so this row also shows that the error status is dealt with
    // before the body is read as a thread.
    QTest::newRow("server error passes through")
        << thread << threadPath << parse(R"({"error":"Gone"})") << 404 << Failure::Server;
    QTest::newRow("server error on a change")
        << join << joinPath << parse(R"({"error":"No","code":"accept_rules"})") << 403 << Failure::Server;
  }
  void failures()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, path);
    QFETCH(Json, reply);
    QFETCH(int, status);
    QFETCH(Failure, failure);
    // The table does not say which method a call uses, so the same reply is registered for both;
    // the call picks up the one it asks for.
    server_->replyJson("GET", path, reply, status);
    server_->replyJson("POST", path, reply, status);
    QCOMPARE(failureOf([&] { run(call, *service_); }), failure);
  }

  // ---- records read from replies -----------------------------------------

  void feedPage()
  {
    // Mixes well-formed entries with junk, numbers given as text and flags of the wrong type, so
    // one reply shows both what is skipped and what is converted.
    server_->replyJson("GET", "/api/v1/pelora/feed", parse(R"({
      "items": [{"id": 3, "text": "new"}, "junk", {"id": 2}, {"id": "1"}],
      "more": "17",
      "birthdays_today": [{"username": "ravi", "age": 30}, 5],
      "memories": 2,
      "badges": {"notices": 4, "requests": "2"},
      "stories": [{"owner": "anna", "name": "Anna K", "avatar": "/a.png", "unseen": true},
                  {"owner": "bo"},
                  {"owner": "cy", "name": "", "unseen": 1},
                  {"owner": "di", "name": null, "unseen": "true"}],
      "ads": ["text", {"id": 9, "after": "3", "headline": "Buy", "verified": 1, "media": null}]
    })"));
    const FeedPage page = wait(service_->feed());
    // Four items were sent, and the text "junk" is dropped without a failure. The entries after it
    // move up, so posts[2] is the one whose id was the text "1".
    QCOMPARE(page.posts.size(), 3);
    QCOMPARE(page.posts[0]->id, 3);
    QCOMPARE(page.posts[0]->text, u"new"_qs);
    QCOMPARE(page.posts[2]->id, 1);
    // The marker for the next page was sent as the text "17" and is read as a number.
    QCOMPARE(page.more, 17);
    QCOMPARE(page.birthdaysToday.size(), 1);
    QCOMPARE(page.birthdaysToday[0].age, 30);
    QCOMPARE(page.memories, 2);
    QVERIFY(page.badges.has_value());
    QCOMPARE(page.badges->notices, 4);
    QCOMPARE(page.badges->requests, 2);
    QCOMPARE(page.stories.size(), 4);
    QCOMPARE(page.stories[0].name, u"Anna K"_qs);
    QCOMPARE(page.stories[0].avatar, u"/a.png"_qs);
    QVERIFY(page.stories[0].unseen);
    // A missing or null name falls back to the owner. A name that was sent as an empty text is
    // kept empty, as the next story shows.
    QCOMPARE(page.stories[1].name, u"bo"_qs);
    QCOMPARE(page.stories[2].name, QString());
    // Only a JSON true counts as unseen: the number 1 here and the text "true" in the last story
    // both read as false.
    QVERIFY(!page.stories[2].unseen);
    QCOMPARE(page.stories[3].name, u"di"_qs);
    QVERIFY(!page.stories[3].unseen);
    // The text entry is skipped in the same way as the junk item, so the first ad is the object
    // with id 9.
    QCOMPARE(page.ads.size(), 1);
    QCOMPARE(page.ads[0].id, 9);
    QCOMPARE(page.ads[0].after, 3);
    QVERIFY(!page.ads[0].verified);
    // A null media list reads as an empty one, while an object in its place fails the read, as in
    // the failures table.
    QVERIFY(page.ads[0].media.isEmpty());
  }

  void feedMarkerAndBadges_data()
  {
    QTest::addColumn<Json>("reply");
    QTest::addColumn<qint64>("more");
    QTest::addColumn<bool>("hasBadges");
    QTest::addColumn<qint64>("notices");
    QTest::newRow("empty reply") << parse("{}") << qint64(0) << false << qint64(0);
    // A null badges value means that no badges were sent, the same as leaving the key out.
    QTest::newRow("badges null") << parse(R"({"badges":null,"more":5})") << qint64(5) << false << qint64(0);
    // Any other value makes the badges present, even a number or a list; their counts are then 0,
    // because there is no field to read.
    QTest::newRow("badges a number") << parse(R"({"badges":3})") << qint64(0) << true << qint64(0);
    QTest::newRow("badges a list") << parse(R"({"badges":[1]})") << qint64(0) << true << qint64(0);
    // 12.0 is a floating-point number in JSON and is not accepted as a whole number, even though
    // its fraction is zero, so the marker falls back to 0.
    QTest::newRow("more with a fraction") << parse(R"({"more":12.0,"badges":{"notices":1}})") << qint64(0) << true
                                          << qint64(1);
    // Blanks around a number given as text are ignored: " 99 " reads as 99.
    QTest::newRow("more a padded text") << parse(R"({"more":" 99 "})") << qint64(99) << false << qint64(0);
    // A feed reply that is not an object reads as an empty page. A thread is stricter, since it
    // needs its post.
    QTest::newRow("reply a list") << parse("[1,2]") << qint64(0) << false << qint64(0);
  }
  void feedMarkerAndBadges()
  {
    QFETCH(Json, reply);
    QFETCH(qint64, more);
    QFETCH(bool, hasBadges);
    QFETCH(qint64, notices);
    server_->replyJson("GET", "/api/v1/pelora/feed", reply);
    const FeedPage page = wait(service_->feed());
    QCOMPARE(page.more, more);
    QCOMPARE(page.badges.has_value(), hasBadges);
    // Looking into an unset optional is undefined, so the count is compared only in rows that
    // expect badges; the others hold 0 as a filler.
    if (hasBadges)
      QCOMPARE(page.badges->notices, notices);
    QVERIFY(page.posts.isEmpty());
    QVERIFY(page.ads.isEmpty());
  }

  void badges()
  {
    server_->replyJson("GET", "/api/v1/pelora/badges", parse(R"({"notices":"7","requests":1.5})"));
    const Badges b = wait(service_->badges());
    // The text "7" is converted, but 1.5 is not a whole number and gives 0 instead of being cut to
    // 1.
    QCOMPARE(b.notices, 7);
    QCOMPARE(b.requests, 0);
    // New badges start with both counts at zero. The extra parentheses are needed because the
    // preprocessor would take the comma inside the braces as a separator between macro arguments.
    QCOMPARE(Badges{}, (Badges{0, 0}));
  }

  void thread()
  {
    server_->replyJson("GET", "/api/v1/pelora/p/7", parse(R"({
      "post": {"id": 7, "text": "t", "reactions": {"total": 2, "mine": "love"}},
      "comments": [{"id": 1, "text": "a", "parent_id": null}, 3, {"id": 2, "parent_id": 1}]
    })"));
    const Thread t = wait(service_->post(7));
    QVERIFY(t.post);
    QCOMPARE(t.post->id, 7);
    QCOMPARE(t.post->reactions.mine, u"love"_qs);
    // The bare 3 among the comments is skipped, so index 1 holds the comment with id 2.
    QCOMPARE(t.comments.size(), 2);
    // A null parent_id becomes an unset optional rather than 0, which keeps a top-level comment
    // apart from a reply.
    QVERIFY(!t.comments[0]->parentId);
    QCOMPARE(t.comments[1]->parentId, std::optional<qint64>(1));
  }

  void profileData()
  {
    // Fills nearly the whole profile, with single fields in odd types placed between regular ones,
    // so that one conversion going wrong does not hide behind another.
    server_->replyJson("GET", "/api/v1/pelora/u/jo", parse(R"({
      "person": {"username": "jo", "name": "Jo"},
      "posts": [{"id": 1}],
      "more": 40,
      "friend_count": "12",
      "mutual": 3,
      "about": {"bio": "Hi", "work": "Mill", "education": "IIT", "city": "Pune", "hometown": "Goa",
                "relationship": "single", "birthday": "1 May", "cover": "/c.jpg"},
      "friends": [{"username": "ravi"}],
      "photos": [{"url": "/p1.jpg", "post_id": "5", "video": true}, {"url": 7, "video": 1}],
      "life": [{"id": 1, "post_id": 9, "emoji": "🎓", "title": "Graduated", "day": "2020", "place": "Delhi"},
               {"id": "2", "post_id": null, "title": "Moved"}],
      "edit": {"display": "Jo", "birthday": null, "birthday_show": 2},
      "follow": {"state": "snoozed", "until": "5 June"},
      "close": 1,
      "biz": {"name": "Jo Tea Shop", "phone": "98765", "verified": true}
    })"));
    const ProfileData p = wait(service_->profile("jo"));
    QCOMPARE(p.person.name, u"Jo"_qs);
    // The reply has no state, and the reader supplies "none" instead of an empty text.
    QCOMPARE(p.state, u"none"_qs);
    QCOMPARE(p.posts.size(), 1);
    QCOMPARE(p.more, 40);
    QCOMPARE(p.friendCount, 12);
    QCOMPARE(p.mutual, 3);
    QCOMPARE(p.about.bio, u"Hi"_qs);
    QCOMPARE(p.about.work, u"Mill"_qs);
    QCOMPARE(p.about.education, u"IIT"_qs);
    QCOMPARE(p.about.city, u"Pune"_qs);
    QCOMPARE(p.about.hometown, u"Goa"_qs);
    QCOMPARE(p.about.relationship, u"single"_qs);
    QCOMPARE(p.about.birthday, u"1 May"_qs);
    QCOMPARE(p.about.cover, u"/c.jpg"_qs);
    QCOMPARE(p.friends.size(), 1);
    QCOMPARE(p.photos.size(), 2);
    QCOMPARE(p.photos[0].postId, 5);
    QVERIFY(p.photos[0].video);
    // A number where a text is expected is turned into its digits, so the url 7 becomes "7".
    QCOMPARE(p.photos[1].url, u"7"_qs);
    QVERIFY(!p.photos[1].video);
    QCOMPARE(p.life.size(), 2);
    QCOMPARE(p.life[0].postId, std::optional<qint64>(9));
    QCOMPARE(p.life[0].emoji, u"🎓"_qs);
    QCOMPARE(p.life[0].place, u"Delhi"_qs);
    QCOMPARE(p.life[1].id, 2);
    QVERIFY(!p.life[1].postId);
    // The second event was sent without an emoji and gets the star as its default.
    QCOMPARE(p.life[1].emoji, u"⭐"_qs);
    // The values of the edit form are all kept as text: null becomes an empty text and the number
    // 2 becomes "2".
    const QMap<QString, QString> edit{{"display", "Jo"}, {"birthday", ""}, {"birthday_show", "2"}};
    QCOMPARE(p.edit, edit);
    QCOMPARE(p.followState, u"snoozed"_qs);
    QCOMPARE(p.followUntil, u"5 June"_qs);
    // The reply says 1, and only a JSON true switches this flag on.
    QVERIFY(!p.close);
    QVERIFY(p.biz.has_value());
    QCOMPARE(p.biz->name, u"Jo Tea Shop"_qs);
  }

  void profileDefaults_data()
  {
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("followState");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("biz");
    QTest::newRow("empty") << parse("{}") << u"none"_qs << QString() << false << false;
    // Null is treated like a missing state and gives "none"; an empty text in the next row was
    // really sent and is kept as it is.
    QTest::newRow("state null") << parse(R"({"state":null})") << u"none"_qs << QString() << false << false;
    QTest::newRow("state empty") << parse(R"({"state":""})") << QString() << QString() << false << false;
    QTest::newRow("friends, unfollowed, close")
        << parse(R"({"state":"friends","follow":{"state":"off"},"close":true})") << u"friends"_qs << u"off"_qs
        << true << false;
    QTest::newRow("close as text") << parse(R"({"close":"true"})") << u"none"_qs << QString() << false << false;
    // A business without a name is dropped as a whole, even though it has a phone number.
    QTest::newRow("biz without name") << parse(R"({"biz":{"phone":"1"}})") << u"none"_qs << QString() << false
                                      << false;
    // A wrongly typed biz simply counts as none, unlike person, about, follow and edit, which fail
    // the read.
    QTest::newRow("biz a text") << parse(R"({"biz":"shop"})") << u"none"_qs << QString() << false << false;
  }
  void profileDefaults()
  {
    QFETCH(Json, reply);
    QFETCH(QString, state);
    QFETCH(QString, followState);
    QFETCH(bool, close);
    QFETCH(bool, biz);
    server_->replyJson("GET", "/api/v1/pelora/u/jo", reply);
    const ProfileData p = wait(service_->profile("jo"));
    QCOMPARE(p.state, state);
    QCOMPARE(p.followState, followState);
    // No row sends an until value, not even the one with a follow state, so the expected text is
    // the same throughout and needs no column.
    QCOMPARE(p.followUntil, QString());
    QCOMPARE(p.close, close);
    QCOMPARE(p.biz.has_value(), biz);
    QVERIFY(p.edit.isEmpty());
  }

  void friendsData()
  {
    server_->replyJson("GET", "/api/v1/pelora/friends", parse(R"({
      "friends": [{"username": "a"}, {"username": "b"}],
      "requests": [{"username": "c", "when": "2d"}],
      "sent": [{"username": "d"}],
      "suggestions": [{"username": "e", "mutual": 4}],
      "birthdays_today": [{"username": "f", "age": "21"}],
      "birthdays_soon": [{"username": "g", "day": "12 May"}, "x"],
      "muted": [{"username": "h", "state": "snoozed", "until": "Fri"}, {"username": "i", "state": "off"}]
    })"));
    const FriendsData f = wait(service_->friends());
    QCOMPARE(f.friends.size(), 2);
    QCOMPARE(f.requests[0].when, u"2d"_qs);
    QCOMPARE(f.sent[0].username, u"d"_qs);
    QCOMPARE(f.suggestions[0].mutual, 4);
    QCOMPARE(f.birthdaysToday[0].age, 21);
    // The text "x" is dropped from the list, as in the other lists of records.
    QCOMPARE(f.birthdaysSoon.size(), 1);
    QCOMPARE(f.birthdaysSoon[0].day, u"12 May"_qs);
    QCOMPARE(f.muted.size(), 2);
    QCOMPARE(f.muted[0].until, u"Fri"_qs);
    QCOMPARE(f.muted[1].state, u"off"_qs);
  }

  void groupData()
  {
    server_->replyJson("GET", "/api/v1/pelora/g/5", parse(R"({
      "group": {"id": 5, "name": "Cooks", "role": "admin"},
      "can_see": 1,
      "posts": [{"id": 1}, {"id": 2}],
      "more": 8,
      "members": [{"username": "a", "role": "admin"}],
      "pending": [{"username": "b"}],
      "waiting": [{"id": 3, "status": "pending"}]
    })"));
    const GroupData g = wait(service_->group(5));
    QCOMPARE(g.group.id, 5);
    QVERIFY(g.group.isAdmin());
    // Access is off for the number 1; the second reply below sends a JSON true and switches it on.
    QVERIFY(!g.canSee);
    QCOMPARE(g.posts.size(), 2);
    QCOMPARE(g.more, 8);
    QCOMPARE(g.members[0].role, u"admin"_qs);
    QCOMPARE(g.pending[0].username, u"b"_qs);
    QVERIFY(g.waiting[0]->waiting());

    // Registering the same route once more replaces the earlier reply, so the next call reads this
    // one.
    server_->replyJson("GET", "/api/v1/pelora/g/5", parse(R"({"group":{},"can_see":true})"));
    QVERIFY(wait(service_->group(5)).canSee);
  }

  void stories_data()
  {
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("src");
    // A missing or null source becomes "root", while an empty text that was sent stays empty, the
    // same rule as for the profile state.
    QTest::newRow("no src") << parse(R"({"items":[]})") << u"root"_qs;
    QTest::newRow("src null") << parse(R"({"src":null})") << u"root"_qs;
    QTest::newRow("src given") << parse(R"({"src":"friends"})") << u"friends"_qs;
    QTest::newRow("src empty") << parse(R"({"src":""})") << QString();
  }
  void stories()
  {
    QFETCH(Json, reply);
    QFETCH(QString, src);
    server_->replyJson("GET", "/api/v1/glimvo/stories/anna", reply);
    QCOMPARE(wait(service_->stories("anna")).src, src);
  }

  void storyItems()
  {
    server_->replyJson("GET", "/api/v1/glimvo/stories/anna", parse(R"({"items":[
      {"id": 1, "media": "/s1.jpg", "caption": "Hi", "seen": true},
      {"id": "2", "media": "/s2.mp4", "kind": "video", "seen": 1},
      {"id": 3, "kind": null}, 4]})"));
    const Stories s = wait(service_->stories("anna"));
    // Three of the four entries are objects; the trailing 4 is skipped.
    QCOMPARE(s.items.size(), 3);
    // The kind defaults to "image" when it is missing or null, so video() holds only for the entry
    // that says so.
    QCOMPARE(s.items[0].kind, u"image"_qs);
    QVERIFY(!s.items[0].video());
    QVERIFY(s.items[0].seen);
    QCOMPARE(s.items[0].caption, u"Hi"_qs);
    QCOMPARE(s.items[1].id, 2);
    QVERIFY(s.items[1].video());
    QVERIFY(!s.items[1].seen);
    QCOMPARE(s.items[2].kind, u"image"_qs);
  }

  void listReads()
  {
    server_->replyJson("GET", "/api/v1/pelora/notifications",
                       parse(R"({"items":[{"kind":"like","text":"liked"},"x",{"kind":"g_held"}]})"));
    server_->replyJson("GET", "/api/v1/pelora/p/7/reactions",
                       parse(R"({"items":[{"username":"a","kind":"love"},{"username":"b","kind":"like"}]})"));
    server_->replyJson("GET", "/api/v1/pelora/saved", parse(R"({"items":[{"id":4},{"id":5}],"more":"3"})"));
    server_->replyJson("GET", "/api/v1/pelora/memories", parse(R"({"items":[{"id":6,"years_ago":2}]})"));
    // The route is registered by its path alone, although search sends q in the query; the server
    // finds the reply without regard to the query.
    server_->replyJson("GET", "/api/v1/pelora/search",
                       parse(R"({"people":[{"username":"a"}],"groups":[{"id":1},{"id":2}]})"));
    server_->replyJson("GET", "/api/v1/pelora/groups", parse(R"({"mine":[{"id":1}],"others":[{"id":2},{"id":3}]})"));
    server_->replyJson("GET", "/api/v1/pelora/stickers",
                       parse(R"({"items":[{"url":"/st/1.png","title":"Cat"},{"url":"/st/2.png","title":null}]})"));

    const QList<Notice> notices = wait(service_->notifications());
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[1].kind, u"g_held"_qs);
    const QList<Person> reactors = wait(service_->reactions(7));
    QCOMPARE(reactors.size(), 2);
    QCOMPARE(reactors[0].kind, u"love"_qs);
    const PostsPage saved = wait(service_->saved(0));
    QCOMPARE(saved.posts.size(), 2);
    // The order of the reply is kept, so the second saved post is the one with id 5.
    QCOMPARE(saved.posts[1]->id, 5);
    QCOMPARE(saved.more, 3);
    const QList<PostRef> memories = wait(service_->memories());
    QCOMPARE(memories.size(), 1);
    QCOMPARE(memories[0]->id, 6);
    const SearchResults found = wait(service_->search("a"));
    QCOMPARE(found.people.size(), 1);
    QCOMPARE(found.groups.size(), 2);
    const GroupLists lists = wait(service_->groups());
    QCOMPARE(lists.mine.size(), 1);
    QCOMPARE(lists.others.size(), 2);
    QCOMPARE(lists.others[1].id, 3);
    const QList<Sticker> stickers = wait(service_->stickers());
    QCOMPARE(stickers.size(), 2);
    QCOMPARE(stickers[0].title, u"Cat"_qs);
    QCOMPARE(stickers[1].url, u"/st/2.png"_qs);
    QCOMPARE(stickers[1].title, QString());
  }

  void listReadsOfAnEmptyReply()
  {
    // A body that is not JSON reads like an empty reply for these lists and does not raise a
    // failure. None of the three has a record it cannot do without.
    for (const char *path : {"/api/v1/pelora/saved", "/api/v1/pelora/search", "/api/v1/pelora/friends"})
      server_->reply("GET", path, CannedReply::raw("not json"));
    QVERIFY(wait(service_->saved(0)).posts.isEmpty());
    QVERIFY(wait(service_->search("x")).people.isEmpty());
    QVERIFY(wait(service_->friends()).friends.isEmpty());
  }

  void toggledFlags_data()
  {
    // The same value is tried for four operations that return a flag, and all of them must accept
    // nothing but a JSON true.
    QTest::addColumn<Json>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("true") << Json(true) << true;
    QTest::newRow("1") << Json(1) << false;
    QTest::newRow("text true") << Json("true") << false;
    QTest::newRow("false") << Json(false) << false;
    QTest::newRow("null") << Json() << false;
  }
  void toggledFlags()
  {
    QFETCH(Json, value);
    QFETCH(bool, on);
    // The nested braces build a JSON object with one key, as in {"pinned": true}, because the
    // inner pair begins with a text.
    server_->replyJson("POST", "/api/v1/pelora/p/3/pin", {{"pinned", value}});
    server_->replyJson("POST", "/api/v1/pelora/p/3/save", {{"saved", value}});
    server_->replyJson("POST", "/api/v1/pelora/u/jo/block", {{"blocked", value}});
    server_->replyJson("POST", "/api/v1/pelora/u/jo/close", {{"close", value}});
    QCOMPARE(wait(service_->pin(3)), on);
    QCOMPARE(wait(service_->save(3)), on);
    QCOMPARE(wait(service_->block("jo")), on);
    // The result is what the server answered, not what was asked for: the call asks for true, yet
    // four of the five rows expect false.
    QCOMPARE(wait(service_->setClose("jo", true)), on);
  }

  void reactionsAndPoll()
  {
    server_->replyJson("POST", "/api/v1/pelora/p/3/react",
                       parse(R"({"reactions":{"total":"5","top":["love",null,3],"mine":"love"}})"));
    const Reactions r = wait(service_->react(3, "love"));
    QCOMPARE(r.total, 5);
    // A list of texts converts its entries and does not skip them: null becomes an empty text and
    // 3 becomes "3", so the positions are kept. Lists of records drop such entries.
    QCOMPARE(r.top, (QStringList{"love", "", "3"}));
    QCOMPARE(r.mine, u"love"_qs);

    server_->replyJson("POST", "/api/v1/pelora/c/8/react", parse(R"({"reactions":null})"));
    // Null reactions read as an empty record with a total of 0.
    QCOMPARE(wait(service_->reactComment(8, "like")).total, 0);

    server_->replyJson("POST", "/api/v1/pelora/p/3/vote",
                       parse(R"({"poll":{"options":[{"id":1,"pct":60,"text":"Tea"}],"total":5,"mine":1}})"));
    const std::optional<Poll> poll = wait(service_->vote(3, 1));
    QVERIFY(poll.has_value());
    QCOMPARE(poll->mine, 1);
    QCOMPARE(poll->options[0].pct, 60);

    // The new reply takes the place of the poll on the same route. Without a poll the result is an
    // unset optional, so a caller can tell this from a poll without options.
    server_->replyJson("POST", "/api/v1/pelora/p/3/vote", parse(R"({"ok":1})"));
    QVERIFY(!wait(service_->vote(3, 1)).has_value());
  }

  void followAndFriend()
  {
    server_->replyJson("POST", "/api/v1/pelora/u/jo/follow", parse(R"({"follow":{"state":"snoozed","until":"Mon"}})"));
    FollowState f = wait(service_->follow("jo", "snooze"));
    QCOMPARE(f.state, u"snoozed"_qs);
    QCOMPARE(f.until, u"Mon"_qs);

    // None of these shapes is an object with a state, and each has to give an empty state without
    // a failure. The list is the tricky one: its inner object must not be picked up.
    for (const char *odd : {R"({"ok":1})", R"({"follow":"snoozed"})", R"({"follow":[{"state":"x"}]})",
                            R"({"follow":7})", R"({"follow":null})"}) {
      server_->replyJson("POST", "/api/v1/pelora/u/jo/follow", parse(odd));
      f = wait(service_->follow("jo", "follow"));
      // The loop has no data rows to name the case, so the reply itself is printed when the check
      // fails.
      QVERIFY2(f.state.isEmpty() && f.until.isEmpty(), odd);
    }

    server_->replyJson("POST", "/api/v1/pelora/u/jo/friend", parse(R"({"state":"sent"})"));
    QCOMPARE(wait(service_->friendAction("jo", "add")), u"sent"_qs);
  }

  void joinRole_data()
  {
    QTest::addColumn<Json>("reply");
    // An unset role covers both null and a missing key, while a role of another type is a read
    // failure in the failures table.
    QTest::addColumn<std::optional<QString>>("role");
    QTest::newRow("member") << parse(R"({"role":"member"})") << std::optional<QString>(u"member"_qs);
    QTest::newRow("pending") << parse(R"({"role":"pending"})") << std::optional<QString>(u"pending"_qs);
    QTest::newRow("null") << parse(R"({"role":null})") << std::optional<QString>();
    QTest::newRow("absent") << parse("{}") << std::optional<QString>();
  }
  void joinRole()
  {
    QFETCH(Json, reply);
    QFETCH(std::optional<QString>, role);
    server_->replyJson("POST", "/api/v1/pelora/g/5/join", reply);
    QCOMPARE(wait(service_->join(5)), role);
  }

  void changeResults()
  {
    server_->replyJson("POST", "/api/v1/pelora/posts", parse(R"({"post":{"id":44,"status":"held"}})"));
    // The post is a temporary that lives to the end of this full expression, and wait returns
    // within it, so the coroutine cannot outlast its argument.
    const PostRef created = wait(service_->createPost({.text = "x"}));
    QCOMPARE(created->id, 44);
    QVERIFY(created->held());

    server_->replyJson("POST", "/api/v1/pelora/p/44/edit", parse(R"({"post":{"id":44,"text":"edited"}})"));
    QCOMPARE(wait(service_->editPost(44, {.text = "edited"}))->text, u"edited"_qs);

    server_->replyJson("POST", "/api/v1/pelora/me", parse(R"({"me":{"username":"jo","name":""}})"));
    // An empty name of a person falls back to the username. Stories differ here: a name sent as an
    // empty text stays empty there.
    QCOMPARE(wait(service_->saveMe({})).name, u"jo"_qs);
    server_->replyJson("POST", "/api/v1/pelora/me", parse(R"({"me":null})"));
    // A null person is accepted and reads as an empty record; the caller gets no failure for it.
    QCOMPARE(wait(service_->saveMe({})).username, QString());

    server_->replyJson("POST", "/api/v1/pelora/groups", parse(R"({"group":{"id":"6","name":"New"}})"));
    QCOMPARE(wait(service_->createGroup({"New", "", "public", "", false})).id, 6);
    server_->replyJson("POST", "/api/v1/pelora/g/6/edit", parse(R"({"group":{"id":6,"approve_posts":1}})"));
    // Here the number 1 does count as true, unlike close, can_see, seen and the toggled flags. The
    // flag must not be switched to the strict reading used for those.
    QVERIFY(wait(service_->editGroup(6, {"New", "", "public", "", true})).approvePosts);

    server_->replyJson("POST", "/api/v1/pelora/flier", parse(R"({"url":"/media/fl/1.png"})"));
    QCOMPARE(wait(service_->makeFlier({})), u"/media/fl/1.png"_qs);

    const Json reply = parse(R"({"ok":1,"id":70})");
    server_->replyJson("POST", "/api/v1/pelora/p/3/comment", reply);
    // A comment's reply is handed back whole as JSON, with nothing turned into a record, so it has
    // to equal what the server sent.
    QVERIFY(wait(service_->comment(3, "hi")) == reply);
  }
};

// The development server's social fixtures: every page it serves reads without a
// failure, and the feed shows every kind of post.
class TestSocialFixtures : public QObject {
  Q_OBJECT

  TestServer server_;
  // Members are initialised in the order of declaration, so the server already has its address
  // when the Api asks for it. One server serves all rows of this class, unlike in TestService,
  // since the fixtures do not change between them.
  Api api_{server_.base()};
  PeloraService service_{&api_};

  // The service read for one GET route of the fixtures, or none.
  std::optional<Call> readFor(const QString &path)
  {
    // The patterns are anchored at both ends, so a deeper path does not match by its beginning.
    // The optional second group tells the two reads of a post apart: "/p/7" is the thread and
    // "/p/7/reactions" the list of reactions.
    static const QRegularExpression post(u"^/api/v1/pelora/p/(\\d+)(/reactions)?$"_qs);
    static const QRegularExpression user(u"^/api/v1/pelora/u/([^/]+)$"_qs);
    static const QRegularExpression group(u"^/api/v1/pelora/g/(\\d+)$"_qs);
    static const QRegularExpression stories(u"^/api/v1/glimvo/stories/([^/]+)$"_qs);
    if (const auto m = post.match(path); m.hasMatch()) {
      // The id is copied into the lambda, since it is a local that will be gone when the call
      // runs. The closure has to outlive the coroutine it starts; the copy held by everyPageReads
      // takes care of that.
      const qint64 id = m.captured(1).toLongLong();
      if (m.hasCaptured(2))
        return [id](PeloraService &s) -> QCoro::Task<> { co_await s.reactions(id); };
      return [id](PeloraService &s) -> QCoro::Task<> { co_await s.post(id); };
    }
    if (const auto m = user.match(path); m.hasMatch())
      return [name = m.captured(1)](PeloraService &s) -> QCoro::Task<> { co_await s.profile(name); };
    if (const auto m = group.match(path); m.hasMatch())
      return [id = m.captured(1).toLongLong()](PeloraService &s) -> QCoro::Task<> { co_await s.group(id); };
    if (const auto m = stories.match(path); m.hasMatch())
      return [name = m.captured(1)](PeloraService &s) -> QCoro::Task<> { co_await s.stories(name); };
    // Routes without a variable part are looked up by their exact path. The search needs some
    // text, but its query is not part of the route, so "a" serves for it.
    static const QMap<QString, Call> plain{
        {u"/api/v1/pelora/meta"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.meta(); }},
        {u"/api/v1/pelora/badges"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.badges(); }},
        {u"/api/v1/pelora/notifications"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.notifications(); }},
        {u"/api/v1/pelora/feed"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.feed(); }},
        {u"/api/v1/pelora/saved"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.saved(); }},
        {u"/api/v1/pelora/memories"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.memories(); }},
        {u"/api/v1/pelora/friends"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.friends(); }},
        {u"/api/v1/pelora/search"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.search("a"); }},
        {u"/api/v1/pelora/groups"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.groups(); }},
        {u"/api/v1/pelora/stickers"_qs, [](PeloraService &s) -> QCoro::Task<> { co_await s.stickers(); }},
    };
    if (plain.contains(path))
      return plain.value(path);
    // The caller reports a route without a read as a failure, so a new GET route in the fixtures
    // needs an entry above or a pattern.
    return std::nullopt;
  }

private slots:
  // Runs once before the tests of this class. If the fixtures cannot be loaded, the remaining
  // tests are not run.
  void initTestCase() { QVERIFY(server_.loadRoutes(QStringLiteral(SOCIAL_FIXTURES))); }

  void everyPageReads_data()
  {
    QTest::addColumn<Call>("call");
    // The server has loaded the routes but the rows need their names, so the same file is read
    // again here.
    QFile file(QStringLiteral(SOCIAL_FIXTURES));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json routes = Json::parse(file.readAll().toStdString());
    int reads = 0;
    for (const auto &[key, entry] : routes.items()) {
      const QString route = QString::fromStdString(key);
      // Keys consist of a method, a blank and a path. Dropping the first four characters turns
      // "GET /api/v1/pelora/feed" into "/api/v1/pelora/feed"; routes with other methods are passed
      // over.
      if (!route.startsWith(u"GET "_qs))
        continue;
      const std::optional<Call> call = readFor(route.mid(4));
      QVERIFY2(call, qPrintable(u"no read for "_qs + route));
      QTest::newRow(key.c_str()) << *call;
      ++reads;
    }
    // Guards against a fixture file that has lost most of its routes, which would otherwise pass
    // with a handful of rows.
    QVERIFY(reads > 20);
  }
  void everyPageReads()
  {
    QFETCH(Call, call);
    // There is nothing to compare: a page that cannot be read throws, and the exception fails the
    // row.
    run(call, service_);
  }

  void feedHasEveryKind()
  {
    const FeedPage page = wait(service_.feed());
    QVERIFY(page.posts.size() >= 25);
    QSet<QString> kinds;
    bool background = false, link = false, life = false, poll = false, sticker = false, audio = false, video = false,
         shared = false, inGroup = false;
    // Each flag is gathered over the whole page with an or, so it does not matter which post shows
    // a feature, and one post may account for several.
    for (const PostRef &p : page.posts) {
      kinds << p->kind;
      background |= !p->bgCss.isEmpty();
      // Cards are split by their kind: a "life" card sets the life flag and any other card the
      // link flag. Both conditions test the card first, because it may be unset.
      link |= p->card && p->card->kind != u"life"_qs;
      life |= p->card && p->card->kind == u"life"_qs;
      poll |= p->poll.has_value();
      shared |= p->shared.has_value();
      inGroup |= p->groupId.has_value();
      for (const MediaItem &m : p->media) {
        sticker |= m.sticker;
        audio |= m.audio;
        video |= m.video;
      }
    }
    QVERIFY(kinds.contains(u"photo"_qs) && kinds.contains(u"share"_qs) && kinds.contains(u"life"_qs));
    // All nine flags have to be set. If this fails, the message does not say which one is missing,
    // so look at them one by one.
    QVERIFY(background && link && life && poll && sticker && audio && video && shared && inGroup);
    QVERIFY(page.ads.size() >= 2);
    QVERIFY(!page.birthdaysToday.isEmpty());
    QVERIFY(page.stories.size() >= 4);
    QVERIFY(page.badges.has_value());
  }
};

// Written by hand because the Qt Test main macros run a single test class, and there are two here.
int main(int argc, char **argv)
{
  // The application object has to exist before the test objects: the fixtures class starts its
  // server while it is being constructed, and waiting for replies needs an event loop.
  QCoreApplication app(argc, argv);
  TestService service;
  TestSocialFixtures fixtures;
  // The single bar evaluates both sides, so the second class runs even when the first has
  // failures, and the result is zero only if both passed. C++ does not fix which side runs first,
  // so neither class may depend on the other.
  return QTest::qExec(&service, argc, argv) | QTest::qExec(&fixtures, argc, argv);
}
#include "tst_service.moc"

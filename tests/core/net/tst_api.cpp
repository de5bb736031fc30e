// Api against the in-process test server: headers, cookie, query encoding,
// bodies, multipart forms and how every kind of reply is read.
#include "api.h"
#include "closed_port.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

// Each test gives a test server a canned reply, makes one or more calls on an Api, and then checks
// either what the call gave back or what the server recorded. The call returns a coroutine task;
// run() drives it to its end and turns a result or an exception into one Caught value, so success
// and failure are compared the same way. The shared server and Api are rebuilt by init() before
// each test, while tests about other hosts, ports, schemes or timing build their own. Functions
// ending in _data supply the rows that the function of the same name fetches by column name.
Q_DECLARE_METATYPE(TextMap)

namespace {

// Object means the task returned normally; the other three name the exception type that ended it.
enum class Outcome { Object, Api, Network, Read };

// Which fields hold something depends on outcome: object only for Object, status and code only for
// Api, message for the three failures.
struct Caught {
  Outcome outcome = Outcome::Object;
  Json object;
  int status = 0;
  QString message, code;
};

// QCoro::waitFor never returns when the task throws, so the exception is caught inside.
QCoro::Task<Caught> capture(QCoro::Task<Json> task) {
  Caught caught;
  try {
    // An exception stored in the task is thrown again here, which is why the co_await has to stand
    // inside the try block. Only the three types below are turned into values; any other would
    // still escape into waitFor.
    caught.object = co_await task;
  } catch (const ApiException &e) {
    caught = {Outcome::Api, {}, e.status, e.message, e.code};
  } catch (const NetworkError &e) {
    caught = {Outcome::Network, {}, 0, QString::fromUtf8(e.what()), {}};
  } catch (const ReadError &e) {
    caught = {Outcome::Read, {}, 0, QString::fromUtf8(e.what()), {}};
  }
  co_return caught;
}

// Waiting runs an event loop on this thread, so servers and timers living on the same thread, such
// as TricklingServer's, go on working while the test blocks here.
Caught run(QCoro::Task<Json> task) { return QCoro::waitFor(capture(std::move(task))); }

// levels counts only the added arrays: nested(2) gives [[1]]. Any object wrapped around the result
// adds one more level.
QByteArray nested(int levels, const QByteArray &inner = "1") {
  return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

// Answers every request with a 200 reply whose body comes in pieces, one every gapMs.
class TricklingServer : public QTcpServer {
public:
  // No port is given to listen(), so the system picks a free one and base() has to ask for it
  // afterwards.
  TricklingServer(int pieces, int gapMs) : pieces_(pieces), gapMs_(gapMs) {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      // One newConnection signal may stand for several waiting connections, so the queue is
      // emptied each time.
      while (QTcpSocket *socket = nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
  void answer(QTcpSocket *socket) {
    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
      return;
    // The mark sits on the socket itself, so more data arriving on the same connection does not
    // start a second body.
    socket->setProperty("answered", true);
    // The opening part is 7 bytes and the closing part 2. With 12 pieces the body has 7 + 12 + 2 =
    // 21 bytes; the first 7 go out with the headers, leaving 14 timer ticks of one byte each.
    const QByteArray body = R"({"ok":")" + QByteArray(pieces_, 'x') + R"("})";
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body.left(7));
    // The socket owns the timer, so a client that hangs up takes the timer with it once the socket
    // is deleted.
    auto *timer = new QTimer(socket);
    // sent is the lambda's own counter, kept between ticks thanks to mutable. It runs from 7 up to
    // body.size(), where the timer stops and the promised Content-Length has been met.
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(7)]() mutable {
      socket->write(body.mid(sent++, 1));
      if (sent == body.size())
        timer->stop();
    });
    timer->start(gapMs_);
  }
  int pieces_, gapMs_;
};

} // namespace

class TestApi : public QObject {
  Q_OBJECT

private slots:
  // QTest calls this before every test function and again before every data row, so recorded
  // requests, tokens and cookie names never carry over from one row to the next.
  void init() {
    server_ = std::make_unique<TestServer>();
    api_ = std::make_unique<Api>(server_->base());
  }

  void cookieHeader_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("cookieName");
    QTest::addColumn<QByteArray>("cookie");
    // A null QString tells cookieHeader() to leave the setter uncalled, so this row and the next
    // also check the Api's defaults.
    QTest::newRow("no token, no cookie") << QString() << QString() << QByteArray();
    QTest::newRow("token") << "abc123" << QString() << QByteArray("zoru_session=abc123");
    QTest::newRow("other cookie name") << "abc123" << "sid" << QByteArray("sid=abc123");
  }
  void cookieHeader() {
    QFETCH(QString, token);
    QFETCH(QString, cookieName);
    QFETCH(QByteArray, cookie);
    if (!token.isNull())
      api_->setToken(token);
    if (!cookieName.isNull())
      api_->setCookieName(cookieName);
    run(api_->get("/api/v1/auth/me"));
    const RecordedRequest sent = server_->last();
    QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
    // Comparing values alone could not tell a missing header from an empty one, hence the separate
    // check for presence.
    QCOMPARE(sent.hasHeader("Cookie"), !cookie.isEmpty());
    QCOMPARE(sent.header("Cookie"), cookie);
  }

  void cookieOnlyToOwnServer_data() {
    QTest::addColumn<QString>("address"); // "{own}" is our server's port, "{other}" another's
    QTest::addColumn<bool>("own");
    QTest::newRow("own server, absolute") << "http://127.0.0.1:{own}/x" << true;
    QTest::newRow("another port") << "http://127.0.0.1:{other}/x" << false;
    // localhost reaches the same machine, but the host is compared as text, so the token must stay
    // at home here too.
    QTest::newRow("another host name") << "http://localhost:{own}/x" << false;
  }
  void cookieOnlyToOwnServer() {
    QFETCH(QString, address);
    QFETCH(bool, own);
    TestServer other;
    api_->setToken("secret-token");
    // Ports are known only once both servers are listening, so the rows carry placeholders that
    // are filled in here.
    address.replace("{own}", QString::number(server_->port())).replace("{other}", QString::number(other.port()));
    run(api_->get(address));
    // Both servers' records are joined so that one check covers either target. The size check also
    // guards first() below, since a failed QCOMPARE leaves the function.
    QList<RecordedRequest> seen = server_->requests() + other.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().hasHeader("Cookie"), own);
  }

  void cookieOnlyOverOwnScheme() {
    // Host and port equal those of the address requested below; only the scheme differs, https
    // against http. That isolates the scheme as the reason for the missing cookie.
    Api secure(QStringLiteral("https://127.0.0.1:%1").arg(server_->port()));
    secure.setToken("secret-token");
    run(secure.get(server_->base() + "/x"));
    QCOMPARE(server_->requests().size(), 1);
    QVERIFY(!server_->last().hasHeader("Cookie"));
  }

  void redirectStaysOnOrigin() {
    TestServer other;
    CannedReply away = CannedReply::raw("", 302);
    away.headers = {{"Location", (other.base() + "/landing").toUtf8()}};
    server_->reply("GET", "/moved", away);
    api_->setToken("secret-token");
    // The redirect is not followed but ends as a NetworkError, so the other server never sees a
    // request, let alone the token.
    QCOMPARE(run(api_->get("/moved")).outcome, Outcome::Network);
    QVERIFY(other.requests().isEmpty());
  }

  void serverCookiesAreNotKept() {
    CannedReply withCookie = CannedReply::json({{"ok", 1}});
    withCookie.headers = {{"Set-Cookie", "tracker=1; Path=/"}};
    server_->reply("GET", "/a", withCookie);
    run(api_->get("/a"));
    // No token is set in this test, so a Cookie header on this second request could only come from
    // the Set-Cookie of the first reply.
    run(api_->get("/b"));
    QVERIFY(!server_->last().hasHeader("Cookie"));
  }

  void query_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<TextMap>("query");
    QTest::addColumn<QByteArray>("sentPath");
    QTest::addColumn<QByteArray>("sentQuery");
    QTest::newRow("empty value sends no query")
        << "/api/v1/pelora/saved" << TextMap{{"before", ""}} << QByteArray("/api/v1/pelora/saved") << QByteArray();
    // These characters would split or change the pair if sent bare, so they must arrive
    // percent-encoded inside the value.
    QTest::newRow("plus, ampersand, equals")
        << "/s" << TextMap{{"q", "a+b&c=d"}} << QByteArray("/s") << QByteArray("q=a%2Bb%26c%3Dd");
    QTest::newRow("blank") << "/s" << TextMap{{"q", "a b"}} << QByteArray("/s") << QByteArray("q=a%20b");
    QTest::newRow("non-ASCII key and value")
        << "/s" << TextMap{{"नाम", "ü"}} << QByteArray("/s") << QByteArray("%E0%A4%A8%E0%A4%BE%E0%A4%AE=%C3%BC");
    // The keys are deliberately out of alphabetical order: sorting them would give a=1&b=2 and
    // fail the row.
    QTest::newRow("order kept, empty dropped")
        << "/s" << TextMap{{"b", "2"}, {"gone", ""}, {"a", "1"}} << QByteArray("/s") << QByteArray("b=2&a=1");
    // A key present in both places takes the new value but keeps its old position, the empty c is
    // dropped, and the unknown d goes to the end.
    QTest::newRow("merged with the address's own query")
        << "/s?a=1&b=2&c=" << TextMap{{"b", "3"}, {"d", "4"}} << QByteArray("/s") << QByteArray("a=1&b=3&d=4");
    QTest::newRow("own query only") << "/s?x=1" << TextMap{} << QByteArray("/s") << QByteArray("x=1");
    // A plus already in the address reads as a blank and leaves as %20, whereas a plus in a
    // TextMap value is literal and leaves as %2B.
    QTest::newRow("plus in the own query is a blank")
        << "/s?q=a+b" << TextMap{{"n", "1"}} << QByteArray("/s") << QByteArray("q=a%20b&n=1");
    QTest::newRow("path without slash") << "api/x" << TextMap{{"n", "1"}} << QByteArray("/api/x") << QByteArray("n=1");
  }
  void query() {
    QFETCH(QString, path);
    QFETCH(TextMap, query);
    QFETCH(QByteArray, sentPath);
    QFETCH(QByteArray, sentQuery);
    run(api_->get(path, query));
    QCOMPARE(server_->last().path, sentPath);
    QCOMPARE(server_->last().query, sentQuery);
  }

  void jsonBody_data() {
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("body"); // parsed in order
    QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{}");
    // The keys z, a, m would come out as a, m, z from a sorting JSON type, so the byte-for-byte
    // comparison proves that field order survives.
    QTest::newRow("field order and UTF-8")
        << QByteArray("{\"z\":1,\"a\":\"\xc3\xbc\xe0\xa4\xa8\",\"m\":[2,3.5]}")
        << QByteArray("{\"z\":1,\"a\":\"\xc3\xbc\xe0\xa4\xa8\",\"m\":[2,3.5]}");
  }
  void jsonBody() {
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, body);
    run(api_->postJson("/api/v1/x", JsonBody::parse(body.toStdString()), {{"q", "1"}}));
    const RecordedRequest sent = server_->last();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.query, QByteArray("q=1"));
    QCOMPARE(sent.body, expected);
    QVERIFY(sent.header("Content-Type").startsWith("application/json"));
    QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
  }

  void multipartInOrder() {
    server_->replyJson("POST", "/api/v1/up", {{"id", 5}});
    QTemporaryFile onDisk;
    QVERIFY(onDisk.open());
    onDisk.write("from disk");
    // Closing flushes the text so the upload can read it by name; the file itself stays until
    // onDisk goes out of scope.
    onDisk.close();
    api_->setToken("t1");
    // The four entries cover the sources a file can have: bytes only, neither, path only, and
    // both. The explicit length 4 keeps the zero byte inside the photo's data.
    const UploadFiles files = {{"photo", {"a.jpg", std::nullopt, QByteArray("AB\0C", 4)}},
                               {"nothing", {"skip.bin", std::nullopt, std::nullopt}},
                               {"voice", {"note \"1\".m4a", onDisk.fileName(), std::nullopt}},
                               {"both", {"mem.txt", QStringLiteral("/nonexistent"), QByteArray("memory")}}};
    const Caught result = run(api_->upload("/api/v1/up", {{"text", "hello ü"}, {"kind", "post"}}, files));
    QCOMPARE(result.outcome, Outcome::Object);
    QCOMPARE(result.object.dump(), std::string(R"({"id":5})"));
    const RecordedRequest sent = server_->last();
    QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
    QCOMPARE(sent.header("Cookie"), QByteArray("zoru_session=t1"));
    QCOMPARE(sent.query, QByteArray());
    const QList<MultipartPart> parts = sent.parts();
    // Two text fields and three files make five parts: "nothing" has neither path nor bytes and is
    // left out. This check also keeps the loop below within the expected list.
    QCOMPARE(parts.size(), 5);
    const QList<QByteArrayList> expected = {{"text", "", "hello \xc3\xbc"},
                                            {"kind", "", "post"},
                                            {"photo", "a.jpg", QByteArray("AB\0C", 4)},
                                            {"voice", "note %221%22.m4a", "from disk"},
                                            {"both", "mem.txt", "memory"}};
    for (int i = 0; i < parts.size(); ++i) {
      QCOMPARE(parts[i].name, expected[i][0]);
      QCOMPARE(parts[i].fileName, expected[i][1]);
      QCOMPARE(parts[i].data, expected[i][2]);
      QCOMPARE(parts[i].contentType, QByteArray());
    }
  }

  void unreadableFileIsNetworkError() {
    // With no bytes in memory the path must be read, and this one does not exist. The failure
    // comes before anything is sent, so the server's record stays empty.
    const UploadFiles files = {{"photo", {"a.jpg", QStringLiteral("/nonexistent/a.jpg"), std::nullopt}}};
    QCOMPARE(run(api_->upload("/api/v1/up", {}, files)).outcome, Outcome::Network);
    QVERIFY(server_->requests().isEmpty());
  }

  void replies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("expected"); // the object's JSON text, or the exception's message
    QTest::addColumn<QString>("code");
    // The outcome column is a plain int, so the enum values are converted once here.
    const auto ok = int(Outcome::Object);
    const auto api = int(Outcome::Api);
    QTest::newRow("object") << 200 << QByteArray(R"({"a":1,"b":[1.0]})") << ok << R"({"a":1,"b":[1.0]})" << "";
    // A successful status with a body that is not a JSON object still counts as success and yields
    // an empty object; the rows down to "invalid UTF-8" vary the way in which the body falls
    // short.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>hi</html>") << ok << "{}" << "";
    QTest::newRow("empty body") << 200 << QByteArray() << ok << "{}" << "";
    QTest::newRow("empty list") << 200 << QByteArray("[]") << ok << "{}" << "";
    QTest::newRow("number") << 201 << QByteArray("42") << ok << "{}" << "";
    QTest::newRow("null") << 200 << QByteArray("null") << ok << "{}" << "";
    QTest::newRow("invalid UTF-8") << 200 << QByteArray("{\"a\":\"\xff\xfe\"}") << ok << "{}" << "";
    // When the reply holds no usable text, the message is built from the status.
    QTest::newRow("500 HTML") << 500 << QByteArray("<html>oops</html>") << api << "Something went wrong (500)." << "";
    QTest::newRow("404 empty object") << 404 << QByteArray("{}") << api << "Something went wrong (404)." << "";
    QTest::newRow("error and code") << 403 << QByteArray(R"({"error":"Accept the rules","code":"accept_rules"})")
                                    << api << "Accept the rules" << "accept_rules";
    QTest::newRow("null error, detail") << 400 << QByteArray(R"({"error":null,"detail":"Bad name"})") << api
                                        << "Bad name" << "";
    QTest::newRow("error before detail") << 400 << QByteArray(R"({"error":"E","detail":"D"})") << api << "E" << "";
    // Values that are not texts are shown as their JSON: the detail object becomes {"f":1} and the
    // number 7 becomes "7".
    QTest::newRow("values in text form") << 422 << QByteArray(R"({"detail":{"f":1},"code":7})") << api
                                         << R"({"f":1})" << "7";
    QTest::newRow("null code") << 409 << QByteArray(R"({"error":"Taken","code":null})") << api << "Taken" << "";
    QTest::newRow("invalid UTF-8 error") << 502 << QByteArray("{\"error\":\"\xff\"}") << api
                                         << "Something went wrong (502)." << "";
    QTest::newRow("list error reply") << 503 << QByteArray(R"(["error"])") << api << "Something went wrong (503)."
                                      << "";
    QTest::newRow("empty error") << 400 << QByteArray(R"({"error":""})") << api << "Something went wrong (400)."
                                 << "";
    // An error made only of blanks counts as missing, so detail is used next, just as with a null
    // error.
    QTest::newRow("blank error, detail") << 400 << QByteArray(R"({"error":" ","detail":"Bad name"})") << api
                                         << "Bad name" << "";
    // The code is read on its own, so it survives even when the message has to fall back to the
    // status.
    QTest::newRow("empty error and detail") << 409 << QByteArray(R"({"error":"","detail":"","code":"x"})") << api
                                            << "Something went wrong (409)." << "x";
    const auto read = int(Outcome::Read);
    QTest::newRow("nested 200,000 deep") << 200 << nested(200000) << read << "reply nested too deeply" << "";
    // The depth limit wins over the status: a 500 reply this deep ends as ReadError, not as
    // ApiException.
    QTest::newRow("error nested 200,000 deep") << 500 << "{\"error\":" + nested(200000) + "}" << read
                                               << "reply nested too deeply" << "";
    // The outer object counts as a level, so 1 + 255 = 256 is the deepest reply accepted; the next
    // row makes 257 and is refused.
    QTest::newRow("nested at the limit") << 200 << "{\"a\":" + nested(255) + "}" << ok
                                         << QString::fromLatin1("{\"a\":" + nested(255) + "}") << "";
    QTest::newRow("one level over the limit") << 200 << "{\"a\":" + nested(256) + "}" << read
                                              << "reply nested too deeply" << "";
    // Brackets within a text are not nesting. The escaped quote in front of them catches a depth
    // count that takes it for the end of the text, which would then see more than 300 open levels.
    QTest::newRow("brackets inside texts") << 200 << QByteArray(R"({"a":"\"[[[)" + QByteArray(300, '[') + "\"}")
                                           << ok << QString::fromLatin1(R"({"a":"\"[[[)" + QByteArray(300, '[') + "\"}")
                                           << "";
  }
  void replies() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, outcome);
    QFETCH(QString, expected);
    QFETCH(QString, code);
    server_->reply("GET", "/r", CannedReply::raw(body, status));
    const Caught result = run(api_->get("/r"));
    QCOMPARE(int(result.outcome), outcome);
    if (result.outcome == Outcome::Object) {
      // dump() writes compact JSON in stored order, so the comparison covers field order and
      // number form as well, such as 1.0 staying 1.0.
      QCOMPARE(QString::fromStdString(result.object.dump()), expected);
      return;
    }
    // ReadError carries neither status nor code, so the checks below apply to ApiException alone.
    if (result.outcome == Outcome::Read) {
      QCOMPARE(result.message, expected);
      return;
    }
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, expected);
    QCOMPARE(result.code, code);
  }

  void deepReplyThroughEveryCall() {
    // GET is covered by the rows above; here the same limit is checked for postJson() and
    // upload().
    server_->reply("POST", "/deep", CannedReply::raw(nested(200000)));
    QCOMPARE(run(api_->postJson("/deep")).outcome, Outcome::Read);
    QCOMPARE(run(api_->upload("/deep", {{"a", "b"}}, {})).outcome, Outcome::Read);
  }

  void stalledServerEndsAsNetworkError() {
    // Pins the default of 30 seconds before it is shortened; otherwise each silent call below
    // would wait that long.
    QCOMPARE(api_->client()->transferTimeout(), 30000);
    api_->client()->setTransferTimeout(300);
    CannedReply silent;
    silent.never = true;
    server_->reply("GET", "/silent", silent);
    server_->reply("POST", "/silent", silent);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run(api_->get("/silent")).outcome, Outcome::Network);
    QCOMPARE(run(api_->upload("/silent", {{"a", "b"}}, {{"f", {"f.bin", std::nullopt, QByteArray(1000, 'z')}}})).outcome,
             Outcome::Network);
    // Two calls at 300 ms each should take about 0.6 s. The bound is loose enough for a slow
    // machine yet far below the default timeout.
    QVERIFY2(clock.elapsed() < 5000, QByteArray::number(clock.elapsed()));
  }

  void movingTransferIsNotCut() {
    TricklingServer slow(12, 100); // 1.4 s in all, never 300 ms without a byte
    Api api(slow.base());
    // 300 ms lies between the 100 ms gap and the 1.4 s total, so the call succeeds only if the
    // timeout measures silence and not the whole transfer.
    api.client()->setTransferTimeout(300);
    const Caught result = run(api.get("/slow"));
    QCOMPARE(int(result.outcome), int(Outcome::Object));
    QCOMPARE(result.object.value("ok", ""), std::string(12, 'x'));
  }

  void connectionRefused() {
    Api offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    QCOMPARE(run(offline.get("/api/v1/auth/me")).outcome, Outcome::Network);
    QCOMPARE(run(offline.postJson("/api/v1/auth/login")).outcome, Outcome::Network);
  }

  void abs_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("leading slash") << "/media/a.jpg" << "https://veluna.example/media/a.jpg";
    QTest::newRow("no leading slash") << "media/a.jpg" << "https://veluna.example/media/a.jpg";
    QTest::newRow("https") << "https://cdn.example/a.jpg" << "https://cdn.example/a.jpg";
    QTest::newRow("http") << "http://cdn.example/a.jpg" << "http://cdn.example/a.jpg";
    // The scheme is matched in lower case only, so this address is treated as a relative path and
    // gets the base in front.
    QTest::newRow("capital scheme") << "HTTPS://cdn.example/a" << "https://veluna.example/HTTPS://cdn.example/a";
    QTest::newRow("mail address") << "mailto:a@b.c" << "https://veluna.example/mailto:a@b.c";
  }
  void abs() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Api(QStringLiteral("https://veluna.example")).abs(path), expected);
  }

  void defaultBase_data() {
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("expected");
    QTest::newRow("from the environment") << QByteArray("http://127.0.0.1:8765/") << "http://127.0.0.1:8765";
    // An empty variable counts as not set. Trailing slashes are stripped from the built-in address
    // too, so the expected value strips them as well.
    QTest::newRow("built-in") << QByteArray() << QString::fromUtf8(PELORA_DEFAULT_SERVER).remove(QRegularExpression("/+$"));
  }
  void defaultBase() {
    QFETCH(QByteArray, env);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("PELORA_SERVER");
    qputenv("PELORA_SERVER", env);
    const QString base = Api::defaultBase();
    // The old value goes back before the comparison, because a failing QCOMPARE returns at once
    // and would leave the changed variable to later tests.
    qputenv("PELORA_SERVER", saved);
    QCOMPARE(base, expected);
  }

private:
  // Members are destroyed in reverse order, so the Api goes before the server it talks to.
  std::unique_ptr<TestServer> server_;
  std::unique_ptr<Api> api_;
};

QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"

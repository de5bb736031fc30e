/*
 * Checks how JSON replies become records, and how shared records report their changes. Most tests
 * are table driven: a _data function lists JSON texts with expected results, and its partner
 * parses each one and compares. The basic rules for text, integers, flags and lists are tested
 * first, both directly and through a record field that uses them, and the record tests then build
 * on those rules. The last two tests change a record through one reference and watch both the
 * other holders and the hub's signals.
 */
#include "ad_records.h"
#include "json_read.h"
#include "models.h"

#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <functional>

using namespace tolerant;

// The data tables use these optionals as columns, and a column type must be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Throws on malformed text, so a mistyped fixture stops the test instead of being read as null.
Json parse(const char *text)
{
  return Json::parse(text);
}

// {"v": <value>}, or {} when value is the empty text (the key is absent).
Json holder(const char *value)
{
  // Keeps an absent key apart from an explicit null: "" gives {}, while "null" gives {"v":null}
  // and "12" gives {"v":12}.
  return *value ? Json::parse(std::string("{\"v\":") + value + "}") : Json::object();
}

using Reader = std::function<void(const Json &)>;

// Every record reader by name, so one table can feed each of them a fixture.
const std::map<QString, Reader> &readers()
{
  // Test rows refer to these names through at(), which throws for a name that is not listed, so a
  // new reader needs an entry here before a row can use it.
  static const std::map<QString, Reader> all{
      {"Person", [](const Json &j) { Person::fromJson(j); }},
      {"Post", [](const Json &j) { Post::fromJson(j); }},
      {"Comment", [](const Json &j) { Comment::fromJson(j); }},
      {"Notice", [](const Json &j) { Notice::fromJson(j); }},
      {"Group", [](const Json &j) { Group::fromJson(j); }},
      {"Reactions", [](const Json &j) { Reactions::fromJson(j); }},
      {"Poll", [](const Json &j) { Poll::fromJson(j); }},
      {"SharedPost", [](const Json &j) { SharedPost::fromJson(j); }},
      {"Meta", [](const Json &j) { Meta::fromJson(j); }},
      {"FeedAd", [](const Json &j) { FeedAd::fromJson(j); }},
      {"FeedAd.listOf", [](const Json &j) { FeedAd::listOf(j); }},
  };
  return all;
}

} // namespace

// Qt Test calls the private slots as tests. A slot whose name ends in _data is not a test itself;
// it runs first and fills the table for the slot of the same name, which then runs once for each
// row.
class TestModels : public QObject {
  Q_OBJECT

private slots:
  void textRule_data();
  void textRule();
  void textOfDeepNesting();
  void deepValuesFitASmallStack();
  void integerRule_data();
  void integerRule();
  void flagRules_data();
  void flagRules();
  void listKeepsObjects_data();
  void listKeepsObjects();
  void nestedTypes_data();
  void nestedTypes();

  void personFields();
  void personNameFallsBackToUsername_data();
  void personNameFallsBackToUsername();
  void postFields();
  void postStatus_data();
  void postStatus();
  void postGroup_data();
  void postGroup();
  void postDropsMistypedParts();
  void commentFields();
  void commentParent_data();
  void commentParent();
  void commentDepthLimit();
  void noticeFields();
  void groupRole_data();
  void groupRole();
  void reactionsTop();
  void reactionsOfNonObject();
  void pollAndOptions();
  void mediaItem();
  void linkCardRaw();
  void sharedPost();

  void bgColors_data();
  void bgColors();
  void postExtras();

  void metaLimits_data();
  void metaLimits();
  void metaLists();
  void metaCardKinds();
  void metaLookup_data();
  void metaLookup();

  void feedAd();
  void feedAdList_data();
  void feedAdList();
  void bizInfo_data();
  void bizInfo();
  void bizInfoFields();

  void sharedPostIsSeenByEveryHolder();
  void sharedCommentNotifies();
};

void TestModels::textRule_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("expected");
  // Absent and null both read as empty text, so a caller of text() cannot tell them from a real
  // "".
  QTest::newRow("absent") << "" << "";
  QTest::newRow("null") << "null" << "";
  QTest::newRow("text") << R"("abc")" << "abc";
  QTest::newRow("empty text") << R"("")" << "";
  QTest::newRow("unicode") << R"("नमस्ते 👍")" << "नमस्ते 👍";
  QTest::newRow("integer") << "12" << "12";
  QTest::newRow("negative") << "-7" << "-7";
  QTest::newRow("fraction") << "1.5" << "1.5";
  QTest::newRow("3.0 keeps its point") << "3.0" << "3.0";
  // An exponent makes the number a floating-point value, so 1e2 is held as 100.0 and written with
  // its point, not as 100 or 1e2.
  QTest::newRow("exponent") << "1e2" << "100.0";
  // This is the largest unsigned 64-bit value. It must keep all its digits, which a detour through
  // a signed integer or a double would lose.
  QTest::newRow("huge unsigned") << "18446744073709551615" << "18446744073709551615";
  QTest::newRow("true") << "true" << "true";
  QTest::newRow("false") << "false" << "false";
  // Lists and objects become compact JSON, so the blank after the comma disappears.
  QTest::newRow("list") << R"([1, "a"])" << R"([1,"a"])";
  QTest::newRow("object") << R"({"a": 1})" << R"({"a":1})";
}

void TestModels::textRule()
{
  QFETCH(QString, value);
  QFETCH(QString, expected);
  // The temporary byte array lives until the end of this statement, which is long enough for
  // holder() to parse it.
  const Json obj = holder(value.toUtf8().constData());
  QCOMPARE(text(obj, "v"), expected);
  // A record field reads through the same rule.
  QCOMPARE(Person::fromJson(Json{{"avatar", field(obj, "v")}}).avatar, expected);
}

namespace {

// A JSON value of depth lists, one inside the other.
Json nestedLists(int depth)
{
  // A depth of 3 gives [[[]]], so the text of such a value has twice as many characters as its
  // depth.
  return Json::parse(std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
}

} // namespace

void TestModels::textOfDeepNesting()
{
  // The limit is inclusive: maxNesting lists are still written out in full, two brackets for each
  // level. One level more gives empty text, not a shortened one and not an error.
  QCOMPARE(text(nestedLists(maxNesting)).size(), 2 * maxNesting);
  QCOMPARE(text(nestedLists(maxNesting + 1)), "");
  Json card = Json::parse(R"({"kind": "life", "day": "2020-01-02"})");
  // The same depth that text() accepted above is too much here, because the card adds one more
  // level around it. The member is dropped from raw while its shallow neighbours stay.
  card["deep"] = nestedLists(maxNesting);
  card["flat"] = nestedLists(3);
  const auto read = LinkCard::fromJson(card);
  QVERIFY(read);
  QCOMPARE(read->rawText("day"), "2020-01-02");
  QVERIFY(!read->raw.contains("deep"));
  QVERIFY(read->raw["flat"] == nestedLists(3));
}

void TestModels::deepValuesFitASmallStack()
{
  // Windows gives the main thread 1 MB of stack; a reply of a few hundred KB must not
  // exhaust it through a text field or a card.
  Json post = Json::object();
  // 100000 levels make about 200000 characters of brackets, far past the nesting limit. A reader
  // that called itself once per level would run out of stack here.
  post["text"] = nestedLists(100000);
  post["card"] = {{"kind", "link"}, {"deep", nestedLists(100000)}};
  Post read;
  // The lambda captures the locals by reference, so the thread has to finish before this function
  // returns.
  std::unique_ptr<QThread> thread(QThread::create([&] { read = Post::fromJson(post); }));
  // The stack size only counts for a thread that has not started yet.
  thread->setStackSize(1024 * 1024);
  thread->start();
  // Waiting also makes it valid to look at the record below, since the thread no longer writes to
  // it. The time limit turns a hang into a failure.
  QVERIFY(thread->wait(30000));
  QCOMPARE(read.text, "");
  // Only the deep member is lost; the card itself is still read.
  QVERIFY(read.card);
  QVERIFY(!read.card->raw.contains("deep"));
}

// Whatever cannot be read as a whole number in range gives 0, not an error. Callers therefore
// cannot tell a bad value from a real zero.
void TestModels::integerRule_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<qint64>("expected");
  QTest::newRow("absent") << "" << qint64(0);
  QTest::newRow("null") << "null" << qint64(0);
  QTest::newRow("integer") << "12" << qint64(12);
  QTest::newRow("negative") << "-12" << qint64(-12);
  QTest::newRow("text") << R"("12")" << qint64(12);
  QTest::newRow("text with blanks") << R"("  12 ")" << qint64(12);
  QTest::newRow("text with tab and line break") << R"("\t-5\n")" << qint64(-5);
  // Trimming covers the no-break space U+00A0 as well as ASCII blanks.
  QTest::newRow("text with no-break spaces") << "\"\u00a012\u00a0\"" << qint64(12);
  QTest::newRow("plus sign") << R"("+7")" << qint64(7);
  QTest::newRow("hex") << R"("0x10")" << qint64(16);
  // Prefix and digits may be in either case: 0X1f is 1 * 16 + 15 = 31.
  QTest::newRow("hex capital") << R"("0X1f")" << qint64(31);
  QTest::newRow("negative hex") << R"("-0x10")" << qint64(-16);
  QTest::newRow("bare 0x") << R"("0x")" << qint64(0);
  // A JSON number with a point is refused even when it is whole, so 12.0 gives 0 and not 12. The
  // text "3.0" below is refused as well.
  QTest::newRow("12.0") << "12.0" << qint64(0);
  QTest::newRow("2.0") << "2.0" << qint64(0);
  QTest::newRow("1.5") << "1.5" << qint64(0);
  QTest::newRow("1e2") << "1e2" << qint64(0);
  QTest::newRow("text 3.0") << R"("3.0")" << qint64(0);
  QTest::newRow("digits then letters") << R"("12abc")" << qint64(0);
  QTest::newRow("letters") << R"("abc")" << qint64(0);
  QTest::newRow("empty text") << R"("")" << qint64(0);
  QTest::newRow("blank text") << R"("  ")" << qint64(0);
  QTest::newRow("sign alone") << R"("-")" << qint64(0);
  // Blanks are trimmed at the ends only; one between the sign and the digits makes the text
  // unreadable.
  QTest::newRow("blank inside") << R"("- 5")" << qint64(0);
  QTest::newRow("true") << "true" << qint64(0);
  QTest::newRow("list") << "[1]" << qint64(0);
  QTest::newRow("object") << R"({"a": 1})" << qint64(0);
  QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
  QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
  // One more than the largest qint64. It fits an unsigned 64-bit value, so a plain cast would wrap
  // to a negative number; the rule gives 0.
  QTest::newRow("unsigned past the largest") << "9223372036854775808" << qint64(0);
  // Too large even for an unsigned 64-bit value, so the JSON parser stores it as a double and the
  // rule for fractions applies.
  QTest::newRow("integer read as a float") << "100000000000000000000" << qint64(0);
  QTest::newRow("text past the largest") << R"("9223372036854775808")" << qint64(0);
  // The magnitude 9223372036854775808 does not fit a positive qint64, so a reader that parses the
  // digits first and negates afterwards would fail on this one valid value.
  QTest::newRow("text of the smallest") << R"("-9223372036854775808")"
                                        << std::numeric_limits<qint64>::min();
  // A 1 and sixteen zeros in hex is 2 to the power of 64, which needs 65 bits.
  QTest::newRow("hex past 64 bits") << R"("0x10000000000000000")" << qint64(0);
}

void TestModels::integerRule()
{
  QFETCH(QString, value);
  QFETCH(qint64, expected);
  const Json obj = holder(value.toUtf8().constData());
  QCOMPARE(integer(obj, "v"), expected);
  // Reads the same value through a record field, to show that records follow the rule just tested.
  QCOMPARE(Post::fromJson(Json{{"comments", field(obj, "v")}}).comments, expected);
}

void TestModels::flagRules_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("shared");   // the rule of the shared records
  QTest::addColumn<bool>("strict");   // JSON true only
  QTest::newRow("absent") << "" << false << false;
  QTest::newRow("null") << "null" << false << false;
  QTest::newRow("true") << "true" << true << true;
  QTest::newRow("false") << "false" << false << false;
  QTest::newRow("1") << "1" << true << false;
  // The shared rule compares by value, so 1.0 counts as 1. Unlike the integer rule, it does not
  // mind the point.
  QTest::newRow("1.0") << "1.0" << true << false;
  QTest::newRow("0") << "0" << false << false;
  QTest::newRow("2") << "2" << false << false;
  QTest::newRow("-1") << "-1" << false << false;
  QTest::newRow("text true") << R"("true")" << true << false;
  // The text must be exactly "true": another case or a blank beside it makes it false, and so does
  // the text "1", although the number 1 is true.
  QTest::newRow("text True") << R"("True")" << false << false;
  QTest::newRow("text true with blank") << R"(" true")" << false << false;
  QTest::newRow("text 1") << R"("1")" << false << false;
  QTest::newRow("list") << "[true]" << false << false;
  QTest::newRow("object") << "{}" << false << false;
}

void TestModels::flagRules()
{
  QFETCH(QString, value);
  QFETCH(bool, shared);
  QFETCH(bool, strict);
  // The rows hold the value alone, so an absent key also goes through field() and is then placed
  // in the records below.
  const Json v = field(holder(value.toUtf8().constData()), "v");
  QCOMPARE(flag(v), shared);
  QCOMPARE(trueOnly(v), strict);
  // Shared records use the first rule, media, ads and business details the second.
  QCOMPARE(Post::fromJson(Json{{"saved", v}}).saved, shared);
  QCOMPARE(Person::fromJson(Json{{"close", v}}).close, shared);
  QCOMPARE(Background::fromJson(Json{{"dark", v}}).dark, shared);
  QCOMPARE(MediaItem::fromJson(Json{{"video", v}}).video, strict);
  QCOMPARE(FeedAd::fromJson(Json{{"verified", v}}).verified, strict);
  QCOMPARE(AdMedia::fromJson(Json{{"video", v}}).video, strict);
  // The name is needed because maybe() returns nothing without one, and there would be no flag to
  // look at.
  const auto biz = BizInfo::maybe(Json{{"name", "Shop"}, {"verified", v}});
  QVERIFY(biz);
  QCOMPARE(biz->verified, strict);
}

void TestModels::listKeepsObjects_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("absent") << "" << QStringList{};
  QTest::newRow("null") << "null" << QStringList{};
  // A lone object is not treated as a list of one.
  QTest::newRow("object") << R"({"name": "a"})" << QStringList{};
  QTest::newRow("text") << R"("a")" << QStringList{};
  // Only objects that are direct elements count. Of these six elements two are kept, in their
  // order, and the object inside the inner list is not reached.
  QTest::newRow("mixed") << R"(["x", {"name": "a"}, 3, null, [{"name": "n"}], {"name": "b"}])"
                         << QStringList{"a", "b"};
}

void TestModels::listKeepsObjects()
{
  QFETCH(QString, value);
  QFETCH(QStringList, names);
  const Json obj = holder(value.toUtf8().constData());
  QStringList got;
  for (const Person &p : listOf<Person>(obj, "v"))
    got << p.name;
  QCOMPARE(got, names);
  // A post's tags go through the same filter, so the counts must agree.
  QCOMPARE(Post::fromJson(Json{{"tags", field(obj, "v")}}).tags.size(), names.size());
}

// Separates the places where a wrong type makes the whole read fail from those where it is quietly
// dropped. The loop makes 48 failing rows, 12 for each of the 4 shapes; the rows after it must
// read without an exception.
void TestModels::nestedTypes_data()
{
  QTest::addColumn<QString>("reader");
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<bool>("fails");
  // Each shape is a wrong JSON type for an object; notList the same for a list.
  const char *shapes[][2] = {{R"("x")", R"("x")"}, {"5", "5"}, {"[]", "{}"}, {"true", "true"}};
  // The two columns differ in the third shape alone: [] is wrong where an object belongs but right
  // for a list, so {} takes its place there.
  for (const auto &[bad, notList] : shapes) {
    const auto row = [](const char *reader, const QString &fixture) {
      // The tag joins reader and fixture, so a failed row shows in the log exactly which JSON was
      // read.
      QTest::addRow("%s %s", reader, qPrintable(fixture)) << reader << fixture << true;
    };
    row("Post", QString(R"({"owner": %1})").arg(bad));
    row("Post", QString(R"({"group": %1})").arg(bad));
    row("Post", QString(R"({"shared": {"owner": %1}})").arg(bad));
    row("Post", QString(R"({"reactions": {"top": %1}})").arg(notList));
    row("Comment", QString(R"({"owner": %1})").arg(bad));
    row("Comment", QString(R"({"replies": [{"owner": %1}]})").arg(bad));
    row("Comment", QString(R"({"reactions": {"top": %1}})").arg(notList));
    row("Notice", QString(R"({"actor": %1})").arg(bad));
    row("Meta", QString(R"({"me": %1})").arg(bad));
    row("Meta", QString(R"({"card_kinds": %1})").arg(bad));
    row("FeedAd", QString(R"({"media": %1})").arg(notList));
    // Here the shape is the entire input, not a member of an object.
    row("FeedAd.listOf", notList);
  }
  // The same places accept an object, null or nothing.
  const auto ok = [](const char *reader, const char *fixture) {
    QTest::addRow("%s %s", reader, fixture) << reader << fixture << false;
  };
  ok("Post", R"({"owner": null, "group": null, "shared": null, "reactions": {"top": null}})");
  ok("Post", R"({"owner": {}, "group": {}, "reactions": {"top": []}})");
  // Unlike owner and group, these parts may have the wrong type without failing the post.
  // Reactions as a whole may be a number, although a mistyped "top" inside them fails.
  ok("Post", R"({"poll": "x", "card": 5, "shared": [], "media": {}, "tags": "x", "reactions": 3})");
  ok("Comment", R"({"owner": null, "replies": [{"owner": null}, "x"]})");
  ok("Notice", R"({"actor": null})");
  ok("Meta", R"({"me": null, "card_kinds": null})");
  ok("Meta", "{}");
  ok("FeedAd", R"({"media": null})");
  ok("FeedAd.listOf", "null");
  ok("Reactions", R"("x")");
  ok("Poll", R"({"options": "x"})");
  ok("SharedPost", R"({"media": "x", "card": []})");
}

void TestModels::nestedTypes()
{
  QFETCH(QString, reader);
  QFETCH(QString, fixture);
  QFETCH(bool, fails);
  // The reference stays valid because the table is static.
  const Reader &read = readers().at(reader);
  const Json j = Json::parse(fixture.toStdString());
  // A ReadError is the one exception accepted for a failing row. In the other rows there is
  // nothing to compare: an exception that escapes fails the test.
  if (fails)
    QVERIFY_THROWS_EXCEPTION(ReadError, read(j));
  else
    read(j);
}

// The fixture mixes JSON types on purpose: "mutual" is a number in text, "age" a plain number and
// "close" a 1 read by the shared flag rule.
void TestModels::personFields()
{
  const Person p = Person::fromJson(parse(R"({
    "username": "asha", "name": "Asha Rao", "avatar": "/a.png", "when": "2h", "role": "admin",
    "day": "12 May", "state": "friends", "until": "Friday", "mutual": "4", "age": 30,
    "kind": "love", "close": 1})"));
  QCOMPARE(p.username, "asha");
  QCOMPARE(p.name, "Asha Rao");
  QCOMPARE(p.avatar, "/a.png");
  QCOMPARE(p.when, "2h");
  QCOMPARE(p.role, "admin");
  QCOMPARE(p.day, "12 May");
  QCOMPARE(p.state, "friends");
  QCOMPARE(p.until, "Friday");
  QCOMPARE(p.mutual, 4);
  QCOMPARE(p.age, 30);
  QCOMPARE(p.kind, "love");
  QVERIFY(p.close);
  // A null value gives the same record as a default one instead of failing.
  QCOMPARE(Person::fromJson(Json()), Person{});
}

void TestModels::personNameFallsBackToUsername_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("name");
  QTest::newRow("name given") << R"({"username": "u", "name": "N"})" << "N";
  // An empty name counts as missing, so the user name fills in for it just as it does for null or
  // an absent key.
  QTest::newRow("name empty") << R"({"username": "u", "name": ""})" << "u";
  QTest::newRow("name null") << R"({"username": "u", "name": null})" << "u";
  QTest::newRow("name absent") << R"({"username": "u"})" << "u";
  QTest::newRow("nothing") << "{}" << "";
}

void TestModels::personNameFallsBackToUsername()
{
  QFETCH(QString, fixture);
  QFETCH(QString, name);
  QCOMPARE(Person::fromJson(Json::parse(fixture.toStdString())).name, name);
}

void TestModels::postFields()
{
  // The flags come as true, "true", 1 and 1.0, all of which the shared rule accepts. The group's
  // id comes as text and must still end up as the number 9.
  const Post p = Post::fromJson(parse(R"({
    "id": 7, "owner": {"username": "asha"}, "text": "Hello", "bg": "sun", "bg_css": "x",
    "kind": "photo", "visibility": "friends", "feeling": "happy", "when": "1h",
    "bg_dark": true, "ai_made": "true", "edited": 1, "mine": 1.0, "suggested": true,
    "can_admin": true, "can_share": true, "tagged_me": true, "can_pin": true,
    "tags": [{"username": "ravi"}], "status": "held",
    "poll": {"options": [{"id": 1, "pct": 60, "text": "Yes"}], "total": 5, "mine": 1},
    "saved": true, "pinned": true,
    "media": [{"url": "/m.jpg"}], "card": {"kind": "link", "url": "https://e.x"},
    "shared": {"id": 3}, "group": {"id": "9", "name": "Cooks"},
    "reactions": {"total": 2, "top": ["like"], "mine": "like"},
    "comments": 3, "shares": 4, "years_ago": 2})"));
  QCOMPARE(p.id, 7);
  QCOMPARE(p.owner.username, "asha");
  // The fixture gives no name, so the user name takes its place inside a nested person too.
  QCOMPARE(p.owner.name, "asha");
  QCOMPARE(p.text, "Hello");
  QCOMPARE(p.bg, "sun");
  QCOMPARE(p.bgCss, "x");
  QCOMPARE(p.kind, "photo");
  QCOMPARE(p.visibility, "friends");
  QCOMPARE(p.feeling, "happy");
  QCOMPARE(p.when, "1h");
  QVERIFY(p.bgDark && p.aiMade && p.edited && p.mine && p.suggested);
  QVERIFY(p.canAdmin && p.canShare && p.taggedMe && p.canPin && p.saved && p.pinned);
  QCOMPARE(p.tags.size(), 1);
  QCOMPARE(p.tags[0].username, "ravi");
  QVERIFY(p.held());
  QVERIFY(p.poll);
  QCOMPARE(p.poll->options.size(), 1);
  QCOMPARE(p.media.size(), 1);
  QCOMPARE(p.media[0].url, "/m.jpg");
  QVERIFY(p.card);
  QCOMPARE(p.card->url, "https://e.x");
  QVERIFY(p.shared);
  QCOMPARE(p.shared->id, 3);
  // The group object is not kept as a record; its id and name are copied into two fields of the
  // post.
  QCOMPARE(p.groupId, std::optional<qint64>(9));
  QCOMPARE(p.groupName, "Cooks");
  QCOMPARE(p.reactions.total, 2);
  QCOMPARE(p.reactions.mine, "like");
  QCOMPARE(p.comments, 3);
  QCOMPARE(p.shares, 4);
  QCOMPARE(p.yearsAgo, 2);

  const Post empty = Post::fromJson(Json::object());
  QCOMPARE(empty.owner, Person{});
  // Missing parts stay unset, so code can tell "no poll" from a poll without votes. Owner and
  // reactions are plain members and fall back to their defaults instead.
  QVERIFY(!empty.poll && !empty.card && !empty.shared && !empty.groupId);
  QCOMPARE(empty.reactions, Reactions{});
}

void TestModels::postStatus_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("status");
  QTest::addColumn<bool>("held");
  QTest::addColumn<bool>("waiting");
  // A missing, null or empty status becomes "active", so later code never meets an empty one.
  QTest::newRow("absent") << "{}" << "active" << false << false;
  QTest::newRow("empty") << R"({"status": ""})" << "active" << false << false;
  QTest::newRow("null") << R"({"status": null})" << "active" << false << false;
  QTest::newRow("held") << R"({"status": "held"})" << "held" << true << false;
  QTest::newRow("pending") << R"({"status": "pending"})" << "pending" << false << true;
  // The status is kept as it was sent, but held() compares case, so "Held" is neither held nor
  // waiting.
  QTest::newRow("other") << R"({"status": "Held"})" << "Held" << false << false;
}

void TestModels::postStatus()
{
  QFETCH(QString, fixture);
  QFETCH(QString, status);
  QFETCH(bool, held);
  QFETCH(bool, waiting);
  const Post p = Post::fromJson(Json::parse(fixture.toStdString()));
  QCOMPARE(p.status, status);
  QCOMPARE(p.held(), held);
  QCOMPARE(p.waiting(), waiting);
}

void TestModels::postGroup_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<std::optional<qint64>>("groupId");
  QTest::addColumn<QString>("groupName");
  QTest::newRow("absent") << "{}" << std::optional<qint64>() << "";
  QTest::newRow("null") << R"({"group": null})" << std::optional<qint64>() << "";
  // A group without an id gives 0, not an unset value: the optional tells whether there was a
  // group at all.
  QTest::newRow("name without id") << R"({"group": {"name": "Cooks"}})" << std::optional<qint64>(0)
                                   << "Cooks";
  QTest::newRow("id and name") << R"({"group": {"id": 4, "name": 5}})" << std::optional<qint64>(4) << "5";
}

void TestModels::postGroup()
{
  QFETCH(QString, fixture);
  QFETCH(std::optional<qint64>, groupId);
  QFETCH(QString, groupName);
  const Post p = Post::fromJson(Json::parse(fixture.toStdString()));
  QCOMPARE(p.groupId, groupId);
  QCOMPARE(p.groupName, groupName);
}

void TestModels::postDropsMistypedParts()
{
  // Each part has a type it cannot be read from. The post still loads, with the optional parts
  // unset and the lists empty.
  const Post p = Post::fromJson(parse(R"({
    "poll": [1], "card": "x", "shared": 5, "media": {"url": "a"}, "tags": "asha"})"));
  QVERIFY(!p.poll);
  QVERIFY(!p.card);
  QVERIFY(!p.shared);
  QVERIFY(p.media.isEmpty());
  QVERIFY(p.tags.isEmpty());
  // A poll was a list above and is a text here; both are dropped.
  QVERIFY(!Post::fromJson(parse(R"({"poll": "x"})")).poll);
}

void TestModels::commentFields()
{
  const Comment c = Comment::fromJson(parse(R"({
    "id": 5, "parent_id": 2, "owner": {"username": "ravi"}, "text": "Nice", "when": "now",
    "mine": "true", "reactions": {"total": 1},
    "replies": [{"id": 6, "replies": [{"id": 7}]}, "x", {"id": 8}]})"));
  // The "x" among the replies is skipped, so the reply with id 8 moves up to index 1. The reply to
  // a reply stays under its own parent and is not flattened into the outer list.
  QCOMPARE(c.id, 5);
  QCOMPARE(c.parentId, std::optional<qint64>(2));
  QCOMPARE(c.owner.username, "ravi");
  QCOMPARE(c.text, "Nice");
  QCOMPARE(c.when, "now");
  QVERIFY(c.mine);
  QCOMPARE(c.reactions.total, 1);
  QCOMPARE(c.replies.size(), 2);
  QCOMPARE(c.replies[0]->id, 6);
  QCOMPARE(c.replies[0]->replies.size(), 1);
  QCOMPARE(c.replies[0]->replies[0]->id, 7);
  QCOMPARE(c.replies[1]->id, 8);
}

void TestModels::commentParent_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<std::optional<qint64>>("parentId");
  // Unset means that no parent was named. A parent_id that is present but unreadable becomes 0
  // instead, as the last row shows.
  QTest::newRow("absent") << "{}" << std::optional<qint64>();
  QTest::newRow("null") << R"({"parent_id": null})" << std::optional<qint64>();
  QTest::newRow("number") << R"({"parent_id": 42})" << std::optional<qint64>(42);
  // The integer rule trims the leading blank.
  QTest::newRow("text number") << R"({"parent_id": " 42"})" << std::optional<qint64>(42);
  QTest::newRow("text not a number") << R"({"parent_id": "abc"})" << std::optional<qint64>(0);
}

void TestModels::commentParent()
{
  QFETCH(QString, fixture);
  QFETCH(std::optional<qint64>, parentId);
  QCOMPARE(Comment::fromJson(Json::parse(fixture.toStdString())).parentId, parentId);
}

void TestModels::commentDepthLimit()
{
  // Builds a chain with one reply per level: a depth of 2 gives {"replies": [{"replies": [{}]}]},
  // which is two levels of replies below the top comment.
  const auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
      s += R"({"replies": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i)
      s += "]}";
    return Json::parse(s);
  };
  const Comment deep = Comment::fromJson(nested(Comment::maxDepth));
  int depth = 0;
  // Follows the first reply down to a comment without any and counts the steps, which shows that
  // nothing was cut off at the limit.
  for (const Comment *c = &deep; !c->replies.isEmpty(); c = c->replies[0].get())
    ++depth;
  QCOMPARE(depth, Comment::maxDepth);
  // One level more fails the whole read; the surplus replies are not silently left out.
  QVERIFY_THROWS_EXCEPTION(ReadError, Comment::fromJson(nested(Comment::maxDepth + 1)));
}

void TestModels::noticeFields()
{
  const Notice n = Notice::fromJson(parse(R"({
    "actor": {"username": "asha"}, "kind": "g_held", "text": "Your post is held", "group": "Cooks",
    "when": "1d", "post_id": "12", "group_id": null, "read": 1})"));
  QCOMPARE(n.actor.username, "asha");
  QCOMPARE(n.kind, "g_held");
  QCOMPARE(n.text, "Your post is held");
  QCOMPARE(n.group, "Cooks");
  QCOMPARE(n.when, "1d");
  QCOMPARE(n.postId, std::optional<qint64>(12));
  // A null id is unset, while the 3.5 further down is present but not a whole number and so gives
  // 0.
  QCOMPARE(n.groupId, std::optional<qint64>());
  QVERIFY(n.read);
  const Notice other = Notice::fromJson(parse(R"({"group_id": 3.5})"));
  QCOMPARE(other.postId, std::optional<qint64>());
  QCOMPARE(other.groupId, std::optional<qint64>(0));
}

void TestModels::groupRole_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<std::optional<QString>>("role");
  QTest::addColumn<bool>("member");
  QTest::addColumn<bool>("admin");
  QTest::newRow("absent") << "{}" << std::optional<QString>() << false << false;
  QTest::newRow("null") << R"({"role": null})" << std::optional<QString>() << false << false;
  // An empty role counts as none, the same as null or an absent key.
  QTest::newRow("empty") << R"({"role": ""})" << std::optional<QString>() << false << false;
  QTest::newRow("admin") << R"({"role": "admin"})" << std::optional<QString>("admin") << true << true;
  QTest::newRow("member") << R"({"role": "member"})" << std::optional<QString>("member") << true
                          << false;
  // A pending request does have a role but does not make a member. Only "admin" and "member" do in
  // this table, and an admin counts as both.
  QTest::newRow("pending") << R"({"role": "pending"})" << std::optional<QString>("pending") << false
                           << false;
  // A number is turned into text and kept, but matches no known role.
  QTest::newRow("number") << R"({"role": 5})" << std::optional<QString>("5") << false << false;
}

void TestModels::groupRole()
{
  QFETCH(QString, fixture);
  QFETCH(std::optional<QString>, role);
  QFETCH(bool, member);
  QFETCH(bool, admin);
  const Group g = Group::fromJson(Json::parse(fixture.toStdString()));
  QCOMPARE(g.role, role);
  QCOMPARE(g.isMember(), member);
  QCOMPARE(g.isAdmin(), admin);

  // This part does not use the row's values. It checks the remaining fields, with numbers and
  // flags partly sent as text.
  const Group full = Group::fromJson(parse(R"({"id": 3, "members": "10", "name": "Cooks",
    "about": "We cook", "rules": "Be kind", "cover": "/c.jpg", "privacy": "private",
    "owner": "asha", "approve_posts": "true"})"));
  QCOMPARE(full.id, 3);
  QCOMPARE(full.members, 10);
  QCOMPARE(full.name, "Cooks");
  QCOMPARE(full.about, "We cook");
  QCOMPARE(full.rules, "Be kind");
  QCOMPARE(full.cover, "/c.jpg");
  QCOMPARE(full.owner, "asha");
  QVERIFY(full.isPrivate());
  QVERIFY(full.approvePosts);
  // The privacy value is compared with its case, so "Private" does not make a group private.
  QVERIFY(!Group::fromJson(parse(R"({"privacy": "Private"})")).isPrivate());
}

void TestModels::reactionsTop()
{
  const Reactions r = Reactions::fromJson(parse(R"({"total": "3", "top": ["like", null, 3], "mine": "love"})"));
  QCOMPARE(r.total, 3);
  // The elements of this list go through the text rule and none is skipped: null becomes "" and 3
  // becomes "3". Lists of records differ, since they drop what is not an object.
  QCOMPARE(r.top, QStringList({"like", "", "3"}));
  QCOMPARE(r.mine, "love");
}

void TestModels::reactionsOfNonObject()
{
  // Anything that is not an object reads as no reactions at all, without an error. A wrong type
  // one level further in, at "top", does fail.
  for (const char *v : {"null", "\"x\"", "[1]", "3"})
    QCOMPARE(Reactions::fromJson(Json::parse(v)), Reactions{});
  QCOMPARE(Post::fromJson(parse(R"({"reactions": null})")).reactions, Reactions{});
}

void TestModels::pollAndOptions()
{
  const auto poll = Poll::fromJson(parse(R"({"options": [
      {"id": 1, "pct": "40", "text": "Yes"}, "no", {"id": 2, "pct": 60.0, "text": null},
      {"id": 3, "text": 7}], "total": 10, "mine": "2"})"));
  QVERIFY(poll);
  // The text "no" is not an option and is skipped, so the indexes below count objects only.
  QCOMPARE(poll->options.size(), 3);
  QCOMPARE(poll->options[0], (PollOption{1, 40, "Yes"}));
  // 60.0 has a point, so the integer rule gives 0 and not 60, while the text "40" in the first
  // option is read as 40.
  QCOMPARE(poll->options[1], (PollOption{2, 0, ""}));
  QCOMPARE(poll->options[2], (PollOption{3, 0, "7"}));
  QCOMPARE(poll->total, 10);
  QCOMPARE(poll->mine, 2);
  // A value that is not an object gives no poll, rather than a poll without options.
  QVERIFY(!Poll::fromJson(parse("[]")));
  QVERIFY(!Poll::fromJson(Json()));
}

void TestModels::mediaItem()
{
  const Post p = Post::fromJson(parse(R"({"media": ["a", {"url": 5}, {"video": true, "audio": true,
    "sticker": true}, {"video": 1, "audio": "true", "sticker": 1.0}]})"));
  QCOMPARE(p.media.size(), 3);
  // A number as the address is turned into text by the text rule.
  QCOMPARE(p.media[0], (MediaItem{"5", false, false, false}));
  QCOMPARE(p.media[1], (MediaItem{"", true, true, true}));
  // Media flags take nothing but JSON true, so 1, "true" and 1.0 all read as false here, although
  // the shared rule would accept each of them.
  QCOMPARE(p.media[2], (MediaItem{"", false, false, false}));
}

void TestModels::linkCardRaw()
{
  const auto card = LinkCard::fromJson(parse(R"({"kind": "life", "url": "u", "title": "Moved",
    "thumb": "t.png", "day": "2020-01-02", "place": null, "extra": 3})"));
  QVERIFY(card);
  QCOMPARE(card->kind, "life");
  QCOMPARE(card->url, "u");
  QCOMPARE(card->title, "Moved");
  QCOMPARE(card->thumb, "t.png");
  // raw keeps members that have no field of their own, with their JSON type: this one is still a
  // number and not the text "3".
  QVERIFY(card->raw["extra"] == Json(3));
  QCOMPARE(card->rawText("day"), "2020-01-02");
  // rawText() gives empty text for a null member and for a missing one, so callers need no check
  // of their own.
  QCOMPARE(card->rawText("place"), "");
  QCOMPARE(card->rawText("missing"), "");
  QVERIFY(!LinkCard::fromJson(parse("\"https://e.x\"")));
}

void TestModels::sharedPost()
{
  const Post p = Post::fromJson(parse(R"({"kind": "share", "shared": {"id": "3",
    "owner": {"username": "ravi", "name": ""}, "text": "Orig", "bg_css": "c", "when": "2d",
    "bg_dark": 1, "media": [{"url": "/x.mp4", "video": true}], "card": {"kind": "link"}}})"));
  QVERIFY(p.shared);
  const SharedPost &s = *p.shared;
  QCOMPARE(s.id, 3);
  // The name was sent empty, so the fallback to the user name works inside a shared post as well.
  QCOMPARE(s.owner.name, "ravi");
  QCOMPARE(s.text, "Orig");
  QCOMPARE(s.bgCss, "c");
  QCOMPARE(s.when, "2d");
  QVERIFY(s.bgDark);
  QCOMPARE(s.media.size(), 1);
  QVERIFY(s.media[0].video);
  QVERIFY(s.card);
  QCOMPARE(s.card->kind, "link");
}

void TestModels::bgColors_data()
{
  QTest::addColumn<QString>("css");
  QTest::addColumn<QList<QRgb>>("colours");
  QTest::newRow("empty") << "" << QList<QRgb>{};
  // The short three-digit form is not recognised; a colour needs six hex digits.
  QTest::newRow("three digits") << "#abc" << QList<QRgb>{};
  // A single colour is returned twice, so a caller that needs two ends for a gradient gets them.
  // The leading FF in the expected value is full opacity.
  QTest::newRow("one colour twice") << "background: #FF8800" << QList<QRgb>{0xFFFF8800, 0xFFFF8800};
  QTest::newRow("gradient") << "linear-gradient(135deg, #2dd4bf 0%, #0284C7 100%)"
                            << QList<QRgb>{0xFF2DD4BF, 0xFF0284C7};
  QTest::newRow("three") << "#000000,#ffffff,#123456" << QList<QRgb>{0xFF000000, 0xFFFFFFFF, 0xFF123456};
  // The last two digits are ignored, not read as opacity.
  QTest::newRow("eight digits take the first six") << "#11223344" << QList<QRgb>{0xFF112233, 0xFF112233};
  // The search goes on right after a match, so two colours with nothing between them are both
  // found.
  QTest::newRow("no overlap") << "#abcdef#123456" << QList<QRgb>{0xFFABCDEF, 0xFF123456};
  // The first two hashes fail because another hash comes before six digits are reached. The third
  // one matches with cdef01, and the final 2 is left over.
  QTest::newRow("hash inside digits") << "##ab#cdef012" << QList<QRgb>{0xFFCDEF01, 0xFFCDEF01};
  // The first candidate has only five hex digits before the g and the second has only five in all,
  // so neither counts.
  QTest::newRow("not hex") << "#abcdeg #12345" << QList<QRgb>{};
}

void TestModels::bgColors()
{
  QFETCH(QString, css);
  QFETCH(QList<QRgb>, colours);
  QList<QRgb> got;
  // Compares packed ARGB numbers, so the way a QColor stores its parts does not matter.
  for (const QColor &c : models::bgColors(css))
    got << c.rgba();
  QCOMPARE(got, colours);
}

void TestModels::postExtras()
{
  PostExtras none;
  QVERIFY(none.isEmpty());
  QVERIFY(none.fields().empty());
  QVERIFY(none.files().empty());

  PostExtras extras;
  // One file is given by its path and the other by its bytes, and both kinds must come out of
  // files().
  extras.voice = {UploadFile{"v1.m4a", QString("/tmp/v1.m4a"), {}}, UploadFile{"v2.m4a", {}, QByteArray("b")}};
  extras.stickerFiles = {UploadFile{"s.png", {}, QByteArray("png")}};
  extras.stickers = {"https://s/1.png", "https://s/2.png"};
  QVERIFY(!extras.isEmpty());
  // Sticker addresses share a single form field, joined by commas. Voice and sticker files do not
  // show up among the fields at all.
  QCOMPARE(extras.fields(), (TextMap{{"stickers", "https://s/1.png,https://s/2.png"}}));
  const UploadFiles files = extras.files();
  // Two voice files and one sticker file make three. Entries may repeat a field name, and the
  // order is voice first, then stickers. The cast is there because QCOMPARE wants the same type on
  // both sides.
  QCOMPARE(files.size(), size_t(3));
  QCOMPARE(files[0].first, "voice");
  QCOMPARE(files[0].second.name, "v1.m4a");
  QCOMPARE(files[1].first, "voice");
  QCOMPARE(files[1].second.name, "v2.m4a");
  QCOMPARE(files[2].first, "sticker_files");

  PostExtras made;
  made.made = {"https://f/1.png"};
  // A single filled list is enough to make the extras non-empty.
  QVERIFY(!made.isEmpty());
  QCOMPARE(made.fields(), (TextMap{{"made", "https://f/1.png"}}));
}

void TestModels::metaLimits_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<qint64>("bgMaxChars");
  QTest::addColumn<qint64>("pollMax");
  QTest::newRow("absent") << "" << qint64(200) << qint64(6);
  QTest::newRow("null") << "null" << qint64(200) << qint64(6);
  // A limit of 0 counts as not given and brings back the defaults, 200 characters and 6 poll
  // options. Values the integer rule cannot read end up the same way, because they turn into 0
  // first.
  QTest::newRow("0") << "0" << qint64(200) << qint64(6);
  QTest::newRow("letters") << R"("abc")" << qint64(200) << qint64(6);
  QTest::newRow("fraction") << "4.0" << qint64(200) << qint64(6);
  QTest::newRow("500") << "500" << qint64(500) << qint64(500);
  QTest::newRow("text 120") << R"("120")" << qint64(120) << qint64(120);
  QTest::newRow("4") << "4" << qint64(4) << qint64(4);
  // Only zero is replaced, so a negative limit passes through as it is.
  QTest::newRow("-1 stays") << "-1" << qint64(-1) << qint64(-1);
}

void TestModels::metaLimits()
{
  QFETCH(QString, value);
  QFETCH(qint64, bgMaxChars);
  QFETCH(qint64, pollMax);
  Json reply = Json::object();
  if (!value.isEmpty()) {
    reply["bg_max_chars"] = Json::parse(value.toStdString());
    // Both limits get the same value, so each row also shows that neither one is capped: 500 stays
    // 500 for the poll as well.
    reply["poll_max"] = reply["bg_max_chars"];
  }
  const Meta meta = Meta::fromJson(reply);
  QCOMPARE(meta.bgMaxChars, bgMaxChars);
  QCOMPARE(meta.pollMax, pollMax);
}

void TestModels::metaLists()
{
  const Meta m = Meta::fromJson(parse(R"({
    "me": {"username": "asha"},
    "reactions": [{"key": "like", "label": "Like", "emoji": "👍"}, "love", {"key": "wow", "label": 3}],
    "visibility": [{"key": "public", "label": "Public"}],
    "life_kinds": [{"key": "job"}], "relationships": [{"key": "single"}],
    "birthday_show": {"key": "all"},
    "backgrounds": [{"key": "sun", "css": "#ff0000", "dark": "true"}, {"key": "sea", "dark": "1"}, 7],
    "flier_shapes": [{"key": "round"}], "flier_decor": [{"key": "stars"}],
    "flier_themes": [{"key": "t", "label": "Teal", "css": "#2dd4bf"}, null],
    "posting_ok": false})"));
  QCOMPARE(m.me.username, "asha");
  QCOMPARE(m.reactions.size(), 2);
  // The bare text "love" in the fixture is skipped, so "wow" becomes the second choice. Its label
  // is the number 3 turned into text, and its missing emoji stays empty.
  QCOMPARE(m.reactions[0], (Choice{"like", "Like", "👍"}));
  QCOMPARE(m.reactions[1], (Choice{"wow", "3", ""}));
  QCOMPARE(m.visibility, (QList<Choice>{{"public", "Public", ""}}));
  QCOMPARE(m.lifeKinds.size(), 1);
  QCOMPARE(m.relationships.size(), 1);
  // An object was sent where a list belongs, which reads as no choices instead of failing.
  QVERIFY(m.birthdayShow.isEmpty());
  // "dark" follows the shared flag rule: the text "true" is true, but the text "1" is not. The 7
  // is dropped from the list.
  QCOMPARE(m.backgrounds, (QList<Background>{{"sun", "#ff0000", true}, {"sea", "", false}}));
  QCOMPARE(m.flierShapes.size(), 1);
  QCOMPARE(m.flierDecor.size(), 1);
  QCOMPARE(m.flierThemes, (QList<FlierTheme>{{"t", "Teal", "#2dd4bf"}}));
  QCOMPARE(Meta::choices(parse(R"([{"key": "a"}, "b"])")).size(), 1);
  QCOMPARE(Meta::fromJson(Json::object()).me, Person{});
}

void TestModels::metaCardKinds()
{
  QVERIFY(Meta::fromJson(Json::object()).cardKinds.isEmpty());
  QVERIFY(Meta::fromJson(parse(R"({"card_kinds": null})")).cardKinds.isEmpty());
  const Meta m = Meta::fromJson(parse(R"({"card_kinds": {"link": "Link", "n": 5, "z": null}})"));
  // Values go through the text rule. A null keeps its key with an empty label, so the kind is
  // still known to exist.
  QCOMPARE(m.cardKinds, (QMap<QString, QString>{{"link", "Link"}, {"n", "5"}, {"z", ""}}));
}

void TestModels::metaLookup_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("emoji");
  QTest::newRow("listed") << "love" << "Love" << "❤️";
  // The fixture lists this key twice and the lookup stops at the first match, so "Ha" and its
  // emoji are never returned.
  QTest::newRow("listed twice: first wins") << "haha" << "Haha" << "😂";
  // An unknown key gets the label and emoji of a like, so there is something to show for kinds the
  // server did not list.
  QTest::newRow("not listed") << "angry" << "Like" << "👍";
  QTest::newRow("case matters") << "Love" << "Like" << "👍";
  // This entry is found, so its missing emoji stays empty: the fallback is for missing entries,
  // not for empty values inside one.
  QTest::newRow("empty key matches only an empty key") << "" << "Blank" << "";
}

void TestModels::metaLookup()
{
  QFETCH(QString, kind);
  QFETCH(QString, label);
  QFETCH(QString, emoji);
  const Meta m = Meta::fromJson(parse(R"({"reactions": [
    {"key": "love", "label": "Love", "emoji": "❤️"}, {"key": "haha", "label": "Haha", "emoji": "😂"},
    {"key": "haha", "label": "Ha", "emoji": "x"}, {"key": "", "label": "Blank"}]})"));
  QCOMPARE(m.labelOf(kind), label);
  QCOMPARE(m.emojiOf(kind), emoji);
  // With no choices at all, even the empty key falls back, since nothing is left to match it.
  QCOMPARE(Meta{}.labelOf(kind), "Like");
  QCOMPARE(Meta{}.emojiOf(kind), "👍");
}

void TestModels::feedAd()
{
  const FeedAd ad = FeedAd::fromJson(parse(R"({"id": 11, "after": "3", "owner": "shop",
    "name": "Shop", "avatar": "/s.png", "headline": "Sale", "text": "Half price", "cta": "/shop",
    "cta_label": "Buy", "why_city": "Pune", "category_label": "Clothes", "verified": 1,
    "media": ["x", {"url": "/1.jpg"}, {"video": true}]})"));
  QCOMPARE(ad.id, 11);
  QCOMPARE(ad.after, 3);
  QCOMPARE(ad.owner, "shop");
  QCOMPARE(ad.name, "Shop");
  QCOMPARE(ad.avatar, "/s.png");
  QCOMPARE(ad.headline, "Sale");
  QCOMPARE(ad.text, "Half price");
  QCOMPARE(ad.cta, "/shop");
  QCOMPARE(ad.ctaLabel, "Buy");
  QCOMPARE(ad.whyCity, "Pune");
  QCOMPARE(ad.categoryLabel, "Clothes");
  // Ads use the strict rule, so the 1 in the fixture does not make the ad verified.
  QVERIFY(!ad.verified);
  // The text "x" is skipped. An item without an address is kept with an empty one.
  QCOMPARE(ad.media, (QList<AdMedia>{{"/1.jpg", false}, {"", true}}));
  const FeedAd bare = FeedAd::fromJson(parse(R"({"media": null})"));
  QCOMPARE(bare.after, 0);
  QVERIFY(bare.media.isEmpty());
}

void TestModels::feedAdList_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("count");
  QTest::newRow("null") << "null" << 0;
  QTest::newRow("empty list") << "[]" << 0;
  QTest::newRow("text and ad") << R"(["x", {"id": 1}])" << 1;
  // The null between the two ads is skipped and does not end the list.
  QTest::newRow("two ads") << R"([{"id": 1}, null, {"id": 2}])" << 2;
}

void TestModels::feedAdList()
{
  QFETCH(QString, value);
  QFETCH(int, count);
  QCOMPARE(FeedAd::listOf(Json::parse(value.toStdString())).size(), count);
  // A reply without any "ads" member must give an empty list too, not an error.
  QVERIFY(FeedAd::listOf(field(Json::object(), "ads")).isEmpty());
}

void TestModels::bizInfo_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("name");   // empty: no details
  QTest::newRow("null") << "null" << "";
  QTest::newRow("text") << R"("Shop")" << "";
  QTest::newRow("list") << R"([{"name": "Shop"}])" << "";
  // The name decides whether there are details at all; other filled fields do not make up for a
  // missing one.
  QTest::newRow("no name") << R"({"phone": "98", "shop": "/s"})" << "";
  QTest::newRow("empty name") << R"({"name": "", "phone": "98"})" << "";
  QTest::newRow("null name") << R"({"name": null})" << "";
  QTest::newRow("name") << R"({"name": "Shop"})" << "Shop";
  // The name is read by the text rule before it is tested, so a number is good enough.
  QTest::newRow("number name") << R"({"name": 5})" << "5";
}

void TestModels::bizInfo()
{
  QFETCH(QString, value);
  QFETCH(QString, name);
  const auto biz = BizInfo::maybe(Json::parse(value.toStdString()));
  // An empty expected name stands for "no details", so the optional must be set exactly when the
  // row names one.
  QCOMPARE(bool(biz), !name.isEmpty());
  if (biz)
    QCOMPARE(biz->name, name);
}

void TestModels::bizInfoFields()
{
  const auto biz = BizInfo::maybe(parse(R"({"username": "shop", "name": "Shop",
    "category_label": "Food", "about": "Fresh", "phone": 9876543210, "website": "https://w",
    "city": "Pune", "shop": "/shop", "verified": true})"));
  QVERIFY(biz);
  QCOMPARE(biz->username, "shop");
  QCOMPARE(biz->categoryLabel, "Food");
  QCOMPARE(biz->about, "Fresh");
  // The phone came as a JSON number that is too large for 32 bits, and it must arrive as text with
  // every digit in place.
  QCOMPARE(biz->phone, "9876543210");
  QCOMPARE(biz->website, "https://w");
  QCOMPARE(biz->city, "Pune");
  QCOMPARE(biz->shop, "/shop");
  QVERIFY(biz->verified);
}

void TestModels::sharedPostIsSeenByEveryHolder()
{
  const Json page = parse(R"({"items": [{"id": 1, "shares": 2}, {"id": 2}, "x"]})");
  // refsOf() skips the "x" like the other list readers, but returns references to shared posts
  // instead of separate values.
  const QList<PostRef> feed = refsOf<PostRef>(page, "items");
  QCOMPARE(feed.size(), 2);
  // Copying the reference does not copy the post, so both lists lead to the same object.
  const QList<PostRef> saved{feed[0]};  // another screen's list holding the same post
  // The spy has to exist before the first change, since it records only signals sent after it was
  // made.
  QSignalSpy spy(RecordHub::instance(), &RecordHub::postChanged);

  // Changes are made through the setters because they are what announces them; the hub is one
  // shared object that reports for all posts.
  Post &post = *feed[0];
  post.setReactions(Reactions::fromJson(parse(R"({"total": 1, "top": ["love"], "mine": "love"})")));
  post.setPoll(Poll::fromJson(parse(R"({"total": 1, "mine": 3})")));
  post.setSaved(true);
  post.setPinned(true);
  post.addShare();

  const Post &seen = *saved[0];
  QCOMPARE(seen.reactions.mine, "love");
  QCOMPARE(seen.poll->mine, 3);
  QVERIFY(seen.saved);
  QVERIFY(seen.pinned);
  // The fixture started at 2 shares and addShare() added one.
  QCOMPARE(seen.shares, 3);
  // Five calls were made above and each sends exactly one signal. A setter that sent none or two
  // would show up here.
  QCOMPARE(spy.size(), 5);
  // The signal carries the address of the changed post, so a listener can tell whether it concerns
  // the one it shows.
  for (const auto &args : spy)
    QCOMPARE(args.at(0).value<const Post *>(), feed[0].get());
  // The second post in the same list must not be touched.
  QCOMPARE(feed[1]->shares, 0);
}

void TestModels::sharedCommentNotifies()
{
  const Comment top = Comment::fromJson(parse(R"({"id": 1, "replies": [{"id": 2}]})"));
  // Replies are held by reference, so this is the very object inside the parent comment and not a
  // copy of it.
  const CommentRef reply = top.replies[0];
  const QList<CommentRef> elsewhere{reply};
  QSignalSpy spy(RecordHub::instance(), &RecordHub::commentChanged);
  reply->setReactions(Reactions::fromJson(parse(R"({"total": 4, "mine": "like"})")));
  QCOMPARE(elsewhere[0]->reactions.total, 4);
  // The change is visible through the parent as well, although only the reply was addressed.
  QCOMPARE(top.replies[0]->reactions.mine, "like");
  QCOMPARE(spy.size(), 1);
  // The signal names the reply itself, not the comment above it.
  QCOMPARE(spy[0].at(0).value<const Comment *>(), reply.get());
}

// Runs with a core application only, so these tests need no display. QColor works without a GUI
// application.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"

/*
 * Turns the server's JSON into the social records and announces in-place edits of them. The
 * fromJson functions read members by key through the tolerant readers, and larger records build
 * their parts from smaller ones: a Post takes in Person, Poll, MediaItem, LinkCard, SharedPost and
 * Reactions. Post and Comment can be handed out as shared pointers; their set functions change the
 * field, then emit on the single RecordHub with the record's address. The remaining helpers look
 * up reactions, collect upload parts and pick colours out of CSS.
 */
#include "models.h"

#include "json_read.h"

#include <algorithm>

using namespace tolerant;

// In the readers of records with a member named "text", that member hides tolerant::text:
// they name it with a using-declaration of their own.

Person Person::fromJson(const Json &obj)
{
  Person p;
  p.username = text(obj, "username");
  p.name = text(obj, "name");
  // Must follow the reading of username, which it copies: {"username": "ana"} gives the name "ana"
  // too.
  if (p.name.isEmpty())
    p.name = p.username;
  p.avatar = text(obj, "avatar");
  p.when = text(obj, "when");
  p.role = text(obj, "role");
  p.day = text(obj, "day");
  p.state = text(obj, "state");
  p.until = text(obj, "until");
  p.mutual = integer(obj, "mutual");
  p.age = integer(obj, "age");
  p.kind = text(obj, "kind");
  p.close = flag(obj, "close");
  return p;
}

Reactions Reactions::fromJson(const Json &v)
{
  Reactions r;
  r.total = integer(v, "total");
  // A "top" of a wrong type throws out of here, so it also fails the Post or Comment being read.
  for (const Json &key : strictList(v, "top"))
    r.top.push_back(text(key));
  r.mine = text(v, "mine");
  return r;
}

PollOption PollOption::fromJson(const Json &obj)
{
  using tolerant::text;
  PollOption o;
  o.id = integer(obj, "id");
  o.pct = integer(obj, "pct");
  o.text = text(obj, "text");
  return o;
}

std::optional<Poll> Poll::fromJson(const Json &v)
{
  // An absent Poll, not an empty one, marks a post without a poll.
  if (!v.is_object())
    return std::nullopt;
  Poll p;
  p.options = listOf<PollOption>(v, "options");
  p.total = integer(v, "total");
  p.mine = integer(v, "mine");
  return p;
}

MediaItem MediaItem::fromJson(const Json &obj)
{
  MediaItem m;
  m.url = text(obj, "url");
  // These three go through trueOnly, which accepts just JSON true; the other booleans here use
  // flag.
  m.video = trueOnly(obj, "video");
  m.audio = trueOnly(obj, "audio");
  m.sticker = trueOnly(obj, "sticker");
  return m;
}

QString LinkCard::rawText(const QString &key) const
{
  return text(raw, key.toStdString());
}

namespace {

// The card as read, less members nested too deeply to copy safely.
Json rawCard(const Json &card)
{
  if (!nestedDeeperThan(card, maxNesting))
    return card;
  // Only a card over the limit is rebuilt member by member, so one deep member does not cost the
  // others.
  Json out = Json::object();
  // Members sit one level below the card, hence the limit less one: were maxNesting 5, a member 4
  // deep would stay and one 5 deep would be dropped.
  for (auto it = card.begin(); it != card.end(); ++it)
    if (!nestedDeeperThan(*it, maxNesting - 1))
      out[it.key()] = *it;
  return out;
}

} // namespace

std::optional<LinkCard> LinkCard::fromJson(const Json &v)
{
  if (!v.is_object())
    return std::nullopt;
  LinkCard c;
  c.kind = text(v, "kind");
  c.url = text(v, "url");
  c.title = text(v, "title");
  c.thumb = text(v, "thumb");
  // Keeps members that have no field of their own within reach of rawText.
  c.raw = rawCard(v);
  return c;
}

// A SharedPost has no shared post of its own, so a chain of shares is read one level deep and
// cannot recurse.
std::optional<SharedPost> SharedPost::fromJson(const Json &v)
{
  using tolerant::text;
  if (!v.is_object())
    return std::nullopt;
  SharedPost s;
  s.id = integer(v, "id");
  s.owner = Person::fromJson(object(v, "owner"));
  s.text = text(v, "text");
  s.bgCss = text(v, "bg_css");
  s.when = text(v, "when");
  s.bgDark = flag(v, "bg_dark");
  s.media = listOf<MediaItem>(v, "media");
  s.card = LinkCard::fromJson(field(v, "card"));
  return s;
}

Post Post::fromJson(const Json &obj)
{
  using tolerant::text;
  Post p;
  p.id = integer(obj, "id");
  p.owner = Person::fromJson(object(obj, "owner"));
  p.text = text(obj, "text");
  p.bg = text(obj, "bg");
  p.bgCss = text(obj, "bg_css");
  p.kind = text(obj, "kind");
  p.visibility = text(obj, "visibility");
  p.feeling = text(obj, "feeling");
  p.when = text(obj, "when");
  p.bgDark = flag(obj, "bg_dark");
  p.aiMade = flag(obj, "ai_made");
  p.edited = flag(obj, "edited");
  p.mine = flag(obj, "mine");
  p.suggested = flag(obj, "suggested");
  p.canAdmin = flag(obj, "can_admin");
  p.canShare = flag(obj, "can_share");
  p.taggedMe = flag(obj, "tagged_me");
  p.canPin = flag(obj, "can_pin");
  p.tags = listOf<Person>(obj, "tags");
  p.status = text(obj, "status");
  // The read above has overwritten the member's default, so it is put back here; held() and
  // waiting() are then both false.
  if (p.status.isEmpty())
    p.status = QStringLiteral("active");
  p.poll = Poll::fromJson(field(obj, "poll"));
  p.saved = flag(obj, "saved");
  p.pinned = flag(obj, "pinned");
  p.media = listOf<MediaItem>(obj, "media");
  p.card = LinkCard::fromJson(field(obj, "card"));
  p.shared = SharedPost::fromJson(field(obj, "shared"));
  const Json &group = object(obj, "group");
  // Tests the raw field, because reading the id unconditionally would give groupId a value even
  // for a post outside any group.
  if (!field(obj, "group").is_null()) {
    p.groupId = integer(group, "id");
    p.groupName = text(group, "name");
  }
  p.reactions = Reactions::fromJson(field(obj, "reactions"));
  p.comments = integer(obj, "comments");
  p.shares = integer(obj, "shares");
  p.yearsAgo = integer(obj, "years_ago");
  return p;
}

PostRef Post::refFromJson(const Json &obj)
{
  // Each call makes a new record: reading the same post twice gives two, and an edit to one does
  // not reach the other.
  return std::make_shared<Post>(fromJson(obj));
}

void Post::setReactions(Reactions value)
{
  // The field changes before the signal goes out, since directly connected slots run inside the
  // emit and read the record. The other set functions keep this order.
  reactions = std::move(value);
  emit RecordHub::instance()->postChanged(this);
}

void Post::setPoll(std::optional<Poll> value)
{
  poll = std::move(value);
  emit RecordHub::instance()->postChanged(this);
}

void Post::setSaved(bool value)
{
  // There is no test for an equal value, so the signal does not prove that anything changed.
  saved = value;
  emit RecordHub::instance()->postChanged(this);
}

void Post::setPinned(bool value)
{
  pinned = value;
  emit RecordHub::instance()->postChanged(this);
}

void Post::addShare()
{
  ++shares;
  emit RecordHub::instance()->postChanged(this);
}

namespace {

Comment readComment(const Json &obj, int depth)
{
  // The top comment has depth 0, so replies at depth 100 still pass and depth 101 throws.
  if (depth > Comment::maxDepth)
    throw ReadError("comment replies are nested too deeply");
  Comment c;
  c.id = integer(obj, "id");
  c.parentId = optInteger(obj, "parent_id");
  c.owner = Person::fromJson(object(obj, "owner"));
  c.text = text(obj, "text");
  c.when = text(obj, "when");
  c.mine = flag(obj, "mine");
  // Each reply becomes a shared record of its own, so it can be edited and announced by its
  // address like a top comment.
  c.replies = objectsOf(field(obj, "replies"), [depth](const Json &e) {
    return std::make_shared<Comment>(readComment(e, depth + 1));
  });
  c.reactions = Reactions::fromJson(field(obj, "reactions"));
  return c;
}

} // namespace

Comment Comment::fromJson(const Json &obj)
{
  return readComment(obj, 0);
}

CommentRef Comment::refFromJson(const Json &obj)
{
  return std::make_shared<Comment>(fromJson(obj));
}

void Comment::setReactions(Reactions value)
{
  reactions = std::move(value);
  emit RecordHub::instance()->commentChanged(this);
}

Notice Notice::fromJson(const Json &obj)
{
  using tolerant::text;
  Notice n;
  n.actor = Person::fromJson(object(obj, "actor"));
  n.kind = text(obj, "kind");
  n.text = text(obj, "text");
  n.group = text(obj, "group");
  n.when = text(obj, "when");
  n.postId = optInteger(obj, "post_id");
  n.groupId = optInteger(obj, "group_id");
  n.read = flag(obj, "read");
  return n;
}

bool Group::isMember() const
{
  // An absent role compares unequal to both texts, so it is no membership, and neither is
  // "pending".
  return role == QLatin1String("admin") || role == QLatin1String("member");
}

Group Group::fromJson(const Json &obj)
{
  Group g;
  g.id = integer(obj, "id");
  g.members = integer(obj, "members");
  g.name = text(obj, "name");
  g.about = text(obj, "about");
  g.rules = text(obj, "rules");
  g.cover = text(obj, "cover");
  g.privacy = text(obj, "privacy");
  g.owner = text(obj, "owner");
  // An empty text leaves role absent, so "no role" has one form only.
  if (QString role = text(obj, "role"); !role.isEmpty())
    g.role = std::move(role);
  g.approvePosts = flag(obj, "approve_posts");
  return g;
}

UploadFiles PostExtras::files() const
{
  UploadFiles out;
  // Every file gets its own entry under the same name: two recordings give two "voice" entries.
  for (const UploadFile &f : voice)
    out.emplace_back(QStringLiteral("voice"), f);
  for (const UploadFile &f : stickerFiles)
    out.emplace_back(QStringLiteral("sticker_files"), f);
  return out;
}

TextMap PostExtras::fields() const
{
  TextMap out;
  if (!stickers.isEmpty())
    out.emplace_back(QStringLiteral("stickers"), stickers.join(u','));
  if (!made.isEmpty())
    out.emplace_back(QStringLiteral("made"), made.join(u','));
  return out;
}

bool PostExtras::isEmpty() const
{
  return voice.empty() && stickerFiles.empty() && stickers.isEmpty() && made.isEmpty();
}

namespace models {

namespace {

// The six hex digits after css[at] as a number, or -1.
int rgbAt(const QString &css, qsizetype at)
{
  // '#' and six digits need seven characters; this keeps the loop inside the string, as for a
  // closing "#fff".
  if (css.size() - at < 7)
    return -1;
  int rgb = 0;
  for (qsizetype i = at + 1; i < at + 7; ++i) {
    const int d = digitValue(css[i], true);
    if (d < 0)
      return -1;
    // Each digit moves the earlier ones up four bits: "#1a2b3c" goes 0x1, 0x1a, 0x1a2 and so on.
    // Six digits fill 24 bits, so no valid colour is negative and -1 is free to mean failure.
    rgb = rgb * 16 + d;
  }
  return rgb;
}

} // namespace

QList<QColor> bgColors(const QString &css)
{
  QList<QColor> out;
  for (qsizetype i = css.indexOf(u'#'); i >= 0; i = css.indexOf(u'#', i)) {
    const int rgb = rgbAt(css, i);
    if (rgb < 0) {
      // Steps past this '#' only, as a valid colour may start within the characters just tested:
      // in "#fff,#102030" the first fails at the comma and the second is still found.
      ++i;
      continue;
    }
    out.push_back(QColor::fromRgba(0xFF000000u | quint32(rgb)));
    // Skips the '#' and its six digits; of "#10203040" just 0x102030 is used, and the search goes
    // on at "40".
    i += 7;
  }
  if (out.size() == 1)
    out.push_back(out.front());
  return out;
}

} // namespace models

Choice Choice::fromJson(const Json &obj)
{
  // Values fill the members in declaration order; all are QString, so reordering Choice's fields
  // would swap them without a compile error.
  return {text(obj, "key"), text(obj, "label"), text(obj, "emoji")};
}

Background Background::fromJson(const Json &obj)
{
  return {text(obj, "key"), text(obj, "css"), flag(obj, "dark")};
}

FlierTheme FlierTheme::fromJson(const Json &obj)
{
  return {text(obj, "key"), text(obj, "label"), text(obj, "css")};
}

const Choice &Meta::like()
{
  static const Choice value{QStringLiteral("like"), QStringLiteral("Like"), QStringLiteral("👍")};
  return value;
}

namespace {

// The pointer leads into the given list, so it must not be kept beyond a change to that list.
const Choice *findReaction(const QList<Choice> &reactions, const QString &kind)
{
  for (const Choice &c : reactions)
    if (c.key == kind)
      return &c;
  return nullptr;
}

qint64 orDefault(qint64 value, qint64 fallback)
{
  // Zero counts as "not given": a poll_max of 0 becomes 6, while 4 stays 4.
  return value == 0 ? fallback : value;
}

} // namespace

QString Meta::labelOf(const QString &kind) const
{
  // While reactions is empty, as in a default-built Meta, every kind gets like()'s label.
  const Choice *c = findReaction(reactions, kind);
  return c ? c->label : like().label;
}

QString Meta::emojiOf(const QString &kind) const
{
  const Choice *c = findReaction(reactions, kind);
  return c ? c->emoji : like().emoji;
}

QList<Choice> Meta::choices(const Json &v)
{
  return listOf<Choice>(v);
}

Meta Meta::fromJson(const Json &obj)
{
  Meta m;
  m.me = Person::fromJson(object(obj, "me"));
  m.reactions = choices(field(obj, "reactions"));
  m.visibility = choices(field(obj, "visibility"));
  m.lifeKinds = choices(field(obj, "life_kinds"));
  m.relationships = choices(field(obj, "relationships"));
  m.birthdayShow = choices(field(obj, "birthday_show"));
  m.backgrounds = listOf<Background>(obj, "backgrounds");
  m.bgMaxChars = orDefault(integer(obj, "bg_max_chars"), defaultBgMaxChars);
  m.cardKinds = textMap(object(obj, "card_kinds"));
  m.pollMax = orDefault(integer(obj, "poll_max"), defaultPollMax);
  m.flierShapes = choices(field(obj, "flier_shapes"));
  m.flierDecor = choices(field(obj, "flier_decor"));
  m.flierThemes = listOf<FlierTheme>(obj, "flier_themes");
  return m;
}

bool holdsRecord(const QList<PostRef> &rows, const Post *post) {
  // Compares addresses and never dereferences post.
  return std::ranges::any_of(rows, [post](const PostRef &row) { return row.get() == post; });
}

// The first call creates the hub, and a QObject belongs to the thread that creates it, so that
// call must come from the GUI thread.
RecordHub *RecordHub::instance()
{
  // Never destroyed: records may outlive the application object.
  static RecordHub *hub = new RecordHub;
  return hub;
}

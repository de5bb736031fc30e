/*
 * Builds the page records from the JSON of one page read, one fromJson per record. Control runs
 * from the outside in: a page's fromJson reads its own fields and hands nested objects and lists
 * to the records they hold. Reading is strict only where a page makes no sense without its
 * subject, the post of a thread and the group of a group page. Other fields are read with lenient
 * readers or given a fallback. The functions share no state, so they can be called in any order.
 */
#include "page_records.h"

#include "json_read.h"

using namespace tolerant;

Badges Badges::fromJson(const Json &v)
{
  return {integer(v, "notices"), integer(v, "requests")};
}

StoryRing StoryRing::fromJson(const Json &obj)
{
  StoryRing r;
  r.owner = text(obj, "owner");
  // The owner must be read first, as it is the fallback here: owner "ana" without a name gives the
  // name "ana".
  r.name = textOr(obj, "name", r.owner);
  r.avatar = text(obj, "avatar");
  r.unseen = trueOnly(obj, "unseen");
  return r;
}

FeedPage FeedPage::fromJson(const Json &obj)
{
  FeedPage page;
  page.posts = refsOf<PostRef>(obj, "items");
  page.more = integer(obj, "more");
  page.birthdaysToday = listOf<Person>(obj, "birthdays_today");
  page.memories = integer(obj, "memories");
  const Json &badges = field(obj, "badges");
  // Null leaves the optional empty instead of filling it with zeros, which the caller would take
  // for real counts and so clear its badges.
  if (!badges.is_null())
    page.badges = Badges::fromJson(badges);
  page.stories = listOf<StoryRing>(obj, "stories");
  page.ads = FeedAd::listOf(field(obj, "ads"));
  return page;
}

Thread Thread::fromJson(const Json &obj)
{
  Thread t;
  t.post = Post::refFromJson(requiredObject(obj, "post"));
  t.comments = refsOf<CommentRef>(obj, "comments");
  return t;
}

About About::fromJson(const Json &obj)
{
  About a;
  a.bio = text(obj, "bio");
  a.work = text(obj, "work");
  a.education = text(obj, "education");
  a.city = text(obj, "city");
  a.hometown = text(obj, "hometown");
  a.relationship = text(obj, "relationship");
  a.birthday = text(obj, "birthday");
  a.cover = text(obj, "cover");
  return a;
}

Photo Photo::fromJson(const Json &obj)
{
  // Filled by position, so the order must stay that of the fields in the struct: url, postId,
  // video.
  return {text(obj, "url"), integer(obj, "post_id"), trueOnly(obj, "video")};
}

LifeEvent LifeEvent::fromJson(const Json &obj)
{
  LifeEvent e;
  e.id = integer(obj, "id");
  e.postId = optInteger(obj, "post_id");
  e.emoji = textOr(obj, "emoji", QStringLiteral("⭐"));
  e.title = text(obj, "title");
  e.day = text(obj, "day");
  e.place = text(obj, "place");
  return e;
}

ProfileData ProfileData::fromJson(const Json &obj)
{
  ProfileData p;
  // Read with object, not requiredObject as in Thread and GroupData.
  p.person = Person::fromJson(object(obj, "person"));
  p.state = textOr(obj, "state", QStringLiteral("none"));
  p.posts = refsOf<PostRef>(obj, "posts");
  p.more = integer(obj, "more");
  p.friendCount = integer(obj, "friend_count");
  p.mutual = integer(obj, "mutual");
  p.about = About::fromJson(object(obj, "about"));
  p.friends = listOf<Person>(obj, "friends");
  p.photos = listOf<Photo>(obj, "photos");
  p.life = listOf<LifeEvent>(obj, "life");
  p.edit = textMap(object(obj, "edit"));
  // The follow standing is a nested object in the reply but two flat fields in the record.
  const Json &follow = object(obj, "follow");
  p.followState = text(follow, "state");
  p.followUntil = text(follow, "until");
  p.close = trueOnly(obj, "close");
  p.biz = BizInfo::maybe(field(obj, "biz"));
  return p;
}

FriendsData FriendsData::fromJson(const Json &obj)
{
  FriendsData f;
  f.friends = listOf<Person>(obj, "friends");
  f.requests = listOf<Person>(obj, "requests");
  f.sent = listOf<Person>(obj, "sent");
  f.suggestions = listOf<Person>(obj, "suggestions");
  f.birthdaysToday = listOf<Person>(obj, "birthdays_today");
  f.birthdaysSoon = listOf<Person>(obj, "birthdays_soon");
  f.muted = listOf<Person>(obj, "muted");
  return f;
}

GroupData GroupData::fromJson(const Json &obj)
{
  GroupData g;
  g.group = Group::fromJson(requiredObject(obj, "group"));
  g.canSee = trueOnly(obj, "can_see");
  g.posts = refsOf<PostRef>(obj, "posts");
  g.more = integer(obj, "more");
  g.members = listOf<Person>(obj, "members");
  g.pending = listOf<Person>(obj, "pending");
  g.waiting = refsOf<PostRef>(obj, "waiting");
  return g;
}

StoryItem StoryItem::fromJson(const Json &obj)
{
  StoryItem s;
  s.id = integer(obj, "id");
  s.media = text(obj, "media");
  // The fallback is the member's own initial value, so the default "image" is kept in one place,
  // the struct.
  s.kind = textOr(obj, "kind", s.kind);
  s.caption = text(obj, "caption");
  s.seen = trueOnly(obj, "seen");
  return s;
}

Sticker Sticker::fromJson(const Json &obj)
{
  // Positional again; both fields are texts, so a swapped order would still compile.
  return {text(obj, "url"), text(obj, "title")};
}

// The page records of the social service: what one page read of the feed, a
// thread, a profile, the friends tab, a group or the stories strip gives. Their
// flags are true only for JSON true; lists keep only their object elements.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

#include "ad_records.h"
#include "api.h"
#include "models.h"

// The counts behind the home shell's badges.
struct Badges {
  Q_GADGET
  Q_PROPERTY(qint64 notices MEMBER notices)
  Q_PROPERTY(qint64 requests MEMBER requests)
public:
  qint64 notices = 0;  // unread notices
  qint64 requests = 0; // friend requests waiting

  // Any value; a non-object reads as 0 and 0.
  static Badges fromJson(const Json &v);
  bool operator==(const Badges &) const = default;
};

// One person's stories in the strip.
struct StoryRing {
  Q_GADGET
  Q_PROPERTY(QString owner MEMBER owner)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString avatar MEMBER avatar)
  Q_PROPERTY(bool unseen MEMBER unseen)
public:
  QString owner;
  QString name; // the owner's user name when the server gives no name
  QString avatar;
  bool unseen = false;

  static StoryRing fromJson(const Json &obj);
};

struct FeedPage {
  QList<PostRef> posts;
  qint64 more = 0; // sent back as "before" for the next older page; 0 for none
  QList<Person> birthdaysToday;
  qint64 memories = 0;
  std::optional<Badges> badges; // absent: the caller keeps the counts it has
  QList<StoryRing> stories;
  QList<FeedAd> ads;

  static FeedPage fromJson(const Json &obj);
};

// A post with its comments.
struct Thread {
  PostRef post;
  QList<CommentRef> comments;

  // "post" must be an object.
  static Thread fromJson(const Json &obj);
};

struct About {
  Q_GADGET
  Q_PROPERTY(QString bio MEMBER bio)
  Q_PROPERTY(QString work MEMBER work)
  Q_PROPERTY(QString education MEMBER education)
  Q_PROPERTY(QString city MEMBER city)
  Q_PROPERTY(QString hometown MEMBER hometown)
  Q_PROPERTY(QString relationship MEMBER relationship)
  Q_PROPERTY(QString birthday MEMBER birthday)
  Q_PROPERTY(QString cover MEMBER cover)
public:
  QString bio;
  QString work;
  QString education;
  QString city; // where the person lives
  QString hometown;
  QString relationship; // a key of Meta::relationships
  QString birthday;
  QString cover;

  static About fromJson(const Json &obj);
};

// A picture or video of one of the person's posts.
struct Photo {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(qint64 postId MEMBER postId)
  Q_PROPERTY(bool video MEMBER video)
public:
  QString url;
  qint64 postId = 0;
  bool video = false;

  static Photo fromJson(const Json &obj);
};

struct LifeEvent {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(QString emoji MEMBER emoji)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString day MEMBER day)
  Q_PROPERTY(QString place MEMBER place)
public:
  qint64 id = 0;
  std::optional<qint64> postId; // the post made for the event
  QString emoji;
  QString title;
  QString day;
  QString place;

  static LifeEvent fromJson(const Json &obj);
};

struct ProfileData {
  Person person;
  QString state; // "me", "friends", "received", "sent" or "none"
  QList<PostRef> posts;
  qint64 more = 0;
  qint64 friendCount = 0;
  qint64 mutual = 0;
  About about;
  QList<Person> friends;
  QList<Photo> photos;
  QList<LifeEvent> life;
  QMap<QString, QString> edit; // raw values for the profile editor
  QString followState;         // empty while followed, "snoozed", else unfollowed
  QString followUntil;
  bool close = false;
  std::optional<BizInfo> biz;

  static ProfileData fromJson(const Json &obj);
};

// The lists of the friends tab.
struct FriendsData {
  QList<Person> friends;
  QList<Person> requests; // received
  QList<Person> sent;
  QList<Person> suggestions;
  QList<Person> birthdaysToday;
  QList<Person> birthdaysSoon; // the next 30 days
  QList<Person> muted;         // unfollowed or snoozed

  static FriendsData fromJson(const Json &obj);
};

struct GroupData {
  Group group;
  bool canSee = false; // the viewer may see posts and members
  QList<PostRef> posts;
  qint64 more = 0;
  QList<Person> members;
  QList<Person> pending;  // waiting to be let in
  QList<PostRef> waiting; // members' posts waiting for an admin

  // "group" must be an object.
  static GroupData fromJson(const Json &obj);
};

struct StoryItem {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(QString media MEMBER media)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(bool seen MEMBER seen)
  Q_PROPERTY(bool video READ video)
public:
  qint64 id = 0;
  QString media;
  QString kind = QStringLiteral("image");
  QString caption;
  bool seen = false;

  bool video() const { return kind == QLatin1String("video"); }

  static StoryItem fromJson(const Json &obj);
};

// The smaller results of one read.
struct PostsPage {
  QList<PostRef> posts;
  qint64 more = 0;
};

struct SearchResults {
  QList<Person> people;
  QList<Group> groups;
};

struct GroupLists {
  QList<Group> mine;   // the viewer's groups
  QList<Group> others; // other groups
};

struct Sticker {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(QString title MEMBER title)
public:
  QString url;
  QString title;

  static Sticker fromJson(const Json &obj);
};

struct Stories {
  QString src; // handed back unchanged to the story-seen call
  QList<StoryItem> items;
};

// The follow standing a follow change leaves.
struct FollowState {
  QString state;
  QString until;
};

// The shared records of the social app, read tolerantly from the server's JSON
// (see api/json_read.h for the rules), and the server's option record Meta.
//
// Post and Comment are shared by reference (PostRef, CommentRef): the post card
// and the thread change a few fields in place through the set* functions below,
// and each of those announces the change on RecordHub. A list model that holds
// refs connects to RecordHub::postChanged / commentChanged, finds the rows whose
// ref points at the changed record and emits dataChanged for them. Every other
// record is a plain value, replaced rather than edited.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "api.h"

struct Person {
  Q_GADGET
  Q_PROPERTY(QString username MEMBER username)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString avatar MEMBER avatar)
  Q_PROPERTY(QString when MEMBER when)
  Q_PROPERTY(QString role MEMBER role)
  Q_PROPERTY(QString day MEMBER day)
  Q_PROPERTY(QString state MEMBER state)
  Q_PROPERTY(QString until MEMBER until)
  Q_PROPERTY(qint64 mutual MEMBER mutual)
  Q_PROPERTY(qint64 age MEMBER age)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(bool close MEMBER close)
public:
  QString username;
  QString name;   // username when the server gives none
  QString avatar;
  QString when;
  QString role;
  QString day;
  QString state;
  QString until;
  qint64 mutual = 0;
  qint64 age = 0;
  QString kind;
  bool close = false;

  // obj: an object, or null for a person with empty fields.
  static Person fromJson(const Json &obj);

  bool operator==(const Person &) const = default;
};

struct Reactions {
  Q_GADGET
  Q_PROPERTY(qint64 total MEMBER total)
  Q_PROPERTY(QStringList top MEMBER top)
  Q_PROPERTY(QString mine MEMBER mine)
public:
  qint64 total = 0;
  QStringList top;
  QString mine;

  // Any value; a non-object reads as {}. A "top" that is neither a list nor null throws.
  static Reactions fromJson(const Json &v);

  bool operator==(const Reactions &) const = default;
};

struct PollOption {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(qint64 pct MEMBER pct)
  Q_PROPERTY(QString text MEMBER text)
public:
  qint64 id = 0;
  qint64 pct = 0;
  QString text;

  static PollOption fromJson(const Json &obj);

  bool operator==(const PollOption &) const = default;
};

struct Poll {
  Q_GADGET
  Q_PROPERTY(qint64 total MEMBER total)
  Q_PROPERTY(qint64 mine MEMBER mine)
public:
  QList<PollOption> options;
  qint64 total = 0;
  qint64 mine = 0; // option id voted for, 0 for none

  // Absent when v is not an object.
  static std::optional<Poll> fromJson(const Json &v);

  bool operator==(const Poll &) const = default;
};

struct MediaItem {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(bool video MEMBER video)
  Q_PROPERTY(bool audio MEMBER audio)
  Q_PROPERTY(bool sticker MEMBER sticker)
public:
  QString url;
  bool video = false;
  bool audio = false;
  bool sticker = false;

  static MediaItem fromJson(const Json &obj);

  bool operator==(const MediaItem &) const = default;
};

struct LinkCard {
  Q_GADGET
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString thumb MEMBER thumb)
public:
  QString kind;
  QString url;
  QString title;
  QString thumb;
  Json raw = Json::object(); // the whole card as read (life-event cards keep "day", "place" here)

  // The text of raw[key] (empty when absent or null).
  Q_INVOKABLE QString rawText(const QString &key) const;

  // Absent when v is not an object.
  static std::optional<LinkCard> fromJson(const Json &v);

  bool operator==(const LinkCard &) const = default;
};

struct SharedPost {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(Person owner MEMBER owner)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString bgCss MEMBER bgCss)
  Q_PROPERTY(QString when MEMBER when)
  Q_PROPERTY(bool bgDark MEMBER bgDark)
public:
  qint64 id = 0;
  Person owner;
  QString text;
  QString bgCss;
  QString when;
  bool bgDark = false;
  QList<MediaItem> media;
  std::optional<LinkCard> card;

  // Absent when v is not an object.
  static std::optional<SharedPost> fromJson(const Json &v);

  bool operator==(const SharedPost &) const = default;
};

struct Post;
struct Comment;
using PostRef = std::shared_ptr<Post>;
using CommentRef = std::shared_ptr<Comment>;

struct Post {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(Person owner MEMBER owner)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString bg MEMBER bg)
  Q_PROPERTY(QString bgCss MEMBER bgCss)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(QString visibility MEMBER visibility)
  Q_PROPERTY(QString feeling MEMBER feeling)
  Q_PROPERTY(QString when MEMBER when)
  Q_PROPERTY(bool bgDark MEMBER bgDark)
  Q_PROPERTY(bool aiMade MEMBER aiMade)
  Q_PROPERTY(bool edited MEMBER edited)
  Q_PROPERTY(bool mine MEMBER mine)
  Q_PROPERTY(bool suggested MEMBER suggested)
  Q_PROPERTY(bool canAdmin MEMBER canAdmin)
  Q_PROPERTY(bool canShare MEMBER canShare)
  Q_PROPERTY(bool taggedMe MEMBER taggedMe)
  Q_PROPERTY(bool canPin MEMBER canPin)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(bool saved MEMBER saved)
  Q_PROPERTY(bool pinned MEMBER pinned)
  Q_PROPERTY(QString groupName MEMBER groupName)
  Q_PROPERTY(Reactions reactions MEMBER reactions)
  Q_PROPERTY(qint64 comments MEMBER comments)
  Q_PROPERTY(qint64 shares MEMBER shares)
  Q_PROPERTY(qint64 yearsAgo MEMBER yearsAgo)
  Q_PROPERTY(bool held READ held)
  Q_PROPERTY(bool waiting READ waiting)
public:
  qint64 id = 0;
  Person owner;
  QString text;
  QString bg;
  QString bgCss;
  QString kind;
  QString visibility;
  QString feeling;
  QString when;
  bool bgDark = false;
  bool aiMade = false;
  bool edited = false;
  bool mine = false;
  bool suggested = false;
  bool canAdmin = false;
  bool canShare = false;
  bool taggedMe = false;
  bool canPin = false;
  QList<Person> tags;
  QString status = QStringLiteral("active");
  std::optional<Poll> poll;
  bool saved = false;
  bool pinned = false;
  QList<MediaItem> media;
  std::optional<LinkCard> card;
  std::optional<SharedPost> shared;
  std::optional<qint64> groupId;
  QString groupName;
  Reactions reactions;
  qint64 comments = 0;
  qint64 shares = 0;
  qint64 yearsAgo = 0;

  bool held() const { return status == QLatin1String("held"); }
  bool waiting() const { return status == QLatin1String("pending"); }

  // The changes the post card makes in place; each announces RecordHub::postChanged.
  void setReactions(Reactions value);
  void setPoll(std::optional<Poll> value);
  void setSaved(bool value);
  void setPinned(bool value);
  void addShare();

  static Post fromJson(const Json &obj);
  static PostRef refFromJson(const Json &obj);

  bool operator==(const Post &) const = default;
};

struct Comment {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(Person owner MEMBER owner)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString when MEMBER when)
  Q_PROPERTY(bool mine MEMBER mine)
  Q_PROPERTY(Reactions reactions MEMBER reactions)
public:
  qint64 id = 0;
  std::optional<qint64> parentId; // absent for a top-level comment
  Person owner;
  QString text;
  QString when;
  bool mine = false;
  QList<CommentRef> replies;
  Reactions reactions;

  // The change the thread makes in place; announces RecordHub::commentChanged.
  void setReactions(Reactions value);

  // Replies nested deeper than this fail the read instead of exhausting the stack.
  static constexpr int maxDepth = 100;

  static Comment fromJson(const Json &obj);
  static CommentRef refFromJson(const Json &obj);

  bool operator==(const Comment &) const = default;
};

struct Notice {
  Q_GADGET
  Q_PROPERTY(Person actor MEMBER actor)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString group MEMBER group)
  Q_PROPERTY(QString when MEMBER when)
  Q_PROPERTY(bool read MEMBER read)
public:
  Person actor;
  QString kind; // kinds beginning with "g_" concern content under review
  QString text;
  QString group;
  QString when;
  std::optional<qint64> postId;
  std::optional<qint64> groupId;
  bool read = false;

  static Notice fromJson(const Json &obj);

  bool operator==(const Notice &) const = default;
};

struct Group {
  Q_GADGET
  Q_PROPERTY(qint64 id MEMBER id)
  Q_PROPERTY(qint64 members MEMBER members)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString about MEMBER about)
  Q_PROPERTY(QString rules MEMBER rules)
  Q_PROPERTY(QString cover MEMBER cover)
  Q_PROPERTY(QString privacy MEMBER privacy)
  Q_PROPERTY(QString owner MEMBER owner)
  Q_PROPERTY(bool approvePosts MEMBER approvePosts)
  Q_PROPERTY(bool isMember READ isMember)
  Q_PROPERTY(bool isAdmin READ isAdmin)
  Q_PROPERTY(bool isPrivate READ isPrivate)
public:
  qint64 id = 0;
  qint64 members = 0;
  QString name;
  QString about;
  QString rules;
  QString cover;
  QString privacy;
  QString owner;
  std::optional<QString> role; // "admin", "member" or "pending"; absent for none
  bool approvePosts = false;

  bool isMember() const;
  bool isAdmin() const { return role == QLatin1String("admin"); }
  bool isPrivate() const { return privacy == QLatin1String("private"); }

  static Group fromJson(const Json &obj);

  bool operator==(const Group &) const = default;
};

// What the media tools add to a post beside its picked files.
struct PostExtras {
  std::vector<UploadFile> voice;
  std::vector<UploadFile> stickerFiles;
  QStringList stickers; // library sticker URLs
  QStringList made;     // flier URLs

  UploadFiles files() const;  // ("voice", f)…, then ("sticker_files", f)…
  TextMap fields() const;     // "stickers", "made": joined by ",", only when not empty
  bool isEmpty() const;
};

namespace models {
// The opaque colours of a coloured-text background: every "#rrggbb" in the CSS,
// in order; one colour is given twice (a flat gradient); none gives an empty list.
QList<QColor> bgColors(const QString &css);
}

// One server-defined option.
struct Choice {
  Q_GADGET
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString emoji MEMBER emoji)
public:
  QString key;
  QString label;
  QString emoji;

  static Choice fromJson(const Json &obj);

  bool operator==(const Choice &) const = default;
};

// A coloured background for short posts.
struct Background {
  Q_GADGET
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString css MEMBER css)
  Q_PROPERTY(bool dark MEMBER dark)
public:
  QString key;
  QString css;
  bool dark = false;

  static Background fromJson(const Json &obj);

  bool operator==(const Background &) const = default;
};

// A colour theme of the flier maker.
struct FlierTheme {
  Q_GADGET
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString css MEMBER css)
public:
  QString key;
  QString label;
  QString css;

  static FlierTheme fromJson(const Json &obj);

  bool operator==(const FlierTheme &) const = default;
};

// The per-user option lists and limits the server sends.
struct Meta {
  Q_GADGET
  Q_PROPERTY(Person me MEMBER me)
  Q_PROPERTY(qint64 bgMaxChars MEMBER bgMaxChars)
  Q_PROPERTY(qint64 pollMax MEMBER pollMax)
public:
  Person me;
  QList<Choice> reactions;
  QList<Choice> visibility;
  QList<Choice> lifeKinds;
  QList<Choice> relationships;
  QList<Choice> birthdayShow;
  QList<Background> backgrounds;
  qint64 bgMaxChars = defaultBgMaxChars;
  QMap<QString, QString> cardKinds;
  qint64 pollMax = defaultPollMax;
  QList<Choice> flierShapes;
  QList<Choice> flierDecor;
  QList<FlierTheme> flierThemes;

  static constexpr qint64 defaultBgMaxChars = 200;
  static constexpr qint64 defaultPollMax = 6;
  // The reaction shown for a key the server does not list: "like", "Like", 👍.
  static const Choice &like();

  // The first reaction whose key equals kind exactly, else like()'s label / emoji.
  Q_INVOKABLE QString labelOf(const QString &kind) const;
  Q_INVOKABLE QString emojiOf(const QString &kind) const;

  // The option-list reader: one Choice per object element of a list.
  static QList<Choice> choices(const Json &v);
  static Meta fromJson(const Json &obj);

  bool operator==(const Meta &) const = default;
};

// The list holds that very record, not only a copy of the same post.
bool holdsRecord(const QList<PostRef> &rows, const Post *post);

// Announces in-place changes of shared Post and Comment records (GUI thread only).
class RecordHub : public QObject {
  Q_OBJECT
public:
  static RecordHub *instance();

signals:
  void postChanged(const Post *post);
  void commentChanged(const Comment *comment);
  // The post left the lists showing this very record: deleted, its owner blocked, snoozed or
  // unfollowed. Announced also when the card that did it has gone (scrolled away meanwhile).
  void postGone(const Post *post);
};

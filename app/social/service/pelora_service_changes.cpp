// The changing operations of PeloraService: one POST each, a JSON body or a form.
#include "pelora_service.h"

#include "json_read.h"
#include "service_paths.h"

using namespace tolerant;
namespace paths = service_paths;

namespace {

// Separates the entries of the form fields "poll" and "keep", so one entry must not contain a line
// break itself.
const QString lineBreak = QStringLiteral("\n");

// Appends and never replaces: adding a key twice leaves two entries, in the order they were added.
void add(TextMap &fields, const char *key, const QString &value) { fields.emplace_back(QString::fromLatin1(key), value); }

void addAll(TextMap &fields, const TextMap &more) { fields.insert(fields.end(), more.begin(), more.end()); }

// Every file goes under the same field name, so three files give three entries called "files", in
// list order.
void addFiles(UploadFiles &out, const char *field, const std::vector<UploadFile> &files)
{
  for (const UploadFile &file : files)
    out.emplace_back(QString::fromLatin1(field), file);
}

// An absent file adds no entry at all, which differs from sending an empty one.
void addFile(UploadFiles &out, const char *field, const std::optional<UploadFile> &file)
{
  if (file)
    out.emplace_back(QString::fromLatin1(field), *file);
}

using Entries = std::initializer_list<std::pair<const char *, QString>>;

// A JSON body of texts, in the given order.
JsonBody body(Entries entries)
{
  // Starting from an object makes an empty entry list give {} and not null. Unlike in form(), a
  // repeated key here overwrites the earlier value.
  JsonBody b = JsonBody::object();
  for (const auto &[key, value] : entries)
    b[key] = value.toStdString();
  return b;
}

// Form fields, in the given order.
TextMap form(Entries entries)
{
  TextMap f;
  for (const auto &[key, value] : entries)
    add(f, key, value);
  return f;
}

// "role": a text, or absent for null; another JSON type fails the read.
std::optional<QString> role(const Json &reply)
{
  const Json &v = field(reply, "role");
  // Null is a valid answer and must be sorted out before the type check below, which would reject
  // it. So null gives no value, "admin" gives that text, and 5 throws ReadError.
  if (v.is_null())
    return std::nullopt;
  if (!v.is_string())
    throw ReadError("\"role\" is not a text");
  return text(v);
}

// The first four fields are sent even when empty; the rest are sent only when set. A plain text
// post therefore has text, bg, visibility and feeling, followed by whatever the extras add.
TextMap postFields(const NewPost &p)
{
  TextMap f = form({{"text", p.text}, {"bg", p.bg}, {"visibility", p.visibility}, {"feeling", p.feeling}});
  // 0 stands for no group, so the field is left out instead of being sent as 0; shareId below
  // follows the same rule.
  if (p.groupId > 0)
    add(f, "group_id", paths::id(p.groupId));
  if (p.shareId > 0)
    add(f, "share_id", paths::id(p.shareId));
  if (p.card) {
    add(f, "card_kind", p.card->kind);
    add(f, "card_url", p.card->url);
    add(f, "card_title", p.card->title);
    add(f, "card_thumb", p.card->thumb);
  }
  if (p.aiMade)
    add(f, "ai_made", paths::flag(true));
  // Tags travel as one field: "ana" and "ben" become "ana,ben".
  if (!p.tags.isEmpty())
    add(f, "tags", p.tags.join(QLatin1Char(',')));
  // Poll answers are free text that may hold commas, so they are joined by line breaks: "Yes" and
  // "No, never" stay two answers.
  if (!p.poll.isEmpty())
    add(f, "poll", p.poll.join(lineBreak));
  addAll(f, p.extras.fields());
  return f;
}

// New media first, then the media tools' files.
UploadFiles postFiles(const std::vector<UploadFile> &files, const PostExtras &extras)
{
  UploadFiles out;
  addFiles(out, "files", files);
  // Kept in a local so that begin() and end() below belong to the same container.
  const UploadFiles more = extras.files();
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

// Form version of an edit, used when media or extras are involved. Its text, visibility, bg and
// feeling must stay in step with editBody, or the same edit would send different fields depending
// on the route editPost takes.
TextMap editFields(const PostEdit &e)
{
  TextMap f;
  add(f, "text", e.text);
  // Left out when not given, which is not the same as sending an empty visibility.
  if (e.visibility)
    add(f, "visibility", *e.visibility);
  add(f, "bg", e.bg);
  add(f, "feeling", e.feeling);
  // An empty keep list still counts as given: removing all old media sends media_form with an
  // empty "keep". Without keep neither field is sent, even if there are new files.
  if (e.keep) {
    add(f, "media_form", paths::flag(true));
    add(f, "keep", e.keep->join(lineBreak));
  }
  addAll(f, e.extras.fields());
  return f;
}

// JSON version of an edit. It has no place for media or extras, so editPost may use it only when
// there are none.
JsonBody editBody(const PostEdit &e)
{
  JsonBody b = body({{"text", e.text}});
  if (e.visibility)
    b["visibility"] = e.visibility->toStdString();
  // Merges the last two fields into the same object, after the optional visibility, so the order
  // matches editFields.
  b.update(body({{"bg", e.bg}, {"feeling", e.feeling}}));
  return b;
}

} // namespace

QCoro::Task<Json> PeloraService::comment(qint64 postId, QString text, std::optional<qint64> parentId)
{
  JsonBody b = body({{"text", text}});
  // Set apart from body(), which writes texts only: the parent's id is sent as a JSON number, and
  // a comment without a parent has no such key.
  if (parentId)
    b["parent_id"] = *parentId;
  co_return co_await api_->postJson(paths::post(postId) + QStringLiteral("/comment"), std::move(b));
}

QCoro::Task<Reactions> PeloraService::react(qint64 postId, QString kind)
{
  JsonBody b = body({{"kind", kind}});
  const Json reply = co_await api_->postJson(paths::post(postId) + QStringLiteral("/react"), std::move(b));
  co_return Reactions::fromJson(field(reply, "reactions"));
}

QCoro::Task<std::optional<Poll>> PeloraService::vote(qint64 postId, qint64 optionId)
{
  JsonBody b = JsonBody::object();
  // The option's id also goes out as a number, hence no body() here.
  b["option"] = optionId;
  const Json reply = co_await api_->postJson(paths::post(postId) + QStringLiteral("/vote"), std::move(b));
  co_return Poll::fromJson(field(reply, "poll"));
}

QCoro::Task<bool> PeloraService::pin(qint64 postId)
{
  // The result is the state after the toggle, not a sign of success: false normally means
  // unpinned, while a failed request throws. A repeated call toggles back, so a blind retry can
  // undo the first one. save below works the same way.
  co_return trueOnly(co_await api_->postJson(paths::post(postId) + QStringLiteral("/pin")), "pinned");
}

QCoro::Task<bool> PeloraService::save(qint64 postId)
{
  co_return trueOnly(co_await api_->postJson(paths::post(postId) + QStringLiteral("/save")), "saved");
}

QCoro::Task<Json> PeloraService::untag(qint64 postId)
{
  co_return co_await api_->postJson(paths::post(postId) + QStringLiteral("/untag"));
}

QCoro::Task<Json> PeloraService::deletePost(qint64 postId)
{
  co_return co_await api_->postJson(paths::post(postId) + QStringLiteral("/delete"));
}

QCoro::Task<Json> PeloraService::review(qint64 postId, bool ok)
{
  // The flag is sent in the text form of paths::flag, not as a JSON boolean, since body() takes
  // texts; the flags of setClose, addLife and createGroup are too.
  JsonBody b = body({{"ok", paths::flag(ok)}});
  co_return co_await api_->postJson(paths::post(postId) + QStringLiteral("/review"), std::move(b));
}

QCoro::Task<Json> PeloraService::deleteComment(qint64 commentId)
{
  co_return co_await api_->postJson(paths::social + QStringLiteral("/c/") + paths::id(commentId) +
                                    QStringLiteral("/delete"));
}

QCoro::Task<Reactions> PeloraService::reactComment(qint64 commentId, QString kind)
{
  const QString path = paths::social + QStringLiteral("/c/") + paths::id(commentId) + QStringLiteral("/react");
  JsonBody b = body({{"kind", kind}});
  const Json reply = co_await api_->postJson(path, std::move(b));
  co_return Reactions::fromJson(field(reply, "reactions"));
}

QCoro::Task<PostRef> PeloraService::createPost(NewPost p)
{
  // Uses a form even for a post without files, so there is a single route, unlike in editPost.
  const Json reply = co_await api_->upload(paths::social + QStringLiteral("/posts"), postFields(p),
                                           postFiles(p.files, p.extras));
  // By now the server has answered the upload, so a ReadError from here does not mean that the
  // post was not created.
  co_return Post::refFromJson(requiredObject(reply, "post"));
}

QCoro::Task<PostRef> PeloraService::editPost(qint64 postId, PostEdit e)
{
  const QString path = paths::post(postId) + QStringLiteral("/edit");
  // Only a change of media or extras needs a form.
  const bool plain = !e.keep && e.files.empty() && e.extras.isEmpty();
  // Declared before the branches because both fill it and the reading below is shared.
  Json reply;
  // A change of text alone goes out as JSON. Dropping the last old picture goes out as a form,
  // because keep is then present although empty and there are no new files.
  if (plain)
    reply = co_await api_->postJson(path, editBody(e));
  else
    reply = co_await api_->upload(path, editFields(e), postFiles(e.files, e.extras));
  co_return Post::refFromJson(requiredObject(reply, "post"));
}

QCoro::Task<bool> PeloraService::block(QString username)
{
  co_return trueOnly(co_await api_->postJson(paths::user(username) + QStringLiteral("/block")), "blocked");
}

QCoro::Task<FollowState> PeloraService::follow(QString username, QString action)
{
  JsonBody b = body({{"action", action}});
  const Json reply =
      co_await api_->postJson(paths::user(username) + QStringLiteral("/follow"), std::move(b));
  // The server has already done it, so a "follow" of another shape reads as empty, not as a failure.
  const Json &state = field(reply, "follow");
  // An empty state is also what a followed person has, so a caller cannot tell an unreadable
  // "follow" from a plain one.
  if (!state.is_object())
    co_return FollowState{};
  co_return FollowState{text(state, "state"), text(state, "until")};
}

QCoro::Task<bool> PeloraService::setClose(QString username, bool on)
{
  JsonBody b = body({{"on", paths::flag(on)}});
  const Json reply =
      co_await api_->postJson(paths::user(username) + QStringLiteral("/close"), std::move(b));
  // Returns what the server reports, not the requested value, so the caller shows the standing
  // that really holds.
  co_return trueOnly(reply, "close");
}

QCoro::Task<QString> PeloraService::friendAction(QString username, QString action)
{
  JsonBody b = body({{"action", action}});
  const Json reply =
      co_await api_->postJson(paths::user(username) + QStringLiteral("/friend"), std::move(b));
  co_return text(reply, "state");
}

QCoro::Task<Person> PeloraService::saveMe(TextMap fields, std::optional<UploadFile> avatar,
                                          std::optional<UploadFile> cover)
{
  // Each picture is optional and has its own field name; with neither given, the upload still
  // carries the text fields.
  UploadFiles files;
  addFile(files, "avatar", avatar);
  addFile(files, "cover", cover);
  const Json reply = co_await api_->upload(paths::social + QStringLiteral("/me"), std::move(fields), std::move(files));
  // Read with object where createPost and the group calls use requiredObject, so "me" is not held
  // to their stricter rule.
  co_return Person::fromJson(object(reply, "me"));
}

QCoro::Task<Json> PeloraService::addLife(NewLifeEvent e)
{
  // Built in a statement of its own, so the temporary entry list is gone before the task suspends;
  // only the finished body is moved into the call.
  JsonBody b = body({{"kind", e.kind},
                     {"title", e.title},
                     {"day", e.day},
                     {"place", e.place},
                     {"share", paths::flag(e.share)},
                     {"visibility", e.visibility}});
  co_return co_await api_->postJson(paths::social + QStringLiteral("/life"), std::move(b));
}

QCoro::Task<Json> PeloraService::deleteLife(qint64 eventId)
{
  co_return co_await api_->postJson(paths::social + QStringLiteral("/life/") + paths::id(eventId) +
                                    QStringLiteral("/delete"));
}

QCoro::Task<Group> PeloraService::createGroup(GroupForm g)
{
  JsonBody b = body({{"name", g.name},
                     {"about", g.about},
                     {"privacy", g.privacy},
                     {"rules", g.rules},
                     {"approve_posts", paths::flag(g.approve)}});
  const Json reply = co_await api_->postJson(paths::social + QStringLiteral("/groups"), std::move(b));
  co_return Group::fromJson(requiredObject(reply, "group"));
}

QCoro::Task<Group> PeloraService::editGroup(qint64 groupId, GroupForm g, std::optional<UploadFile> cover)
{
  // The same five fields as in createGroup, but as a form, because a cover may come along. A field
  // added to GroupForm must be added in both places.
  TextMap f = form({{"name", g.name},
                    {"about", g.about},
                    {"rules", g.rules},
                    {"privacy", g.privacy},
                    {"approve_posts", paths::flag(g.approve)}});
  UploadFiles files;
  addFile(files, "cover", cover);
  const Json reply = co_await api_->upload(paths::group(groupId) + QStringLiteral("/edit"), std::move(f),
                                           std::move(files));
  co_return Group::fromJson(requiredObject(reply, "group"));
}

QCoro::Task<std::optional<QString>> PeloraService::join(qint64 groupId)
{
  // The role comes straight from the reply: null gives no value, and a role of another JSON type
  // fails the call even though the request went through.
  co_return role(co_await api_->postJson(paths::group(groupId) + QStringLiteral("/join")));
}

QCoro::Task<Json> PeloraService::leave(qint64 groupId)
{
  co_return co_await api_->postJson(paths::group(groupId) + QStringLiteral("/leave"));
}

QCoro::Task<Json> PeloraService::deleteGroup(qint64 groupId)
{
  co_return co_await api_->postJson(paths::group(groupId) + QStringLiteral("/delete"));
}

QCoro::Task<Json> PeloraService::member(qint64 groupId, QString username, QString action)
{
  // The action is the last part of the path, not a body field, so it must be exactly one of the
  // words listed in the header: removing a member ends in "/remove". Only the user name goes
  // through segment().
  const QString path = paths::group(groupId) + QStringLiteral("/member/") + paths::segment(username) +
                       QLatin1Char('/') + action;
  co_return co_await api_->postJson(path);
}

QCoro::Task<QString> PeloraService::makeFlier(FlierForm flier)
{
  TextMap f = form({{"shape", flier.shape},
                    {"headline", flier.headline},
                    {"sub", flier.sub},
                    {"footer", flier.footer},
                    {"theme", flier.theme},
                    {"badge", flier.badge},
                    {"decor", flier.decor}});
  UploadFiles files;
  // Without a photo the form is still uploaded, with an empty file list.
  addFile(files, "photo", flier.photo);
  const Json reply = co_await api_->upload(paths::social + QStringLiteral("/flier"), std::move(f), std::move(files));
  co_return text(reply, "url");
}

QCoro::Task<Json> PeloraService::storySeen(qint64 storyId, QString src)
{
  const QString path = paths::stories + QStringLiteral("/story/") + paths::id(storyId) + QStringLiteral("/seen");
  const TextMap query{{QStringLiteral("src"), src}};
  // The source travels in the query, so the body is an empty object; it is passed only because the
  // query comes after it in the argument list.
  co_return co_await api_->postJson(path, JsonBody::object(), query);
}

QCoro::Task<Json> PeloraService::addStory(UploadFile file)
{
  // The caption field is sent but always empty, as addStory takes no caption.
  TextMap fields = form({{"caption", QString()}});
  UploadFiles files{{QStringLiteral("media_file"), std::move(file)}};
  co_return co_await api_->upload(paths::stories + QStringLiteral("/story/new"), std::move(fields), std::move(files));
}

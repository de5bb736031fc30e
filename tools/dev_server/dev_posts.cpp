/*
 * Holds the posts, edits and stories written during a run and merges them into what the fixtures
 * provide. The constructor reads the fixtures, install registers the routes for creating posts and
 * stories, and adjustFeed rewrites each feed page passed through it. Posts that are created or
 * pass through adjustFeed land in seen_, where editing and sharing look them up by id. Call
 * install before adjustFeed, because edit routes are added only once a server is known. The
 * handlers capture this object, so it must live as long as the server can call them.
 */
#include "dev_posts.h"

#include "test_server.h"

#include <QFile>
#include <QFileInfo>

using nlohmann::json;

namespace {

// The first file that has the key wins. A file that can't be opened or parsed is skipped, and a
// key found nowhere gives an empty object, so callers can go straight on with value().
json routeBody(const QStringList &fixtureFiles, const char *key) {
  for (const QString &file : fixtureFiles) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = in.readAll();
    const json table = json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (table.is_object() && table.contains(key))
      return table[key].value("body", json::object());
  }
  return json::object();
}

// Looks at text parts only, as a part with a file name is an upload. `given` tells a field sent
// empty from one not sent, since both return an empty string.
std::string field(const QList<MultipartPart> &parts, const char *name, bool *given = nullptr) {
  for (const MultipartPart &part : parts)
    if (part.fileName.isEmpty() && part.name == name) {
      if (given)
        *given = true;
      return part.data.toStdString();
    }
  if (given)
    *given = false;
  return {};
}

std::vector<std::string> split(const std::string &text, char by) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // Empty pieces are dropped, so "a,,b," gives "a" and "b". After a trailing separator start
  // equals the size, which substr still accepts.
  while (start <= text.size() && !text.empty()) {
    const size_t end = text.find(by, start);
    const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty())
      pieces.push_back(piece);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return pieces;
}

QByteArray contentType(const QByteArray &name) {
  const QByteArray ext = QFileInfo(QString::fromUtf8(name)).suffix().toLower().toUtf8();
  if (ext == "png")
    return "image/png";
  if (ext == "jpg" || ext == "jpeg")
    return "image/jpeg";
  if (ext == "gif" || ext == "webp")
    return "image/" + ext;
  if (ext == "mp4" || ext == "m4v" || ext == "mov")
    return "video/mp4";
  if (ext == "webm")
    return "video/webm";
  // Suffixes not matched above count as audio, so isAudio holds for every name that is not a
  // listed picture or video type.
  return "audio/" + (ext == "mp3" ? QByteArray("mpeg") : ext);
}

bool isVideo(const QByteArray &name) { return contentType(name).startsWith("video/"); }
bool isAudio(const QByteArray &name) { return contentType(name).startsWith("audio/"); }

// The text fields of a form, or the members of a JSON body, by name.
struct Fields {
  QList<MultipartPart> parts;
  json body;
  bool form = false;

  explicit Fields(const RecordedRequest &request) : parts(request.parts()), body(request.json()) {
    // One multipart part is enough to make this a form; the JSON body is then ignored by text().
    form = !parts.isEmpty();
  }
  std::string text(const char *name, bool *given = nullptr) const {
    if (form)
      return field(parts, name, given);
    // A JSON member that isn't a string counts as not given, so the number 5 reads as an empty
    // string.
    const bool has = body.is_object() && body.contains(name) && body[name].is_string();
    if (given)
      *given = has;
    return has ? body[name].get<std::string>() : std::string();
  }
};

} // namespace

DevPosts::DevPosts(const QStringList &fixtureFiles) {
  const json meta = routeBody(fixtureFiles, "GET /api/v1/pelora/meta");
  me_ = meta.value("me", json::object());
  backgrounds_ = meta.value("backgrounds", json::array());
  // me_ must be filled by now, because the key of the stories route contains the user name.
  const std::string key = "GET /api/v1/glimvo/stories/" + me_.value("username", std::string());
  fixtureStories_ = routeBody(fixtureFiles, key.c_str()).value("items", json::array());
  for (const json &post : routeBody(fixtureFiles, "GET /api/v1/pelora/feed").value("items", json::array()))
    newestIds_.insert(post.value("id", qint64(0)));
}

void DevPosts::install(TestServer &server) {
  server_ = &server;
  server.route("POST", "/api/v1/pelora/posts", [this](const RecordedRequest &request) {
    return CannedReply::json({{"post", createPost(request)}});
  });
  server.route("POST", "/api/v1/glimvo/story/new", [this](const RecordedRequest &request) {
    return CannedReply::json({{"story", addStory(request)}});
  });
  // The fixture stories were read in the constructor, so myStories can serve them together with
  // the added ones under this path.
  const QByteArray mine = "/api/v1/glimvo/stories/" + QByteArray::fromStdString(me_.value("username", std::string()));
  server.route("GET", mine, [this](const RecordedRequest &) {
    return CannedReply::json({{"src", "root"}, {"items", myStories()}});
  });
}

json DevPosts::adjustFeed(json page) {
  bool newest = false;
  // One post from the fixtures' newest page marks this as the newest page. Older pages must not
  // get the new posts, or these would repeat with every page loaded.
  for (const json &post : page.value("items", json::array()))
    newest = newest || newestIds_.contains(post.value("id", qint64(0)));
  json items = json::array();
  // createPost puts an id into seen_ before made_, so at() finds each one. Edits to these posts
  // are already in seen_.
  if (newest)
    for (const qint64 id : made_)
      items.push_back(seen_.at(id));
  for (json post : page.value("items", json::array())) {
    const qint64 id = post.value("id", qint64(0));
    // The page comes in without earlier edits, so they are laid over it each time. The merged post
    // then goes into seen_, where the next edit starts from it.
    if (const auto edit = edits_.find(id); edit != edits_.end())
      post.update(edit->second);
    seen_[id] = post;
    allowEdit(id);
    items.push_back(post);
  }
  page["items"] = items;
  if (newest && !stories_.empty()) {
    // The user's ring is rebuilt and put first; a ring of the same owner already on the page is
    // left out to avoid showing it twice.
    json rings = json::array({storyRing()});
    for (const json &ring : page.value("stories", json::array()))
      if (ring.value("owner", std::string()) != me_.value("username", std::string()))
        rings.push_back(ring);
    page["stories"] = rings;
  }
  return page;
}

void DevPosts::allowEdit(qint64 id) {
  // The set keeps a post that is served many times from getting its route again. Without a server
  // nothing is marked, so a later call can still add the route.
  if (!server_ || editable_.contains(id))
    return;
  editable_.insert(id);
  server_->route("POST", "/api/v1/pelora/p/" + QByteArray::number(id) + "/edit", [this, id](const RecordedRequest &request) {
    return CannedReply::json({{"post", editPost(id, request)}});
  });
}

// The pointer leads into seen_, so changes through it are kept. std::map doesn't move its entries,
// so it stays valid when other posts are added.
json *DevPosts::findPost(qint64 id) {
  const auto found = seen_.find(id);
  return found == seen_.end() ? nullptr : &found->second;
}

json DevPosts::keepFile(const QByteArray &name, const QByteArray &bytes) {
  const QByteArray ext = QFileInfo(QString::fromUtf8(name)).suffix().toLower().toUtf8();
  // The running number keeps two uploads with the same name apart: "cat.PNG" as the first file
  // becomes "/media/dev/1.png".
  const QByteArray path = "/media/dev/" + QByteArray::number(nextFile_++) + "." + (ext.isEmpty() ? "bin" : ext);
  if (server_)
    server_->reply("GET", path, CannedReply::raw(bytes, 200, contentType(name)));
  return {{"url", path.toStdString()}, {"video", isVideo(name)}, {"audio", isAudio(name)}, {"sticker", false}};
}

json DevPosts::createPost(const RecordedRequest &request) {
  const Fields in(request);
  const std::string bg = in.text("bg");
  json post = {{"id", nextPost_++}, {"owner", me_}, {"text", in.text("text")}, {"bg", bg}, {"bg_css", ""},
               {"bg_dark", false}, {"kind", "text"}, {"visibility", in.text("visibility")},
               {"feeling", in.text("feeling")}, {"when", "Just now"}, {"ai_made", in.text("ai_made") == "1"},
               {"mine", true}, {"can_share", true}, {"can_pin", true}, {"status", "active"}, {"tags", json::array()},
               {"media", json::array()}, {"reactions", {{"total", 0}, {"top", json::array()}, {"mine", ""}}},
               {"comments", 0}, {"shares", 0}};
  for (const json &background : backgrounds_)
    if (background.value("key", std::string()) == bg && !bg.empty()) {
      post["bg_css"] = background.value("css", "");
      post["bg_dark"] = background.value("dark", false);
    }
  for (const MultipartPart &part : in.parts)
    if (!part.fileName.isEmpty()) {
      json item = keepFile(part.fileName, part.data);
      // keepFile can't know which form field the upload came from, so the sticker mark is set
      // here.
      item["sticker"] = part.name == "sticker_files";
      post["media"].push_back(item);
    }
  for (const std::string &url : split(in.text("stickers"), ','))
    post["media"].push_back({{"url", url}, {"sticker", true}});
  for (const std::string &url : split(in.text("made"), ','))
    post["media"].push_back({{"url", url}});
  // The kind starts as "text" and later blocks overrule earlier ones: the first media item gives
  // photo or video, then a poll, then a share. A picture sent with two answers therefore makes a
  // poll.
  if (!post["media"].empty())
    post["kind"] = post["media"][0].value("video", false) ? "video" : "photo";
  // Answers are split at line breaks, so they may contain commas. Option ids start at 1 because 0
  // in "mine" stands for no vote.
  const std::vector<std::string> answers = split(in.text("poll"), '\n');
  if (!answers.empty()) {
    json options = json::array();
    for (size_t i = 0; i < answers.size(); ++i)
      options.push_back({{"id", qint64(i + 1)}, {"text", answers[i]}, {"pct", 0}});
    post["poll"] = {{"options", options}, {"total", 0}, {"mine", 0}};
    post["kind"] = "poll";
  }
  for (const std::string &name : split(in.text("tags"), ','))
    post["tags"].push_back({{"username", name}, {"name", name}});
  if (const std::string share = in.text("share_id"); !share.empty()) {
    post["kind"] = "share";
    // The shared post is copied as it is now, so later edits to it don't show here. For an id not
    // in seen_ the kind stays "share" but no "shared" member is set.
    if (const json *shared = findPost(std::stoll(share)))
      post["shared"] = *shared;
  }
  if (const std::string card = in.text("card_url"); !card.empty())
    post["card"] = {{"kind", in.text("card_kind")}, {"url", card}, {"title", in.text("card_title")},
                    {"thumb", in.text("card_thumb")}};
  if (const std::string group = in.text("group_id"); !group.empty())
    post["group"] = {{"id", std::stoll(group)}, {"name", ""}};
  const qint64 id = post["id"];
  seen_[id] = post;
  made_.insert(made_.begin(), id);
  allowEdit(id);
  return post;
}

json DevPosts::editPost(qint64 id, const RecordedRequest &request) {
  json *post = findPost(id);
  if (!post)
    return json::object();
  const Fields in(request);
  // These fields are replaced by every edit, and one left out of the request becomes empty.
  // Visibility and media change only when the request asks for it.
  json change = {{"text", in.text("text")}, {"bg", in.text("bg")}, {"feeling", in.text("feeling")}, {"edited", true},
                 {"bg_css", ""}, {"bg_dark", false}};
  bool given = false;
  if (const std::string visibility = in.text("visibility", &given); given)
    change["visibility"] = visibility;
  json media = post->value("media", json::array());
  if (in.text("media_form") == "1") {
    json kept = json::array();
    // The form lists the addresses of the media to keep. Those stay in their old order, and new
    // uploads follow them.
    const std::vector<std::string> keep = split(in.text("keep"), '\n');
    for (const json &item : media)
      if (std::find(keep.begin(), keep.end(), item.value("url", std::string())) != keep.end())
        kept.push_back(item);
    for (const MultipartPart &part : in.parts)
      if (!part.fileName.isEmpty())
        kept.push_back(keepFile(part.fileName, part.data));
    change["media"] = media = kept;
  }
  for (const json &background : backgrounds_)
    if (background.value("key", std::string()) == change["bg"].get<std::string>() && media.empty()) {
      change["bg_css"] = background.value("css", "");
      change["bg_dark"] = background.value("dark", false);
    }
  // Both copies are needed: edits_ for pages that adjustFeed gets later, seen_ for the new posts,
  // shares and this answer. update() merges, so an earlier visibility change survives an edit that
  // doesn't send one.
  edits_[id].update(change);
  post->update(change);
  return *post;
}

json DevPosts::addStory(const RecordedRequest &request) {
  // Only the first "media_file" part becomes a story; without one the answer holds an empty
  // object.
  for (const MultipartPart &part : request.parts())
    if (part.name == "media_file") {
      const json file = keepFile(part.fileName, part.data);
      json story = {{"id", nextStory_++}, {"media", file["url"]}, {"kind", file.value("video", false) ? "video" : "image"},
                    {"caption", ""}, {"seen", false}};
      stories_.push_back(story);
      const qint64 id = story["id"];
      // The handler keeps the id and searches again on each call, since a pointer into stories_
      // would dangle once the vector grows.
      server_->route("POST", "/api/v1/glimvo/story/" + QByteArray::number(id) + "/seen", [this, id](const RecordedRequest &) {
        for (json &kept : stories_)
          if (kept.value("id", qint64(0)) == id)
            kept["seen"] = true;
        return CannedReply::json(json::object());
      });
      return story;
    }
  return json::object();
}

json DevPosts::myStories() const {
  json items = fixtureStories_;
  for (const json &story : stories_)
    items.push_back(story);
  return items;
}

// Looks only at stories added in this run: with two of them the ring stays unseen until both have
// been marked.
json DevPosts::storyRing() const {
  bool unseen = false;
  for (const json &story : stories_)
    unseen = unseen || !story.value("seen", false);
  return {{"owner", me_.value("username", "")}, {"name", me_.value("name", "")}, {"avatar", me_.value("avatar", "")},
          {"unseen", unseen}};
}

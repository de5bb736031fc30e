/*
 * Keeps the fixtures' post threads in memory and lets reactions, votes, saves, pins, comments and
 * deletions change them. The constructor fills threads_, and install then registers routes for
 * each thread and each comment in it. The handlers hold only ids and look the record up on every
 * request, so they see the current state and answer 404 after a deletion. patchPage puts the same
 * posts into list pages, which keeps lists and threads in step. The handlers capture this object,
 * so it must outlive their use.
 */
#include "dev_state.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

using nlohmann::json;

const std::string threadPrefix = "GET /api/v1/pelora/p/";
const QByteArray social = "/api/v1/pelora";

// An unreadable or malformed file gives an empty object, so the constructor simply finds no routes
// in it.
json readTable(const QString &file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    return json::object();
  const QByteArray text = in.readAll();
  json table = json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  return table.is_object() ? table : json::object();
}

// 0 stands for "no id", whether it is missing or not an integer; callers use 0 in the same way for
// no parent and no vote.
qint64 idOf(const json &record) {
  const auto id = record.find("id");
  return id != record.end() && id->is_number_integer() ? id->get<qint64>() : 0;
}

std::string kindOf(const RecordedRequest &request) {
  const json body = request.json();
  // The null default makes a missing kind fail the string test. The empty result makes react take
  // the current reaction back.
  return body.is_object() && body.value("kind", json()).is_string() ? body["kind"].get<std::string>() : "";
}

// The viewer's reaction becomes `kind`; the same kind again takes it back.
void react(json &reactions, const std::string &kind) {
  if (!reactions.is_object())
    reactions = {{"total", 0}, {"top", json::array()}, {"mine", ""}};
  const std::string mine = reactions.value("mine", "");
  qint64 total = reactions.value("total", 0);
  // With a total of 5 and "like" as the viewer's own, sending "love" keeps 5 and only switches the
  // kind, while sending "like" again gives 4 and clears it. An empty kind with no reaction set
  // changes no count.
  const bool undo = mine == kind || kind.empty();
  if (mine.empty() && !undo)
    ++total;
  if (!mine.empty() && undo)
    --total;
  reactions["total"] = std::max<qint64>(total, 0);
  reactions["mine"] = undo ? "" : kind;
  json &top = reactions["top"];
  if (!top.is_array())
    top = json::array();
  // A kind new to the list goes to the front. Taking a reaction back leaves the list alone,
  // because it holds no counts per kind.
  if (!undo && std::find(top.begin(), top.end(), kind) == top.end())
    top.insert(top.begin(), kind);
}

// Counts behind the shown percentages, the viewer's vote moved to `option`.
void vote(json &poll, qint64 option) {
  json &options = poll["options"];
  const qint64 before = poll.value("total", 0);
  const qint64 mine = poll.value("mine", 0);
  // Only a first vote raises the total; a later one moves the viewer's vote between options.
  qint64 total = before + (mine == 0 ? 1 : 0);
  for (json &entry : options) {
    // Options store percentages, so the count is worked out from the old total first. With 4 votes
    // at 75 and 25, a first vote for the second option turns 3 and 1 into 3 and 2 of 5, shown as
    // 60 and 40.
    qint64 count = std::llround(entry.value("pct", 0) * before / 100.0);
    if (idOf(entry) == mine)
      --count;
    if (idOf(entry) == option)
      ++count;
    entry["pct"] = total ? std::llround(std::max<qint64>(count, 0) * 100.0 / total) : 0;
  }
  poll["total"] = total;
  poll["mine"] = option;
}

CannedReply notFound() { return CannedReply::json({{"error", "This is not available"}}, 404); }

} // namespace

DevState::DevState(const QStringList &fixtureFiles) {
  for (const QString &file : fixtureFiles) {
    const json table = readTable(file);
    for (const auto &[key, route] : table.items()) {
      // Takes only keys that end after the post id; a further slash means a route below the post.
      // If two files hold the same post, the later file wins.
      if (key.rfind(threadPrefix, 0) == 0 && key.find('/', threadPrefix.size()) == std::string::npos) {
        const json body = route.value("body", json::object());
        // Only bodies with a post that has an id are kept. patchPage and savedList rely on this,
        // as they read "post" from constant threads, where the key must exist.
        if (body.contains("post") && idOf(body["post"]))
          threads_[idOf(body["post"])] = body;
      }
      if (key == "GET /api/v1/pelora/saved")
        for (const json &post : route.value("body", json::object()).value("items", json::array()))
          savedOrder_ << idOf(post);
    }
  }
  // Runs after all files are read, since the saved list may come before the threads it names. The
  // check keeps operator[] from creating an empty thread.
  for (const qint64 id : savedOrder_)
    if (threads_.count(id))
      threads_[id]["post"]["saved"] = true;
}

// Null for an unknown or deleted post. Otherwise the pointer leads into threads_, so what a
// handler changes through it stays.
json *DevState::thread(qint64 postId) {
  const auto found = threads_.find(postId);
  return found == threads_.end() || deleted_.contains(postId) ? nullptr : &found->second;
}

json DevState::patchPage(json page) const {
  if (!page.contains("items") || !page["items"].is_array())
    return page;
  json items = json::array();
  for (const json &post : page["items"]) {
    const qint64 id = idOf(post);
    if (deleted_.contains(id))
      continue;
    const auto kept = threads_.find(id);
    // The kept post replaces the page's copy entirely; a post without a thread passes through as
    // it came.
    items.push_back(kept == threads_.end() ? post : kept->second["post"]);
  }
  page["items"] = items;
  return page;
}

void DevState::install(TestServer &server) {
  // comment() needs the server later to add routes for new comments.
  server_ = &server;
  for (const auto &[postId, thread] : threads_) {
    installPost(server, postId);
    installComments(server, thread.value("comments", json::array()));
  }
  server.route("GET", social + "/saved", [this](const RecordedRequest &) { return savedList(); });
}

void DevState::installPost(TestServer &server, qint64 postId) {
  const QByteArray path = social + "/p/" + QByteArray::number(postId);
  server.route("GET", path, [this, postId](const RecordedRequest &) {
    json *kept = thread(postId);
    return kept ? CannedReply::json(*kept) : notFound();
  });
  server.route("POST", path + "/react", [this, postId](const RecordedRequest &r) { return react(postId, r); });
  server.route("POST", path + "/vote", [this, postId](const RecordedRequest &r) { return vote(postId, r); });
  server.route("POST", path + "/save", [this, postId](const RecordedRequest &) { return toggle(postId, "saved"); });
  server.route("POST", path + "/pin", [this, postId](const RecordedRequest &) { return toggle(postId, "pinned"); });
  server.route("POST", path + "/comment", [this, postId](const RecordedRequest &r) { return comment(postId, r); });
  server.route("POST", path + "/delete", [this, postId](const RecordedRequest &) {
    // The thread is only marked as deleted, so each reader of threads_ has to check deleted_ as
    // well.
    deleted_.insert(postId);
    return CannedReply::json({{"ok", true}});
  });
}

void DevState::installComments(TestServer &server, const json &comments) {
  for (const json &comment : comments) {
    const qint64 id = idOf(comment);
    const QByteArray path = social + "/c/" + QByteArray::number(id);
    server.route("POST", path + "/react", [this, id](const RecordedRequest &r) { return reactComment(id, r); });
    server.route("POST", path + "/delete", [this, id](const RecordedRequest &) { return deleteComment(id); });
    // Replies are nested inside their comment, so the recursion gives every level its own routes.
    installComments(server, comment.value("replies", json::array()));
  }
}

// The file's helper is called with a leading "::" because this member has the same name and would
// hide it; vote does the same.
CannedReply DevState::react(qint64 postId, const RecordedRequest &request) {
  json *kept = thread(postId);
  if (!kept)
    return notFound();
  ::react((*kept)["post"]["reactions"], kindOf(request));
  return CannedReply::json({{"reactions", (*kept)["post"]["reactions"]}});
}

CannedReply DevState::vote(qint64 postId, const RecordedRequest &request) {
  json *kept = thread(postId);
  const json body = request.json();
  // The order matters: the pointer is tested before it is used, and the body must be an object
  // before value(), which throws on other types.
  if (!kept || !(*kept)["post"]["poll"].is_object() || !body.is_object() || !body.value("option", json()).is_number_integer())
    return notFound();
  ::vote((*kept)["post"]["poll"], body["option"].get<qint64>());
  return CannedReply::json({{"poll", (*kept)["post"]["poll"]}});
}

// The flag's name is the key both in the post and in the answer, so it must match the field the
// client reads.
CannedReply DevState::toggle(qint64 postId, const char *flag) {
  json *kept = thread(postId);
  if (!kept)
    return notFound();
  json &post = (*kept)["post"];
  const bool on = !post.value(flag, false);
  post[flag] = on;
  // An unsaved post keeps its place in savedOrder_ and is left out by savedList through its flag.
  // Saving it again therefore doesn't list it twice.
  if (std::string(flag) == "saved" && on && !savedOrder_.contains(postId))
    savedOrder_.prepend(postId);
  return CannedReply::json({{flag, on}});
}

CannedReply DevState::comment(qint64 postId, const RecordedRequest &request) {
  json *kept = thread(postId);
  const json body = request.json();
  if (!kept || !body.is_object() || !body.value("text", json()).is_string())
    return notFound();
  const qint64 parent = body.value("parent_id", json()).is_number_integer() ? body["parent_id"].get<qint64>() : 0;
  json made = {{"id", ++nextCommentId_},
               {"parent_id", parent ? json(parent) : json()},
               {"owner", {{"username", "asha"}, {"name", "Asha Verma"}, {"avatar", "/media/avatars/asha.png"}}},
               {"text", body["text"]},
               {"when", "Just now"},
               {"mine", true},
               {"replies", json::array()},
               {"reactions", {{"total", 0}, {"top", json::array()}, {"mine", ""}}}};
  // A reply goes under its parent at any depth; if the parent isn't found, the comment joins the
  // thread's top level.
  json *under = parent ? findComment(parent) : nullptr;
  json &list = under ? (*under)["replies"] : (*kept)["comments"];
  list.push_back(made);
  // Without its own routes the new comment couldn't be reacted to or deleted. It is wrapped in an
  // array because installComments takes a list.
  installComments(*server_, json::array({made}));
  (*kept)["post"]["comments"] = (*kept)["post"].value("comments", 0) + 1;
  return CannedReply::json({{"ok", true}});
}

CannedReply DevState::reactComment(qint64 commentId, const RecordedRequest &request) {
  json *comment = findComment(commentId);
  if (!comment)
    return notFound();
  ::react((*comment)["reactions"], kindOf(request));
  return CannedReply::json({{"reactions", (*comment)["reactions"]}});
}

CannedReply DevState::deleteComment(qint64 commentId) {
  json *siblings = nullptr;
  if (!findComment(commentId, &siblings) || !siblings)
    return notFound();
  // Erasing needs the list that holds the comment, which is why findComment also reports it. The
  // replies go too, being stored inside the comment.
  siblings->erase(std::remove_if(siblings->begin(), siblings->end(),
                                 [commentId](const json &c) { return idOf(c) == commentId; }),
                  siblings->end());
  return CannedReply::json({{"ok", true}});
}

CannedReply DevState::savedList() const {
  json items = json::array();
  for (const qint64 id : savedOrder_) {
    const auto kept = threads_.find(id);
    // savedOrder_ gives only the order; the thread, the deletion mark and the flag decide whether
    // a post is listed.
    if (kept != threads_.end() && !deleted_.contains(id) && kept->second["post"].value("saved", false))
      items.push_back(kept->second["post"]);
  }
  return CannedReply::json({{"items", items}, {"more", 0}});
}

// Comment routes don't name a post, so this searches every thread not deleted, using a stack of
// lists instead of recursion. The returned pointers hold only until the list they lead into is
// changed.
json *DevState::findComment(qint64 commentId, json **siblings) {
  std::vector<json *> lists;
  // A thread without comments gets a null entry here, which the loop below walks as an empty list.
  for (auto &[postId, thread] : threads_)
    if (!deleted_.contains(postId))
      lists.push_back(&thread["comments"]);
  while (!lists.empty()) {
    json *list = lists.back();
    lists.pop_back();
    for (json &comment : *list) {
      if (idOf(comment) == commentId) {
        if (siblings)
          *siblings = list;
        return &comment;
      }
      if (comment.contains("replies"))
        lists.push_back(&comment["replies"]);
    }
  }
  return nullptr;
}

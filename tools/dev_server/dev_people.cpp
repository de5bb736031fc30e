/*
 * Answers search, friend requests and profile pages from the fixture files, merged into one table
 * keyed by method and path. The table is read once, in serve, and each route keeps its own copy of
 * what it needs, so later edits to the files have no effect on a running server. Posts are
 * answered but not stored: after a friend request or a new life event, searches and profiles read
 * as before.
 */
#include "dev_people.h"

#include "test_server.h"

#include <QFile>
#include <QUrlQuery>

#include <set>

namespace dev_people {

namespace {

using nlohmann::json;

const QByteArray prefix = "/api/v1/pelora";

json fixtureTable(const QStringList &fixtureFiles) {
  json all = json::object();
  for (const QString &file : fixtureFiles) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = in.readAll();
    const json table = json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (table.is_object())
      all.update(table);
  }
  return all;
}

std::string stateAfter(const std::string &action) {
  if (action == "add")
    return "sent";
  if (action == "accept")
    return "friends";
  return "none"; // decline, cancel, unfriend
}

// The needle must already be in lower case, as only the item's text is converted here. An empty
// needle matches everything, so a search without words lists all people and groups.
bool matches(const json &item, const std::string &needle) {
  const auto has = [&](const char *key) {
    std::string value = item.value(key, std::string());
    for (char &c : value)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    return value.find(needle) != std::string::npos;
  };
  return has("name") || has("username");
}

// Everyone the fixture knows, once each, with the state the friends lists give them.
json everyone(const json &table) {
  json people = json::array();
  std::set<std::string> seen;
  const json friends = table.value("GET /api/v1/pelora/friends", json::object()).value("body", json::object());
  for (const char *list : {"friends", "requests", "sent", "suggestions"})
    for (const json &p : friends.value(list, json::array()))
      if (p.is_object() && seen.insert(p.value("username", std::string())).second)
        people.push_back(p);
  return people;
}

void serveSearch(TestServer &server, const json &table) {
  const json people = everyone(table);
  json groups = json::array();
  const json lists = table.value("GET /api/v1/pelora/groups", json::object()).value("body", json::object());
  for (const char *list : {"mine", "others"})
    for (const json &g : lists.value(list, json::array()))
      groups.push_back(g);
  server.route("GET", prefix + "/search", [people, groups](const RecordedRequest &r) {
    std::string q = QUrlQuery(QString::fromUtf8(r.query)).queryItemValue("q", QUrl::FullyDecoded).toLower().toStdString();
    json found = {{"people", json::array()}, {"groups", json::array()}};
    for (const json &p : people)
      if (matches(p, q))
        found["people"].push_back(p);
    for (const json &g : groups)
      if (matches(g, q))
        found["groups"].push_back(g);
    return CannedReply::json(found);
  });
}

void serveFriendActions(TestServer &server, const json &table) {
  for (const auto &[key, value] : table.items()) {
    const std::string head = "POST /api/v1/pelora/u/";
    // Keeps only keys shaped like "POST /api/v1/pelora/u/NAME/friend"; the 7 is the length of
    // "/friend".
    if (key.rfind(head, 0) != 0 || key.size() < 7 || key.compare(key.size() - 7, 7, "/friend") != 0)
      continue;
    // Dropping the first five characters, "POST ", leaves the path. The new state depends on the
    // action alone, not on the state before it.
    server.route("POST", QByteArray::fromStdString(key.substr(5)), [](const RecordedRequest &r) {
      return CannedReply::json({{"state", stateAfter(r.json().value("action", std::string()))}});
    });
  }
}

void serveProfiles(TestServer &server, const json &table) {
  const std::string chai = "GET /api/v1/pelora/u/chaiwala";
  if (table.contains(chai)) {
    json page = table[chai].value("body", json::object());
    page["biz"] = {{"username", "chaiwala"}, {"name", "Chai Corner Pune"}, {"category_label", "Food and drink"},
                   {"about", "Cutting chai, bun maska and a quiet corner to read."}, {"phone", "9822012345"},
                   {"website", "https://chaicorner.example.in"}, {"city", "Pune"}, {"shop", "/static/shops/chaiwala"},
                   {"verified", true}};
    server.replyJson("GET", prefix + "/u/chaiwala", page);
  }
  const std::string asha = "GET /api/v1/pelora/u/asha";
  if (table.contains(asha)) {
    json page = table[asha].value("body", json::object());
    // Sample events are added only where the fixture has none. contains must come first, because
    // page["life"] would create a missing key.
    if (!page.contains("life") || page["life"].empty())
      page["life"] = json::array({{{"id", 31}, {"post_id", 117}, {"emoji", "💼"}, {"title", "Started at Sahyadri Labs"},
                                   {"day", "June 2022"}, {"place", "Pune"}},
                                  {{"id", 32}, {"post_id", nullptr}, {"emoji", "🎓"}, {"title", "Graduated from COEP"},
                                   {"day", "May 2019"}, {"place", ""}}});
    server.replyJson("GET", prefix + "/u/asha", page);
    // Saving the profile answers with the fixture's person, whatever was sent.
    server.replyJson("POST", prefix + "/me", {{"me", page.value("person", json::object())}});
  }
  server.replyJson("POST", prefix + "/life", {{"ok", true}});
  // These are the ids of the two sample events above, so keep both places in step.
  for (int id : {31, 32})
    server.replyJson("POST", prefix + "/life/" + QByteArray::number(id) + "/delete", {{"ok", true}});
}

} // namespace

void serve(TestServer &server, const QStringList &fixtureFiles) {
  const json table = fixtureTable(fixtureFiles);
  serveSearch(server, table);
  serveFriendActions(server, table);
  serveProfiles(server, table);
}

} // namespace dev_people

/*
 * Builds all pages of the feed in advance from the first page found in the fixtures, then answers
 * each request by looking up its whole query string. The empty query gives the first page and
 * "before=2" gives page 2; other queries get a 404. The picture paths invented on the way are
 * returned, since other code has to serve them.
 */
#include "dev_feed_pages.h"

#include "test_server.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <memory>

namespace dev_feed {

namespace {

using nlohmann::json;

const char *const feedKey = "GET /api/v1/pelora/feed";

json firstPage(const QStringList &fixtureFiles) {
  for (const QString &file : fixtureFiles) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = in.readAll();
    // With exceptions off, broken JSON gives a discarded value, which is not an object, so the
    // search goes on to the next file.
    const json table = json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (table.is_object() && table.contains(feedKey))
      return table[feedKey].value("body", json::object());
  }
  return json::object();
}

// "/media/photos/goa1.png" on page 3: "/media/photos/goa1-p3.png".
std::string pagePicture(const std::string &path, int page) {
  const std::string suffix = ".png";
  return path.substr(0, path.size() - suffix.size()) + "-p" + std::to_string(page) + suffix;
}

bool isPicture(const std::string &text) {
  return text.rfind("/media/", 0) == 0 && text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0;
}

// Every picture path inside `value` renamed for the page; renamed paths are collected.
void renamePictures(json &value, int page, QSet<QByteArray> &paths) {
  if (value.is_string() && isPicture(value.get<std::string>())) {
    value = pagePicture(value.get<std::string>(), page);
    paths.insert(QByteArray::fromStdString(value.get<std::string>()));
  } else if (value.is_structured()) {
    for (auto &child : value)
      renamePictures(child, page, paths);
  }
}

json olderPage(const json &first, int page, QSet<QByteArray> &paths) {
  json older = first;
  for (json &post : older["items"]) {
    // Post 117 becomes 2117 on page 2. Ids stay distinct across pages as long as the fixture's own
    // are below 1000.
    post["id"] = post.value("id", 0) + page * 1000;
    post["when"] = std::to_string(page) + " d";
  }
  older["more"] = page - 1;
  older.erase("badges");
  renamePictures(older["items"], page, paths);
  renamePictures(older["ads"], page, paths);
  return older;
}

} // namespace

QSet<QByteArray> serve(TestServer &server, const QStringList &fixtureFiles, int pages, PagePatch patch) {
  QSet<QByteArray> paths;
  json first = firstPage(fixtureFiles);
  if (!first.contains("items"))
    return paths;
  pages = std::max(pages, 1);
  // With four pages the first one names 3, and the chain then runs 3, 2, 1; page 1 names 0, which
  // ends it.
  first["more"] = pages - 1;
  auto table = std::make_shared<std::map<QByteArray, json>>();
  (*table)[QByteArray()] = first;
  for (int page = 1; page < pages; ++page)
    (*table)["before=" + QByteArray::number(page)] = olderPage(first, page, paths);
  server.route("GET", "/api/v1/pelora/feed", [table, patch](const RecordedRequest &request) {
    const auto found = table->find(request.query);
    if (found == table->end())
      return CannedReply::json({{"error", "No such page."}}, 404);
    // The patch gets a copy, so the pages in the table stay unpatched for the next request.
    return CannedReply::json(patch ? patch(found->second) : found->second);
  });
  return paths;
}

} // namespace dev_feed

// The group screens' tests: the server's group records, and a page host that records the
// screens the helpers open and answers each at once (or as the test says).
#pragma once

#include "nav.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace group_json {

using nlohmann::json;

inline json person(const std::string &username, const std::string &name, const std::string &role = "member",
                   const std::string &when = "") {
  json p{{"username", username}, {"name", name}, {"avatar", ""}, {"role", role}};
  if (!when.empty())
    p["when"] = when;
  return p;
}

inline json group(int id, const std::string &name, json role, const std::string &privacy = "public",
                  int members = 12, const std::string &owner = "meena") {
  return {{"id", id},          {"members", members}, {"name", name},       {"about", "About " + name},
          {"rules", "Be kind."}, {"cover", ""},      {"privacy", privacy}, {"owner", owner},
          {"role", role},      {"approve_posts", false}};
}

inline json post(int id, const std::string &text = "") {
  return {{"id", id},
          {"owner", {{"username", "ravi"}, {"name", "Ravi Kumar"}, {"avatar", ""}}},
          {"text", text.empty() ? "Post " + std::to_string(id) : text},
          {"kind", "text"},
          {"status", "active"},
          {"when", "1 h"},
          {"reactions", {{"total", 0}, {"top", json::array()}, {"mine", ""}}}};
}

inline json posts(const std::vector<int> &ids) {
  json list = json::array();
  for (int id : ids)
    list.push_back(post(id));
  return list;
}

} // namespace group_json

// A screen a helper asked to open: its name and what it was given.
struct OpenedScreen {
  QString screen;
  QVariantMap properties;
};

// Stands in for the root's page host: records every push and answers it with `answer`
// (an invalid QVariant: the page was closed without a result).
class PushRecorder {
public:
  QList<OpenedScreen> opened;
  QVariant answer;

  void start() {
    opened.clear();
    answer = {};
    link = QObject::connect(Nav::instance(), &Nav::pushRequested,
                            [this](int request, const QUrl &page, const QVariantMap &properties, bool) {
                              opened << openedFrom(page, properties);
                              Nav::instance()->answer(request, answer);
                            });
  }
  void stop() { QObject::disconnect(link); }

private:
  static OpenedScreen openedFrom(const QUrl &page, const QVariantMap &properties) {
    if (page.fileName() == QLatin1String("PlaceholderPage.qml"))
      return {properties.value("screen").toString(), properties.value("properties").toMap()};
    return {page.fileName().chopped(4), properties};
  }

  QMetaObject::Connection link;
};

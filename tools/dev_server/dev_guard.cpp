/*
 * Serves a small list of moderated items that the user can delete or appeal. The handlers share
 * one json array, so a change made through one route shows in the next GET of the list. Nothing is
 * written to disk, and serve starts again from the same three items.
 */
#include "dev_guard.h"

#include "test_server.h"

#include <algorithm>
#include <memory>

namespace dev_guard {
namespace {

using nlohmann::json;

// The three items cover different sets of permitted moves: 31 can be edited, appealed and deleted,
// 32 cannot be appealed, and 33 can only be appealed.
json items() {
  return json::array({
      {{"id", 31}, {"target_id", 140}, {"app", "pelora"}, {"app_label", "Pelora"}, {"kind", "pelora_post"},
       {"kind_label", "Post"}, {"text", "Flat 40% off at our new shop in Kothrud — call now!"}, {"status", "changes"},
       {"remark", "Please take out the phone number."}, {"due", "24 Dec 2026"}, {"appeal", ""}, {"when", "2 h"},
       {"reasons", json::array({"Spam", "Personal details"})}, {"can_edit", true}, {"can_appeal", true},
       {"can_delete", true}},
      {{"id", 32}, {"target_id", 141}, {"app", "pelora"}, {"app_label", "Pelora"}, {"kind", "pelora_post"},
       {"kind_label", "Post"}, {"text", "Monsoon trek photos from Rajgad 🌧️"}, {"status", "held"}, {"remark", ""},
       {"due", ""}, {"appeal", ""}, {"when", "20 min"}, {"reasons", json::array()}, {"can_edit", true},
       {"can_appeal", false}, {"can_delete", true}},
      {{"id", 33}, {"target_id", 77}, {"app", "glimvo"}, {"app_label", "Glimvo"}, {"kind", "glimvo_story"},
       {"kind_label", "Story"}, {"text", ""}, {"status", "removed"}, {"remark", "Violence"}, {"due", "30 Dec 2026"},
       {"appeal", ""}, {"when", "3 d"}, {"reasons", json::array({"Violence"})}, {"can_edit", false},
       {"can_appeal", true}, {"can_delete", false}, {"view_link", ""}},
  });
}

// The pointer leads into the array, so it must not be kept across a delete, which moves the later
// items.
json *findItem(json &all, qint64 id) {
  for (json &item : all)
    if (item.value("id", qint64(0)) == id)
      return &item;
  return nullptr;
}

} // namespace

void serve(TestServer &server) {
  // Shared ownership keeps the list alive after serve returns, for as long as a handler holds it.
  auto kept = std::make_shared<json>(items());
  server.route("GET", "/api/v1/guard/mine", [kept](const RecordedRequest &) {
    return CannedReply::json({{"items", *kept}, {"banned", false}, {"ban_until", ""}});
  });
  for (const json &item : *kept) {
    const qint64 id = item.value("id", qint64(0));
    const QByteArray base = "/api/v1/guard/mine/" + QByteArray::number(id);
    // The id is captured by value because the item itself may move or go. Deleting it a second
    // time removes nothing and still answers ok.
    server.route("POST", base + "/delete", [kept, id](const RecordedRequest &) {
      kept->erase(std::remove_if(kept->begin(), kept->end(),
                                 [id](const json &i) { return i.value("id", qint64(0)) == id; }),
                  kept->end());
      return CannedReply::json({{"ok", true}});
    });
    server.route("POST", base + "/appeal", [kept, id](const RecordedRequest &request) {
      // An item deleted earlier is not found, and the reply is ok all the same.
      if (json *found = findItem(*kept, id)) {
        (*found)["appeal"] = request.json().value("note", std::string());
        (*found)["status"] = "appeal";
        (*found)["can_appeal"] = false;
      }
      return CannedReply::json({{"ok", true}});
    });
  }
}

} // namespace dev_guard

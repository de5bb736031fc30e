/*
 * Keeps one json record of a business, its payments and its ads, which the app's requests read and
 * change. install fills the record and registers the routes; the handlers then edit record_ in
 * place, and GET /api/v1/ads/me returns it whole, so a change shows at the next read. Payments and
 * ads have routes of their own for each id, so code that creates one must also register its
 * routes. lastEntry_ and lastAd_ hold the newest ids and have to start at the highest ones in the
 * starting record.
 */
#include "dev_ads.h"

#include <QByteArray>
#include <QString>

using nlohmann::json;

namespace {

json pairsOf(std::initializer_list<std::pair<const char *, const char *>> items) {
  json list = json::array();
  for (const auto &[key, label] : items)
    list.push_back({{"key", key}, {"label", label}});
  return list;
}

// The total includes 18% tax, so the taxable part is total / 1.18 and gst is the rest: 1000 gives
// about 847.46 and 152.54. The utr starts empty and can_utr false; callers change these on the
// result where a payment differs.
json entry(int id, const char *no, const char *when, const char *kind, const char *amount, const char *status,
           const char *statusLabel, double total) {
  return {{"id", id},           {"no", no},
          {"when", when},       {"kind", kind},
          {"amount_label", amount}, {"utr", ""},
          {"can_utr", false},   {"status", status},
          {"status_label", statusLabel}, {"taxable", total / 1.18},
          {"gst", total - total / 1.18}, {"amount", total}};
}

// Gives the values of an ad that has not run yet: no views or spend, editable and stoppable, but
// neither pausable nor resumable. Callers lay their differences over it.
json ad(int id, const char *headline, const char *status, const char *label) {
  return {{"id", id},           {"headline", headline}, {"text", "Fresh every morning, delivered across Gurugram."},
          {"status", status},   {"status_label", label}, {"boost", ""},
          {"views", 0},         {"clicks", 0},           {"spent", 0},
          {"budget_day", 150},  {"days", 7},             {"start", ""},
          {"end", ""},          {"remark", ""},          {"cta", "visit"},
          {"cta_url", "https://ashabakes.example"},      {"city", "Gurugram"},
          {"category", "food"}, {"apps", {"pelora", "glimvo"}}, {"langs", {"hi"}},
          {"media", json::array()}, {"can_edit", true},  {"can_pause", false},
          {"can_resume", false}, {"can_stop", true}};
}

json startRecord() {
  json running = ad(301, "Diwali sweets box: 20% off", "active", "Running");
  running.update({{"views", 4210}, {"clicks", 163}, {"spent", 842.5}, {"start", "01 Nov 2026"},
                  {"end", "14 Nov 2026"}, {"can_pause", true},
                  {"media", {{{"url", "/media/ads/diwali-box.jpg"}}}}});
  json review = ad(302, "Fresh sourdough every morning", "review", "Being checked");
  json changes = ad(303, "Birthday cakes to order", "changes", "Needs changes");
  changes.update({{"remark", "Please remove the price claim \"cheapest in town\"."}});
  json paused = ad(304, "Our new café in Sector 29", "paused", "Paused");
  paused.update({{"boost", "pelora::101"}, {"cta", "post"}, {"views", 980}, {"clicks", 41}, {"spent", 120},
                 {"start", "20 Oct 2026"}, {"end", "27 Oct 2026"}, {"can_resume", true}});
  json pending = entry(203, "TOP-0003", "18 Dec 2026", "topup", "₹1,000.00", "pending", "Waiting for payment", 1000);
  pending["can_utr"] = true;
  json paid = entry(201, "TOP-0001", "28 Oct 2026", "topup", "₹2,000.00", "paid", "Paid", 2000);
  paid["utr"] = "430912345678";
  // The balance is fixed text that agrees with the sample figures: 2000 paid in, less the 842.50
  // and 120 spent by ads 301 and 304, is 1037.50, and the pending 1000 is not counted. No handler
  // recalculates it.
  return {
      {"rules", {{"on", true}, {"rate_1000", 40}, {"min_day", 100}, {"topup_min", 500}, {"upi_ready", true}}},
      {"biz",
       {{"name", "Asha Bakes"}, {"about", "Home bakery: breads, cakes and festival sweets."},
        {"phone", "9812345678"}, {"city", "Gurugram"}, {"website", "https://ashabakes.example"},
        {"gstin", "06ABCDE1234F1Z5"}, {"udyam", "UDYAM-HR-05-0012345"}, {"category", "food"},
        {"category_label", "Food and drink"}, {"status", "verified"}, {"status_label", "Verified"},
        {"verified", true}, {"remark", ""}}},
      {"suggest_name", "Asha Verma"},
      {"balance_label", "₹1,037.50"},
      {"money", {pending, entry(202, "CHG-0002", "14 Nov 2026", "charge", "−₹842.50", "paid", "Paid", 842.5), paid}},
      {"ads", {running, review, changes, paused}},
      {"banned", {"Alcohol and tobacco", "Betting and gambling", "Weapons", "Medicines without a prescription"}},
      {"categories", pairsOf({{"shop", "Shop"}, {"food", "Food and drink"}, {"services", "Services"},
                              {"education", "Education"}, {"events", "Events"}})},
      {"ctas", pairsOf({{"visit", "Visit website"}, {"message", "Send a message"}, {"call", "Call now"},
                        {"post", "See the post"}})},
      {"apps", pairsOf({{"pelora", "Pelora"}, {"glimvo", "Glimvo"}, {"moskel", "Moskel"}})},
      {"langs", pairsOf({{"en", "English"}, {"hi", "हिन्दी"}, {"bn", "বাংলা"}, {"ta", "தமிழ்"}})},
  };
}

// A file part with the same name is passed over. A missing field and an empty one both give an
// empty string, so callers cannot tell them apart.
std::string formText(const RecordedRequest &request, const char *name) {
  for (const MultipartPart &part : request.parts())
    if (part.name == name && part.fileName.isEmpty())
      return part.data.toStdString();
  return {};
}

QByteArray idPath(const char *prefix, int id, const char *action) {
  return QByteArray(prefix) + QByteArray::number(id) + '/' + action;
}

} // namespace

// The handlers capture this, so the object must stay alive and in place while the server can call
// them. server_ and record_ have to be set before the two loops, which take the ids from the
// record and register through server_.
void DevAds::install(TestServer &server) {
  server_ = &server;
  record_ = startRecord();
  lastEntry_ = 203;
  lastAd_ = 304;
  server.route("GET", "/api/v1/ads/me", [this](const RecordedRequest &) { return CannedReply::json(record_); });
  server.route("POST", "/api/v1/ads/biz", [this](const RecordedRequest &r) { return saveBusiness(r); });
  server.route("POST", "/api/v1/ads/money", [this](const RecordedRequest &r) { return topUp(r); });
  server.route("POST", "/api/v1/ads/new", [this](const RecordedRequest &r) { return saveAd(0, r); });
  for (const json &e : record_["money"])
    routeEntry(e["id"].get<int>());
  for (const json &a : record_["ads"])
    routeAd(a["id"].get<int>());
}

void DevAds::routeEntry(int id) {
  server_->route("POST", idPath("/api/v1/ads/money/", id, "utr"),
                 [this, id](const RecordedRequest &r) { return sendUtr(id, r); });
}

void DevAds::routeAd(int id) {
  server_->route("POST", idPath("/api/v1/ads/", id, "state"),
                 [this, id](const RecordedRequest &r) { return setState(id, r); });
  server_->route("POST", idPath("/api/v1/ads/", id, "edit"),
                 [this, id](const RecordedRequest &r) { return saveAd(id, r); });
}

// The pointer leads into the array inside record_, so inserting into that list can invalidate it.
// Null means that no item has the id.
json *DevAds::findIn(const char *list, int id) {
  for (json &item : record_[list])
    if (item["id"] == id)
      return &item;
  return nullptr;
}

CannedReply DevAds::saveBusiness(const RecordedRequest &request) {
  const json body = request.json();
  json &biz = record_["biz"];
  if (!biz.is_object())
    biz = {{"status", "draft"}, {"status_label", "Not checked yet"}, {"verified", false}, {"remark", ""}};
  // A key left out of the body becomes empty instead of keeping its old value.
  for (const char *key : {"name", "about", "phone", "city", "website", "gstin", "udyam", "category"})
    biz[key] = body.value(key, std::string());
  for (const json &c : record_["categories"])
    if (c["key"] == biz["category"])
      biz["category_label"] = c["label"];
  // A plain save keeps the status; only one that asks for a check moves it to pending.
  if (body.value("ask", false))
    biz.update({{"status", "pending"}, {"status_label", "Waiting for checking"}});
  return CannedReply::json(record_);
}

CannedReply DevAds::topUp(const RecordedRequest &request) {
  const QString amount = QString::fromStdString(request.json().value("amount", std::string()));
  bool ok = false;
  const int rupees = amount.toInt(&ok);
  // toInt takes whole numbers only, so an empty text or "750.5" is refused, as is 499, while 500
  // passes. The limit repeats topup_min in the starting record, so change both together.
  if (!ok || rupees < 500)
    return CannedReply::json({{"error", "The smallest top-up is ₹500."}}, 400);
  const int id = ++lastEntry_;
  const std::string label = "₹" + std::to_string(rupees) + ".00";
  json made = entry(id, ("TOP-" + std::to_string(id)).c_str(), "19 Dec 2026", "topup", label.c_str(), "pending",
                    "Waiting for payment", rupees);
  made["can_utr"] = true;
  record_["money"].insert(record_["money"].begin(), made);
  routeEntry(id);
  const std::string link = "upi://pay?pa=veluna.ads@upi&pn=VELUNA&am=" + std::to_string(rupees) + "&tn=TOP-" +
                           std::to_string(id);
  return CannedReply::json({{"money", made}, {"upi", link}});
}

CannedReply DevAds::sendUtr(int id, const RecordedRequest &request) {
  json *e = findIn("money", id);
  if (!e)
    return CannedReply::json({{"error", "No such payment."}}, 404);
  e->update({{"utr", request.json().value("utr", std::string())}, {"can_utr", false}, {"status", "review"},
             {"status_label", "Being checked"}});
  return CannedReply::json({{"ok", true}});
}

// Status and flags change together: a paused ad can resume, a running one can pause, and a stopped
// one can do neither nor be edited. An action not named here changes nothing and is still answered
// with ok.
CannedReply DevAds::setState(int id, const RecordedRequest &request) {
  json *a = findIn("ads", id);
  if (!a)
    return CannedReply::json({{"error", "No such ad."}}, 404);
  const std::string action = request.json().value("action", std::string());
  if (action == "pause")
    a->update({{"status", "paused"}, {"status_label", "Paused"}, {"can_pause", false}, {"can_resume", true}});
  else if (action == "resume")
    a->update({{"status", "active"}, {"status_label", "Running"}, {"can_pause", true}, {"can_resume", false}});
  else if (action == "stop")
    a->update({{"status", "stopped"}, {"status_label", "Stopped"}, {"can_pause", false}, {"can_resume", false},
               {"can_stop", false}, {"can_edit", false}});
  return CannedReply::json({{"ok", true}});
}

CannedReply DevAds::saveAd(int id, const RecordedRequest &request) {
  // Checked before anything is touched, so a refused form leaves the record as it was.
  if (formText(request, "headline").empty())
    return CannedReply::json({{"error", "Please write a headline."}}, 400);
  // Id 0 comes from the route for new ads. An id that findIn does not know also ends in a new ad.
  json *a = id ? findIn("ads", id) : nullptr;
  if (!a) {
    record_["ads"].insert(record_["ads"].begin(), ad(++lastAd_, "", "review", "Being checked"));
    // Taken only after the insert, which can move the elements of the list.
    a = &record_["ads"][0];
    routeAd(lastAd_);
    (*a)["boost"] = formText(request, "boost");
  }
  // Texts missing from the form are cleared, and a budget or number of days that is not a whole
  // number becomes 0 through toInt.
  for (const char *key : {"headline", "text", "cta", "cta_url", "city", "category"})
    (*a)[key] = formText(request, key);
  (*a)["budget_day"] = QString::fromStdString(formText(request, "budget_day")).toInt();
  (*a)["days"] = QString::fromStdString(formText(request, "days")).toInt();
  // An edit sends even a running ad back to be checked and withdraws pause and resume; its views,
  // spend and media stay.
  a->update({{"status", "review"}, {"status_label", "Being checked"}, {"remark", ""}, {"can_pause", false},
             {"can_resume", false}});
  return CannedReply::json({{"ok", true}});
}

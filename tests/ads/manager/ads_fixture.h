// The ads record the ads tests start from, and its variants.
#pragma once

#include <nlohmann/json.hpp>

namespace ads_fixture {

using nlohmann::json;

// Builds the JSON record that the ads tests serve as the server's reply. record() puts it together
// from business(), ad() and pairs(), which turns key and label pairs into an array of objects in
// the order given. The result is returned by value, so a test can alter its record without
// touching what the next call builds.
inline json pairs(std::initializer_list<std::pair<const char *, const char *>> items) {
  json list = json::array();
  for (const auto &[key, label] : items)
    list.push_back({{"key", key}, {"label", label}});
  return list;
}

// The status doubles as its own label, so a test can compare the chip with the status it passed
// in. verified is set apart from status, and the two are not checked against each other.
inline json business(const char *status, bool verified) {
  return {{"name", "Asha Bakes"}, {"about", "Home bakery"}, {"phone", "9812345678"}, {"city", "Gurugram"},
          {"website", "https://ashabakes.example"}, {"gstin", "06ABCDE1234F1Z5"}, {"udyam", ""},
          {"category", "food"}, {"category_label", "Food and drink"}, {"status", status},
          {"status_label", status}, {"verified", verified}, {"remark", ""}};
}

// The four can_ flags are true whatever the status, so the page has no reason in the record to
// hide a button.
inline json ad(int id, const char *status) {
  return {{"id", id}, {"headline", "Sweets box"}, {"text", "Fresh"}, {"status", status}, {"status_label", status},
          {"boost", ""}, {"views", 4210}, {"clicks", 163}, {"spent", 842.5}, {"budget_day", 150}, {"days", 7},
          {"start", "01 Nov"}, {"end", "14 Nov"}, {"remark", ""}, {"cta", "visit"},
          {"cta_url", "https://ashabakes.example/diwali"}, {"city", "Gurugram"}, {"category", "food"},
          {"apps", {"pelora"}}, {"langs", {"hi", "en"}},
          {"media", {{{"url", "/media/ads/a.jpg"}}, {{"url", "/media/ads/b.mp4"}}}},
          {"can_edit", true}, {"can_pause", true}, {"can_resume", true}, {"can_stop", true}};
}

// A verified business with a pending top-up, a charge, a paid top-up and one ad.
inline json record() {
  json pending = {{"id", 203}, {"no", "TOP-3"}, {"when", "18 Dec"}, {"kind", "topup"},
                  {"amount_label", "₹1,000.00"}, {"utr", ""}, {"can_utr", true}, {"status", "pending"},
                  {"status_label", "Waiting"}};
  json charge = {{"id", 202}, {"no", "CHG-2"}, {"when", "14 Nov"}, {"kind", "charge"},
                 {"amount_label", "₹842.50"}, {"status", "paid"}, {"status_label", "Paid"}};
  // The tax parts have three decimals to exercise rounding: 1694.915 + 305.085 = 2000.
  json paid = {{"id", 201}, {"no", "TOP-1"}, {"when", "28 Oct"}, {"kind", "topup"}, {"amount_label", "₹2,000.00"},
               {"utr", "430912345678"}, {"status", "paid"}, {"status_label", "Paid"}, {"taxable", 1694.915},
               {"gst", 305.085}, {"amount", 2000}};
  // The plain string in "money" is deliberate bad input that the page must skip, which makes the
  // shown rows 0 pending, 1 charge and 2 paid.
  return {{"rules", {{"on", true}, {"rate_1000", 40}, {"min_day", 100}, {"topup_min", 300}, {"upi_ready", true}}},
          {"biz", business("verified", true)},
          {"suggest_name", "Asha Verma"},
          {"balance_label", "₹1,037.50"},
          {"money", {pending, "not an entry", charge, paid}},
          {"ads", {ad(301, "active")}},
          {"banned", {"Alcohol", "Weapons"}},
          {"categories", pairs({{"shop", "Shop"}, {"food", "Food and drink"}})},
          {"ctas", pairs({{"visit", "Visit website"}, {"call", "Call now"}, {"post", "See the post"}})},
          {"apps", pairs({{"pelora", "Pelora"}, {"glimvo", "Glimvo"}})},
          {"langs", pairs({{"en", "English"}, {"hi", "हिन्दी"}})}};
}

} // namespace ads_fixture

// Reads a feed-shaped page of 20 and of 1,000 posts into records and compares the
// time with only parsing the same bytes.
#include "page_records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

Json person(int i)
{
  return {{"username", "user" + std::to_string(i)}, {"name", "Person Number " + std::to_string(i)},
          {"avatar", "/media/avatars/" + std::to_string(i) + ".jpg"}};
}

// The index alone decides the optional parts, so each run builds the same mix. Post 20, for
// example, gets two media (20 % 3), a card, a group and a poll, but no shared post, since 20 % 8
// is 4.
Json post(int i)
{
  Json p = {{"id", 100000 + i},
            {"owner", person(i % 50)},
            {"text", "आज का दिन बहुत अच्छा था! Went to the market with friends and had chai by the river. "
                     "Photos below, more tomorrow #" + std::to_string(i)},
            {"kind", i % 3 ? "photo" : "text"},
            {"visibility", "friends"},
            {"feeling", i % 4 ? "" : "happy"},
            {"when", std::to_string(i % 23 + 1) + "h"},
            {"bg", ""},
            {"bg_css", ""},
            {"bg_dark", false},
            {"ai_made", false},
            {"edited", i % 7 == 0},
            {"mine", i % 9 == 0},
            {"suggested", false},
            {"can_admin", false},
            {"can_share", true},
            {"tagged_me", false},
            {"can_pin", i % 9 == 0},
            {"tags", Json::array({person(i + 1)})},
            {"status", "active"},
            {"saved", false},
            {"pinned", false},
            {"reactions", {{"total", i * 3}, {"top", {"like", "love"}}, {"mine", i % 2 ? "like" : ""}}},
            {"comments", i % 13},
            {"shares", i % 5},
            {"years_ago", 0}};
  // Starts as an empty array, so a post without media still carries a list. The loop agrees with
  // "kind" above: i % 3 of 0 gives a text post and no media, and a remainder of 2 adds a second
  // item marked as video.
  Json media = Json::array();
  for (int m = 0; m < i % 3; ++m)
    media.push_back({{"url", "/media/p/" + std::to_string(i) + "_" + std::to_string(m) + ".jpg"},
                     {"video", m == 1}});
  p["media"] = media;
  if (i % 5 == 0)
    p["card"] = {{"kind", "link"}, {"url", "https://news.example/story/" + std::to_string(i)},
                 {"title", "A headline about the day"}, {"thumb", "/media/cards/1.jpg"}};
  if (i % 8 == 0)
    p["shared"] = {{"id", 5000 + i}, {"owner", person(i + 2)}, {"text", "The original post"},
                   {"when", "2d"}, {"media", Json::array()}};
  if (i % 4 == 0)
    p["group"] = {{"id", 40 + i % 6}, {"name", "Pune Cooks"}};
  if (i % 10 == 0)
    p["poll"] = {{"options", {{{"id", 1}, {"pct", 60}, {"text", "Yes"}}, {{"id", 2}, {"pct", 40}, {"text", "No"}}}},
                 {"total", 25},
                 {"mine", 0}};
  return p;
}

std::string feedPage(int posts)
{
  Json page = {{"more", 99999}, {"memories", 2}, {"badges", {{"notices", 3}, {"requests", 1}}}};
  // The first push_back turns the missing key into an array, so a page of no posts would have no
  // "items" key at all.
  for (int i = 0; i < posts; ++i)
    page["items"].push_back(post(i));
  for (int i = 0; i < 3; ++i)
    page["birthdays_today"].push_back(person(200 + i));
  for (int i = 0; i < 8; ++i)
    page["stories"].push_back({{"owner", "user" + std::to_string(i)}, {"name", "Story " + std::to_string(i)},
                               {"avatar", "/a.jpg"}, {"unseen", i % 2 == 0}});
  for (int i = 0; i < 2; ++i)
    page["ads"].push_back({{"id", i}, {"after", 4 + i * 6}, {"owner", "shop"}, {"name", "Shop"},
                           {"headline", "Sale"}, {"text", "Half price today"}, {"cta", "/shop"},
                           {"cta_label", "Shop now"}, {"verified", true},
                           {"media", {{{"url", "/ads/1.jpg"}, {"video", false}}}}});
  return page.dump();
}

using Clock = std::chrono::steady_clock;

double micros(Clock::time_point since)
{
  return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

// Takes a copy because sorting reorders it. The list must not be empty. With an even count the
// upper middle value is returned: index 50 of 100.
double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The three ways are timed in turns, so that a busy machine slows them alike.
void measure(int posts, int rounds)
{
  const std::string bytes = feedPage(posts);
  // Parsed once outside the timed loop, so the third way pays for building records only.
  const Json parsed = Json::parse(bytes);
  std::vector<double> parse, full, read;
  // Collects a size from each result and is used in the final printf, so the optimiser cannot
  // discard the timed work.
  size_t sink = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    // The temporary tree is destroyed at the end of this statement, before the clock is read, so
    // freeing it counts as part of the time. The same holds for the records below.
    sink += Json::parse(bytes).size();
    parse.push_back(micros(start));
    start = Clock::now();
    sink += FeedPage::fromJson(Json::parse(bytes)).posts.size();
    full.push_back(micros(start));
    start = Clock::now();
    sink += FeedPage::fromJson(parsed).posts.size();
    read.push_back(micros(start));
  }
  // Medians keep a few interrupted rounds from shifting the result. The ratios are relative to
  // parsing alone, so 1.00x for parse+records would mean that the records cost nothing.
  const double p = median(parse), f = median(full), rd = median(read);
  std::printf("%5d posts, %7zu bytes: parse %8.1f us | parse+records %8.1f us (%.2fx) | "
              "records alone %8.1f us (%.2fx)%s\n",
              posts, bytes.size(), p, f, f / p, rd, rd / p, sink ? "" : " ");
}

} // namespace

int main()
{
  // The small page gets more rounds because one pass is short: 60,000 posts per way here against
  // 100,000 below.
  measure(20, 3000);
  measure(1000, 100);
  return 0;
}

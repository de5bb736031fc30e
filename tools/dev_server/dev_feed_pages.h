// Older pages of the development server's feed, so "Older posts" works by hand and a long
// feed can be scrolled: page k (asked for with "before" = k) repeats the fixture's first
// page with its own post ids and its own pictures, and names k - 1 as the next older one.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <functional>

#include <nlohmann/json.hpp>

class TestServer;

namespace dev_feed {

// Each page as it is sent: the development server's kept changes laid over it.
using PagePatch = std::function<nlohmann::json(nlohmann::json)>;

// Replaces the feed route by one with `pages` pages in all (the fixture's page first).
// Returns the picture paths the older pages name, for the picture routes.
QSet<QByteArray> serve(TestServer &server, const QStringList &fixtureFiles, int pages, PagePatch patch = {});

} // namespace dev_feed

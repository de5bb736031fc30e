// The people side of the development server beyond the fixture's fixed replies: friend
// actions answer with the state the action leads to, search finds the fixture's people and
// groups by the typed name, a business profile carries its business box, one's own profile
// has life events, and saving the profile or a life event answers as the server would.
#pragma once

#include <QStringList>

class TestServer;

namespace dev_people {

// Installs the routes; call after the fixture routes are loaded (these replace some of them).
void serve(TestServer &server, const QStringList &fixtureFiles);

} // namespace dev_people

// Placeholder pictures for the development server: every "/media/….png" path that
// a fixture names is served as a generated PNG, sized by its folder.
#pragma once

#include <QStringList>

class TestServer;

namespace dev_pictures {

// Registers a GET route for each picture path named in the fixture files.
void serve(TestServer &server, const QStringList &fixtureFiles);

} // namespace dev_pictures

// Placeholder pictures for the development server: every "/media/….png" path that
// a fixture names is served as a generated PNG, sized by its folder.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QStringList>

class TestServer;

namespace dev_pictures {

// Registers a GET route for each picture path named in the fixture files.
void serve(TestServer &server, const QStringList &fixtureFiles);
// The same for the given paths.
void servePaths(TestServer &server, const QSet<QByteArray> &paths);

} // namespace dev_pictures

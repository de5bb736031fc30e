// Playable media and made fliers for the development server: every "/media/….mp4" path a
// fixture names is served as a short generated clip, every ".m4a"/".mp3" path as a short tone,
// and the flier maker's request gets a picture drawn from its words.
#pragma once

#include <QStringList>

class TestServer;

namespace dev_media {

void serve(TestServer &server, const QStringList &fixtureFiles);

} // namespace dev_media

// The app's content folder: a manifest offering the shipped catalogue as a newer version, so a
// run downloads it into "zoru_content" the way it would a real update of the translations.
#pragma once

class TestServer;

namespace dev_content {
void serve(TestServer &server);
}

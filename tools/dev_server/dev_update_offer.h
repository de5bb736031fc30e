// The suite registry for the development server, with a newer build of this app on offer and
// its archive to download (a stand-in archive: on Linux nothing is installed from it).
#pragma once

#include "test_server.h"

namespace dev_update_offer {
void serve(TestServer &server);
}

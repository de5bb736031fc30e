// The user's items under review on the moderation API, kept for the run: a deleted item goes,
// an appealed one shows the appeal and waits for the team again.
#pragma once

class TestServer;

namespace dev_guard {
void serve(TestServer &server);
}

// pelora_dev_server [--port N] [--feed-pages N]: serves the fixture routes and a working sign-in
// on 127.0.0.1 for running the program by hand (PELORA_SERVER=http://127.0.0.1:N).
#include "dev_ads.h"
#include "dev_content.h"
#include "dev_feed_pages.h"
#include "dev_guard.h"
#include "dev_media.h"
#include "dev_people.h"
#include "dev_pictures.h"
#include "dev_posts.h"
#include "dev_sign_in.h"
#include "dev_state.h"
#include "dev_update_offer.h"
#include "test_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.setApplicationDescription("Development server for the Pelora desktop client.");
  options.addHelpOption();
  options.addOption({"port", "Port to listen on (default 8765; 0 picks a free one).", "N", "8765"});
  options.addOption({"feed-pages", "Pages of the feed, the fixture's first (default 3).", "N", "3"});
  options.addOption({"log-requests", "Print every request and every new session's token (for tests)."});
  options.process(app);

  bool portOk = false;
  const uint port = options.value("port").toUInt(&portOk);
  if (!portOk || port > 65535) {
    std::fprintf(stderr, "pelora_dev_server: --port needs a number from 0 to 65535\n");
    return 1;
  }
  TestServer server{static_cast<quint16>(port)};
  if (server.port() == 0) {
    std::fprintf(stderr, "pelora_dev_server: cannot listen on port %u\n", port);
    return 1;
  }
  // Every *.json beside the main fixture file adds its routes (social.json: feed, profiles, groups…).
  const QDir fixtures = QFileInfo(QStringLiteral(PELORA_DEV_FIXTURES)).dir();
  QStringList fixtureFiles;
  for (const QString &name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
    fixtureFiles << fixtures.filePath(name);
  for (const QString &file : fixtureFiles)
    if (!server.loadRoutes(file))
      std::fprintf(stderr, "pelora_dev_server: cannot read %s\n", qPrintable(file));
  // What the program changes is kept for the run and laid over the fixtures' reads.
  DevState state(fixtureFiles);
  state.install(server);
  dev_pictures::serve(server, fixtureFiles);
  dev_media::serve(server, fixtureFiles);
  dev_content::serve(server);
  dev_guard::serve(server);
  DevPosts posts(fixtureFiles); // new posts, edits and stories, kept for the run
  posts.install(server);
  const auto patch = [&state, &posts](nlohmann::json page) {
    return posts.adjustFeed(state.patchPage(std::move(page)));
  };
  dev_pictures::servePaths(server, dev_feed::serve(server, fixtureFiles, options.value("feed-pages").toInt(), patch));
  dev_people::serve(server, fixtureFiles);
  dev_update_offer::serve(server);
  DevSignIn signIn;
  signIn.install(server);
  DevAds ads;
  ads.install(server);
  if (options.isSet("log-requests")) {
    signIn.logSessions(true);
    server.setRequestObserver([](const RecordedRequest &request) {
      std::printf("pelora_dev_server: %s %s\n", request.method.constData(), request.path.constData());
      std::fflush(stdout);
    });
  }

  // The recorded requests are for tests; a long run does not need them.
  QTimer trim;
  QObject::connect(&trim, &QTimer::timeout, [&server] { server.clearRequests(); });
  trim.start(60 * 1000);

  std::printf("pelora_dev_server: listening on %s\n", qPrintable(server.base()));
  std::printf("pelora_dev_server: sign in as %s\n", qPrintable(DevSignIn::accountsText()));
  std::fflush(stdout);
  return app.exec();
}

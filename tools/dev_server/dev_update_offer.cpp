/*
 * Offers an update on the test server through two fixed GET replies: a JSON list of apps and the
 * archive that its first entry links to. Both replies build the archive with the same function, so
 * the size and SHA-256 in the list match the bytes that are downloaded. The link starts with the
 * server's base address, so the server must already be listening when the routes are added.
 */
#include "dev_update_offer.h"

#include <QCryptographicHash>

namespace dev_update_offer {

namespace {

QByteArray archiveBytes() {
  QByteArray bytes("PK\x05\x06", 4);
  // The 4 signature bytes and these 18 zeros make 22; the zeros stand for no entries, no directory
  // and no comment.
  bytes += QByteArray(18, '\0'); // an empty archive's end record
  return bytes;
}

nlohmann::json registry(const QString &base) {
  const QByteArray archive = archiveBytes();
  const std::string digest = QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex().toStdString();
  nlohmann::json apps = nlohmann::json::array();
  apps.push_back({{"id", "pelora"}, {"name", "VELUNA Pelora"}, {"emoji", "🗣️"}, {"scheme", "zorupelora"},
                  {"web", "pelora-app"}, {"about", "Friends, posts, groups, birthdays and memories."},
                  {"section", "social"},
                  {"windows",
                   {{"build", 501900},
                    {"zip", (base + "/static/updates/pelora-501900.zip").toStdString()},
                    {"size", archive.size()},
                    {"sha256", digest}}}});
  apps.push_back({{"id", "tavrek"}, {"name", "VELUNA Tavrek"}, {"emoji", "💬"}, {"web", "tavrek-app"},
                  {"about", "Chat, mail, photos and videos with the people you know."}, {"section", "social"}});
  apps.push_back({{"id", "kavro"}, {"name", "VELUNA Kavro"}, {"emoji", "📒"}, {"web", "kavro-app"},
                  {"about", "Run a shop or a trade — credit, stock, sales and books."}, {"section", "business"}});
  apps.push_back({{"id", "nakshi"}, {"name", "VELUNA Nakshi"}, {"emoji", "🔮"}, {"web", "nakshi-app"},
                  {"about", "Birth charts and daily readings."}, {"section", "occult"}});
  return {{"apps", apps}};
}

} // namespace

void serve(TestServer &server) {
  server.replyJson("GET", "/static/zoru-apps.json", registry(server.base()));
  // This path must match the "zip" link in registry(), build number included.
  server.reply("GET", "/static/updates/pelora-501900.zip", CannedReply::raw(archiveBytes(), 200, "application/zip"));
}

} // namespace dev_update_offer

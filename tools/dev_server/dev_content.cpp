/*
 * Reads the catalogue once and serves it beside a manifest giving its size and a version one above
 * PELORA_DEV_BUILD; if the file cannot be opened, neither route is added.
 */
#include "dev_content.h"

#include "test_server.h"

#include <QFile>

namespace dev_content {

void serve(TestServer &server) {
  QFile file(QStringLiteral(PELORA_DEV_CATALOG));
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QByteArray catalog = file.readAll();
  const nlohmann::json manifest = {
      {"files", {{"i18n.json", {{"path", "i18n.json"}, {"bytes", catalog.size()}, {"v", PELORA_DEV_BUILD + 1}}}}}};
  server.replyJson("GET", "/static/app-content/pelora/manifest.json", manifest);
  server.reply("GET", "/static/app-content/pelora/i18n.json", CannedReply::raw(catalog));
}

} // namespace dev_content

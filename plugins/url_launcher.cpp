// Opens web, phone and mail addresses in the program that owns their scheme.
#include "channel_reply.h"
#include "pelora_plugins.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

bool isLaunchable(const QUrl &url) {
  static const QStringList schemes{"http", "https", "tel", "mailto"};
  if (!url.isValid() || !schemes.contains(url.scheme().toLower()))
    return false;
  // Web addresses need a host; tel and mailto have none and pass without one. The prefix also
  // covers https.
  const bool web = url.scheme().startsWith("http", Qt::CaseInsensitive);
  return !web || !url.host().isEmpty();
}

void handle(const char *, const char *message, PeloraResponderRef responder, void *) {
  const auto call = pelora_plugins::readCall(message);
  if (call.method != "launch") {
    pelora_plugins::replyError(responder, "unknown_method", "Unknown method: " + call.method);
    return;
  }
  // StrictMode makes malformed text an invalid URL instead of repairing it. A missing argument
  // gives an empty URL, which is invalid too, so both end as "refused".
  const auto url = QUrl(QString::fromStdString(pelora_plugins::stringArg(call.args, "url")), QUrl::StrictMode);
  if (!isLaunchable(url)) {
    pelora_plugins::replyError(responder, "refused", "This address cannot be opened.");
    return;
  }
  // A false from openUrl goes back as a normal result, so the caller must check the value as well
  // as the error.
  pelora_plugins::replyResult(responder, QDesktopServices::openUrl(url));
}

} // namespace

extern "C" void pelora_url_launcher_register(PeloraRegistrarRef registrar) {
  pelora_messenger_set_handler(pelora_registrar_messenger(registrar), PELORA_URL_LAUNCHER_CHANNEL, &handle, nullptr);
}

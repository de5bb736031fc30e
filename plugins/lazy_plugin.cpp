/*
 * Puts a temporary handler on a channel; the first message makes it open the plug-in's library,
 * install the library's own handler and pass that message on. Later messages then go straight to
 * the library. After a failed opening the temporary handler stays, so the next message tries
 * again.
 */
#include "lazy_plugin.h"

#include "channel_reply.h"

#include <QCoreApplication>
#include <QLibrary>

namespace pelora_plugins {
namespace {

PeloraMessageHandler open(LazyPlugin &plugin) {
  // Never unloaded: its players and recorders live until the application object goes.
  auto *library = new QLibrary(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                               QLatin1String(plugin.library));
  // resolve loads the library if needed, so null covers both a failed load and a missing entry.
  const auto entry = reinterpret_cast<PluginOpen>(library->resolve(plugin.entry));
  if (!entry) {
    qWarning("%s: %s", plugin.library, qPrintable(library->errorString()));
    delete library;
    return nullptr;
  }
  return entry(plugin.registrar);
}

void handleFirst(const char *channel, const char *message, PeloraResponderRef responder, void *user) {
  auto &plugin = *static_cast<LazyPlugin *>(user);
  if (!plugin.handler)
    plugin.handler = open(plugin);
  if (!plugin.handler) {
    replyError(responder, "unavailable", std::string("Cannot load ") + plugin.library + ".");
    return;
  }
  pelora_messenger_set_handler(pelora_registrar_messenger(plugin.registrar), plugin.channel, plugin.handler,
                               nullptr);
  // The messenger has already delivered this message here, so it is passed on by hand; otherwise
  // the first caller would get no answer.
  plugin.handler(channel, message, responder, nullptr);
}

} // namespace

void registerLazily(PeloraRegistrarRef registrar, LazyPlugin &plugin) {
  plugin.registrar = registrar;
  pelora_messenger_set_handler(pelora_registrar_messenger(registrar), plugin.channel, &handleFirst, &plugin);
}

} // namespace pelora_plugins

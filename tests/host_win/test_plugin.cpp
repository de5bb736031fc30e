// A plug-in that only registers its channel, so tests see the registrar in use.
#include "pelora_plugins.h"

namespace {

void answerWithError(const char *, const char *, PeloraResponderRef responder, void *) {
  pelora_responder_reply(responder, R"({"error":{"code":"test","message":"test plug-in"}})");
}

}  // namespace

extern "C" void PLUGIN_ENTRY(PeloraRegistrarRef registrar) {
  pelora_messenger_set_handler(pelora_registrar_messenger(registrar), PLUGIN_CHANNEL,
                               answerWithError, nullptr);
}

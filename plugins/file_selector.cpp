// Registers its channel; every method answers with an error until the feature is built.
#include "channel_reply.h"
#include "pelora_plugins.h"

namespace {

void handle(const char *, const char *message, PeloraResponderRef responder, void *) {
  pelora_plugins::replyNotAvailable(responder, pelora_plugins::readCall(message));
}

} // namespace

extern "C" void pelora_file_selector_register(PeloraRegistrarRef registrar) {
  pelora_messenger_set_handler(pelora_registrar_messenger(registrar), PELORA_FILE_SELECTOR_CHANNEL, &handle, nullptr);
}

// The application's side of the plug-in message channels.
#pragma once

#include "pelora_app_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

using ChannelSend = void (*)(const char *channel, const char *message, PeloraReplyCallback onReply, void *user);

// The entry stores the engine's send function here; until then the engine's own
// pelora_engine_send is used when it is loaded in the process.
void setChannelSend(ChannelSend send);

// A channel answered {"error": {"code", "message"}}, or the reply was not JSON.
class ChannelError : public std::runtime_error {
public:
  ChannelError(std::string code, const std::string &message) : std::runtime_error(message), code(std::move(code)) {}
  std::string code;
};

// Sends {"method", "args"} and yields the reply's "result"; throws ChannelError on an error reply.
QCoro::Task<nlohmann::json> callChannel(const char *channel, QString method, nlohmann::json args);

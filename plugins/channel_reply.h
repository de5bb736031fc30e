// Small helpers every plug-in uses to read a message and answer it.
#pragma once

#include "pelora_engine.h"

#include <nlohmann/json.hpp>
#include <string>

namespace pelora_plugins {

struct Call {
  std::string method;
  nlohmann::json args;
};

// Reads {"method": ..., "args": {...}}; a broken message gives an empty method.
Call readCall(const char *message);
// The text under `key`, empty when it is missing or not a text.
std::string stringArg(const nlohmann::json &args, const char *key);
void replyResult(PeloraResponderRef responder, const nlohmann::json &result);
void replyError(PeloraResponderRef responder, const std::string &code, const std::string &message);
// Answers every method with an error until the feature exists.
void replyNotAvailable(PeloraResponderRef responder, const Call &call);

} // namespace pelora_plugins

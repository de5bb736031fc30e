/*
 * Turns a channel message into a Call and a handler's answer into the JSON text given to the
 * responder. A malformed message comes out as an empty method or empty arguments, which handlers
 * can test like any other value.
 */
#include "channel_reply.h"

namespace pelora_plugins {

Call readCall(const char *message) {
  // The last argument makes parse return a discarded value instead of throwing. A null message is
  // parsed as empty text, which is not JSON and fails the object test below.
  const auto json = nlohmann::json::parse(message ? message : "", nullptr, false);
  if (!json.is_object())
    return {};
  Call call;
  if (auto it = json.find("method"); it != json.end() && it->is_string())
    call.method = it->get<std::string>();
  if (auto it = json.find("args"); it != json.end() && it->is_object())
    call.args = *it;
  else
    call.args = nlohmann::json::object();
  return call;
}

std::string stringArg(const nlohmann::json &args, const char *key) {
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void replyResult(PeloraResponderRef responder, const nlohmann::json &result) {
  pelora_responder_reply(responder, nlohmann::json{{"result", result}}.dump().c_str());
}

void replyError(PeloraResponderRef responder, const std::string &code, const std::string &message) {
  const nlohmann::json reply{{"error", {{"code", code}, {"message", message}}}};
  pelora_responder_reply(responder, reply.dump().c_str());
}

void replyNotAvailable(PeloraResponderRef responder, const Call &call) {
  replyError(responder, "unavailable", "Not available yet: " + call.method);
}

} // namespace pelora_plugins

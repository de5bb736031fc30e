/*
 * Carries JSON method calls to plug-in channels and brings each reply back into the awaiting
 * coroutine. callChannel passes a heap-allocated promise through the send function as its user
 * pointer; deliver completes it, and readReply turns the text into a result or a ChannelError.
 */
#include "channels.h"

#include "engine_symbol.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

namespace {

ChannelSend storedSend = nullptr;

ChannelSend currentSend() {
  if (storedSend)
    return storedSend;
  // The engine exports its send function; the application library does not link the engine.
  return reinterpret_cast<ChannelSend>(engineSymbol("pelora_engine_send"));
}

// Owns the promise and frees it, so it must run once per send; until it runs, the coroutine stays
// suspended. A null reply becomes empty text, which readReply reports as bad_reply.
void deliver(const char *reply, void *user) {
  auto *promise = static_cast<QPromise<std::string> *>(user);
  promise->addResult(std::string(reply ? reply : ""));
  promise->finish();
  delete promise;
}

nlohmann::json readReply(const std::string &text) {
  const auto reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object())
    throw ChannelError("bad_reply", "The channel's reply is not a JSON object.");
  if (reply.contains("error")) {
    const auto &error = reply["error"];
    const auto field = [&error](const char *key) {
      return error.is_object() && error.value(key, nlohmann::json()).is_string() ? error[key].get<std::string>()
                                                                                 : std::string();
    };
    throw ChannelError(field("code"), field("message"));
  }
  return reply.value("result", nlohmann::json());
}

} // namespace

void setChannelSend(ChannelSend send) { storedSend = send; }

QCoro::Task<nlohmann::json> callChannel(const char *channel, QString method, nlohmann::json args) {
  const ChannelSend send = currentSend();
  if (!send)
    throw ChannelError("no_engine", "No engine to send to.");
  const nlohmann::json message{{"method", method.toStdString()}, {"args", std::move(args)}};
  auto *promise = new QPromise<std::string>;
  // The future is taken before sending because deliver may run, and delete the promise, before
  // send returns.
  QFuture<std::string> future = promise->future();
  promise->start();
  send(channel, message.dump().c_str(), &deliver, promise);
  const std::string reply = co_await future;
  co_return readReply(reply);
}

/*
 * Fetches help topics as JSON, keeps the last good list in the settings store and filters it for a
 * search. A refresh and a read of the saved copy use the same decoder, so both yield only object
 * elements. The saved read falls back from the store to the built-in document, and a failed
 * refresh leaves the store as it was. Posts to the help service go through the same network client
 * as the refresh.
 */
#include "zoru_help.h"

#include "settings_store.h"
#include "zoru_web.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const char *const topicsKey = "zoru.help.topics";

// Created on the first call and then reused; nothing here deletes it.
QNetworkAccessManager *helpClient() {
  static QNetworkAccessManager *client = newZoruClient();
  return client;
}

QString searchText(const HelpTopic &topic) {
  QStringList parts;
  // A const JSON object must not be indexed with a missing key, hence the contains() checks.
  for (const char *key : {"title", "summary", "purpose"})
    parts << helpText(topic.contains(key) ? topic[key] : nlohmann::json());
  for (const char *key : {"tags", "steps"})
    if (topic.contains(key) && topic[key].is_array())
      for (const auto &element : topic[key])
        parts << helpText(element);
  // Search words hold no blanks, so none can match across the space between two parts.
  return parts.join(QLatin1Char(' ')).toLower();
}

} // namespace

QString helpText(const nlohmann::json &value) {
  if (value.is_string())
    return QString::fromStdString(value.get<std::string>());
  if (value.is_null() || value.is_discarded())
    return {};
  // Invalid UTF-8 is replaced instead of making dump() throw. The number 42 gives "42".
  return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

HelpTopics decodeHelpTopics(const QByteArray &text) {
  // With exceptions off, bad text gives a discarded value, which is neither object nor array and
  // so ends as an empty list.
  nlohmann::json value = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (value.is_object())
    value = value.contains("topics") ? value["topics"] : nlohmann::json();
  HelpTopics topics;
  if (!value.is_array())
    return topics;
  for (const auto &element : value)
    if (element.is_object())
      topics.push_back(element);
  return topics;
}

QCoro::Task<std::optional<HelpTopics>> zoruHelpRefresh() {
  const auto reply = co_await zoruGet(helpClient(), zoruServerUrl(QStringLiteral("/api/v1/help/app/pelora")), std::chrono::seconds(8));
  if (!reply || reply->status != 200)
    co_return std::nullopt;
  // Decoding and encoding again turns invalid UTF-8 into replacement characters; the parser would
  // otherwise reject the whole document.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(reply->body);
  HelpTopics topics = decodeHelpTopics(text.toUtf8());
  // An empty list counts as a failure, so it never overwrites the stored topics.
  if (topics.empty())
    co_return std::nullopt;
  // Parentheses matter: braces could wrap the list in a second array, which would decode to no
  // topics.
  const nlohmann::json list(topics);
  settingsStore()->setValue(QString::fromLatin1(topicsKey),
                            QString::fromStdString(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
  co_return topics;
}

HelpTopics zoruHelpSaved() {
  HelpTopics topics = decodeHelpTopics(settingsStore()->value(QString::fromLatin1(topicsKey)).toString().toUtf8());
  return topics.empty() ? decodeHelpTopics(builtInHelpDocument()) : topics;
}

QCoro::Task<std::optional<nlohmann::json>> zoruHelpPost(QString path, nlohmann::ordered_json body) {
  const QByteArray json = QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  const auto reply = co_await zoruPostJson(helpClient(), zoruServerUrl(QStringLiteral("/api/v1/help/") + path), json,
                                           std::chrono::seconds(30));
  if (!reply)
    co_return std::nullopt;
  nlohmann::json object = nlohmann::json::parse(reply->body.constData(), reply->body.constData() + reply->body.size(),
                                                nullptr, false);
  // An error status still returns its object, so callers must look at "_status" to tell success
  // from refusal.
  if (!object.is_object())
    co_return std::nullopt;
  object["_status"] = reply->status;
  co_return object;
}

// Words match anywhere in a topic, in any order: "Reset  PASS" needs both "reset" and "pass". A
// blank query has no words, so every topic passes. The open topic must match too; with topics a,
// b, c and b open, the result is b, a, c.
HelpTopics shownHelpTopics(const HelpTopics &topics, const QString &query, const QString &openId) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  const QStringList words = query.toLower().split(blanks, Qt::SkipEmptyParts);
  HelpTopics first, rest;
  for (const HelpTopic &topic : topics) {
    const QString text = searchText(topic);
    if (!std::all_of(words.begin(), words.end(), [&text](const QString &word) { return text.contains(word); }))
      continue;
    const bool open = !openId.isEmpty() && helpText(topic.contains("id") ? topic["id"] : nlohmann::json()) == openId;
    (open ? first : rest).push_back(topic);
  }
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

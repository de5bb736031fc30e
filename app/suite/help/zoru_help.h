// The help centre's data: topics from the suite's help service, kept on the device so help
// works offline, a built-in document when nothing was ever fetched, questions and tickets.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

using HelpTopic = nlohmann::json; // one topic object
using HelpTopics = std::vector<HelpTopic>;

// A topics document ({"topics": [...]} or a bare list) → its object elements; empty on failure.
HelpTopics decodeHelpTopics(const QByteArray &text);
// The built-in document (the object form).
const QByteArray &builtInHelpDocument();

// Fetches the topics (8 s) and stores them under "zoru.help.topics"; absent when none came.
QCoro::Task<std::optional<HelpTopics>> zoruHelpRefresh();
// The stored topics, else the built-in ones.
HelpTopics zoruHelpSaved();

// POSTs `body` to "/api/v1/help/" + path (30 s): the reply object with "_status" added, or
// absent when no JSON object came back.
QCoro::Task<std::optional<nlohmann::json>> zoruHelpPost(QString path, nlohmann::ordered_json body);

// The topics a search shows: every lower-cased word of `query` in the topic's title, summary,
// purpose, tags or steps; all of them for a blank query; `openId`'s topic first.
HelpTopics shownHelpTopics(const HelpTopics &topics, const QString &query, const QString &openId);

// The text form of a value: a text as it is, "" for null or absent, anything else as JSON.
QString helpText(const nlohmann::json &value);

/*
 * Holds the state behind a help screen: topic rows, a list of questions with their answers, and a
 * support message form. The public methods start coroutines and return at the first wait; the
 * results arrive later through change signals, after which the lists are built anew from the
 * members. Since the screen can be destroyed during a request, each coroutine that uses its
 * members keeps a QPointer to it and stops when that is null. Saved topics are shown first and
 * replaced when a refresh succeeds, and failures of questions and messages become translated
 * texts.
 */
#include "help_screen.h"

#include "i18n.h"
#include "nav.h"
#include "open_external.h"
#include "zoru_link_text.h"
#include "zoru_web.h"

#include <QPointer>

namespace {

// A missing key or a value that is not an array gives an empty list, so one incomplete topic does
// not disturb the others.
QStringList textsOf(const HelpTopic &topic, const char *key) {
  QStringList texts;
  if (topic.contains(key) && topic[key].is_array())
    for (const auto &element : topic[key])
      texts << helpText(element);
  return texts;
}

// Indexing a const json object with a key it lacks is undefined behaviour, so the key is tested
// first and a null goes to helpText() in its place.
QString field(const nlohmann::json &object, const char *key) {
  return helpText(object.contains(key) ? object[key] : nlohmann::json());
}

// With no topic opened, openId is empty and must match no row, even one whose own id comes out
// empty; hence the extra test for "open".
QVariantMap topicRow(const HelpTopic &topic, const QString &openId) {
  const QString id = field(topic, "id");
  return {{"id", id},
          {"icon", field(topic, "icon")},
          {"title", field(topic, "title")},
          {"summary", field(topic, "summary")},
          {"purpose", field(topic, "purpose")},
          {"steps", textsOf(topic, "steps")},
          {"flow", textsOf(topic, "flow")},
          {"tips", textsOf(topic, "tips")},
          {"open", !openId.isEmpty() && id == openId}};
}

// Drops the bold marks and keeps the words between them: "Press **Send** now" becomes "Press Send
// now".
QString withoutBold(QString text) { return text.remove(QStringLiteral("**")); }

} // namespace

ZoruHelpScreenState::ZoruHelpScreenState(QObject *parent) : QObject(parent) {
  connect(i18n::appLang(), &AppLang::langChanged, this, &ZoruHelpScreenState::chatsChanged);
}

// Rows are computed on each read from the full list, the query and the opened id, so whoever
// changes one of these three must emit topicsChanged().
QVariantList ZoruHelpScreenState::topics() const {
  QVariantList rows;
  for (const HelpTopic &topic : shownHelpTopics(all_, query_, openId_))
    rows << topicRow(topic, openId_);
  return rows;
}

// Setting the same text again emits nothing, which spares rebuilding the rows and stops a bound
// text field from echoing its own value back and forth.
void ZoruHelpScreenState::setQuery(const QString &query) {
  if (query == query_)
    return;
  query_ = query;
  emit topicsChanged();
}

// An answer that has not come is an empty optional, which is different from an empty answer: only
// the former counts as waiting.
QVariantList ZoruHelpScreenState::chats() const {
  QVariantList rows;
  for (const Chat &chat : chats_)
    rows << QVariantMap{{"question", chat.question},
                        {"answer", chat.answer.value_or(QString())},
                        {"waiting", !chat.answer.has_value()},
                        {"sources", chat.sources}};
  return rows;
}

// The task is dropped on purpose: a QCoro coroutine starts at once and runs on without its Task
// object. The saved topics are therefore in place when this returns, and only the refresh is still
// on its way.
void ZoruHelpScreenState::load() { loaded(); }

QCoro::Task<> ZoruHelpScreenState::loaded() {
  QPointer<ZoruHelpScreenState> self(this);
  all_ = zoruHelpSaved();
  emit topicsChanged();
  const std::optional<HelpTopics> fresh = co_await zoruHelpRefresh();
  if (!self)
    co_return;
  // A failed refresh leaves the saved topics in place and only sets offline_. Both members are set
  // before the signal, so a listener never sees new topics with the old offline state.
  if (fresh)
    all_ = *fresh;
  offline_ = !fresh;
  emit topicsChanged();
}

void ZoruHelpScreenState::ask(const QString &question) { asked(question); }

// The question is copied into the coroutine, because the reference ask() received may be gone by
// the time the reply comes.
QCoro::Task<> ZoruHelpScreenState::asked(QString question) {
  const QString q = question.trimmed();
  // One question at a time: a blank one, or one asked while another waits, is dropped without a
  // message.
  if (q.isEmpty() || asking_)
    co_return;
  QPointer<ZoruHelpScreenState> self(this);
  // The newest question goes to the front, with no answer yet, so it shows as waiting.
  chats_.insert(chats_.begin(), Chat{q, std::nullopt, {}});
  // Set before the signal, so that a listener calling ask() in response is already refused.
  asking_ = true;
  emit chatsChanged();
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["app"] = "pelora";
  body["question"] = q.toStdString();
  body["lang"] = i18n::appLangCode().toStdString();
  const auto reply = co_await zoruHelpPost(QStringLiteral("ask"), std::move(body));
  if (!self)
    co_return;
  asking_ = false;
  // The front entry is still this question, since asking_ kept others from being inserted during
  // the wait. The reference is taken only now because an insertion may move the entries.
  Chat &chat = chats_.front();
  // Without "_status" the value is 0, which passes as success: 429 asks the user to wait, 500
  // reports a failed send, and 200 or 0 goes on to the answer.
  const int status = reply ? reply->value("_status", 0) : 0;
  if (!reply)
    chat.answer = rt(QStringLiteral("No internet — showing the help saved on this device."));
  else if (status == 429)
    chat.answer = rt(QStringLiteral("Too many requests — please try again later."));
  else if (status >= 400)
    chat.answer = rt(QStringLiteral("Could not send — please try again.")); // an error is not an empty answer
  else {
    chat.answer = withoutBold(field(*reply, "answer"));
    if (reply->contains("sources") && (*reply)["sources"].is_array())
      for (const auto &source : (*reply)["sources"])
        if (source.is_object())
          chat.sources << QVariantMap{{"id", field(source, "id")}, {"title", field(source, "title")}};
  }
  emit chatsChanged();
}

// The query is cleared along with setting the id, so an old search does not go on filtering the
// list; one signal after both changes rebuilds the rows once.
void ZoruHelpScreenState::openSource(const QString &id) {
  openId_ = id;
  query_.clear();
  emit topicsChanged();
}

void ZoruHelpScreenState::sendTicket(const QString &name, const QString &contact, const QString &message) {
  ticketSent(name, contact, message);
}

QCoro::Task<> ZoruHelpScreenState::ticketSent(QString name, QString contact, QString message) {
  if (!nav::isShown(this))
    co_return;
  // The name may stay empty; a contact and a message of more than spaces are required, and they
  // are checked before anything is sent.
  if (contact.trimmed().isEmpty() || message.trimmed().isEmpty()) {
    nav::snack(this, rt(QStringLiteral("Please write your message and a phone number or email.")));
    co_return;
  }
  QPointer<ZoruHelpScreenState> self(this);
  sending_ = true;
  emit sendingChanged();
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["app"] = "pelora";
  body["name"] = name.trimmed().toStdString();
  body["contact"] = contact.trimmed().toStdString();
  body["message"] = message.trimmed().toStdString();
  const auto reply = co_await zoruHelpPost(QStringLiteral("ticket"), std::move(body));
  if (!self)
    co_return;
  // Reset before asking whether the screen is shown: a screen that is hidden but alive must not
  // stay in the sending state. Only the message to the user depends on being visible.
  sending_ = false;
  emit sendingChanged();
  if (!nav::isShown(this))
    co_return;
  // Success needs a JSON true in "ok"; a number 1 or a text "true" does not equal it and ends in
  // one of the failure messages.
  if (reply && reply->contains("ok") && (*reply)["ok"] == true)
    nav::snack(this, rt(QStringLiteral("Thank you — we will reply on your phone or email. Ticket no.")) +
                         QLatin1Char(' ') + field(*reply, "ticket_id"));
  else if (reply && reply->value("_status", 0) == 429)
    nav::snack(this, rt(QStringLiteral("Too many requests — please try again later.")));
  else
    nav::snack(this, rt(QStringLiteral("Could not send — please try again.")));
}

void ZoruHelpScreenState::openHelpCenter() {
  // The address is a parameter and not a capture, because parameters are moved into the
  // coroutine's own frame, while captures would vanish with this temporary lambda at the end of
  // the statement. No member is used, so the screen may close meanwhile.
  [](QString address) -> QCoro::Task<> {
    try {
      co_await openExternal(address);
    } catch (...) {
      // nothing is shown when it cannot be opened
    }
  }(zoruServer() + QStringLiteral("/help/"));
}

/*
 * Finds out which rules the server still wants accepted, shows a screen for them and sends the
 * acceptances. ensureRules() turns the status record into two needs and pushes the rules screen
 * only when at least one is open; the screen's result then decides whether the caller goes on. The
 * screen's state takes the rule texts from the same record, and accept() sends only when the ticks
 * for the needed parts are set. A part of the record that is not an object is read as an empty
 * one.
 */
#include "zoru_legal_rules.h"

#include "json_read.h"
#include "i18n.h"
#include "nav.h"
#include "open_external.h"

#include <array>
#include <utility>

namespace {

// The order here is the order of links(); linkAddress() looks up such a key in the status's
// "links" part.
constexpr std::array<std::pair<const char *, const char *>, 4> linkRow = {{
    {"guidelines", "Community Guidelines"},
    {"terms", "Terms & Conditions"},
    {"privacy", "Privacy Policy"},
    {"grievance", "Grievance Officer"},
}};

// The result can refer into obj, so obj must outlive it. The fallback is static because a
// reference to a local would dangle.
const Json &objectOrEmpty(const Json &obj, const char *key) {
  static const Json empty = Json::object();
  const Json &v = tolerant::field(obj, key);
  return v.is_object() ? v : empty;
}

bool accepted(const Json &status, const char *key) {
  return tolerant::trueOnly(objectOrEmpty(status, key), "accepted");
}

QStringList pointsOf(const Json &part) {
  QStringList out;
  const Json &points = tolerant::field(part, "points");
  if (points.is_array())
    for (const Json &p : points)
      out << tolerant::text(p);
  return out;
}

JsonBody acceptBody(const char *kind) { return JsonBody{{"kind", kind}, {"lang", i18n::appLangCode().toStdString()}}; }

} // namespace

QCoro::Task<Json> legalStatus(Api *api) {
  // The exception reaches the caller at its co_await, so a null Api takes the same path as a
  // failed request: ensureRules() then returns true.
  if (!api)
    throw NetworkError("no server to ask");
  TextMap query{{QStringLiteral("lang"), i18n::appLangCode()}};
  co_return co_await api->get(QStringLiteral("/legal/api/status"), std::move(query));
}

bool isRulesError(const std::exception &error) {
  // Casting the pointer gives null for any other exception type, where casting the reference would
  // throw.
  const auto *apiError = dynamic_cast<const ApiException *>(&error);
  return apiError && apiError->code == QLatin1String("accept_rules");
}

bool isRulesError(const std::exception_ptr &error) {
  // Rethrowing a null exception_ptr is undefined, so it is answered here.
  if (!error)
    return false;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return isRulesError(e);
  } catch (...) {
    return false;
  }
}

// A missing part counts as not accepted: a record with only the platform part accepted gives
// platform false and social true.
RulesNeeded rulesNeeded(const Json &status) {
  return {!accepted(status, "platform"), !accepted(status, "social")};
}

QCoro::Task<bool> ensureRules(Api *api, QObject *context) {
  QPointer<QObject> caller(context);
  Json status;
  try {
    status = co_await legalStatus(api);
  } catch (...) {
    co_return true; // go on as if nothing were needed; the server asks again when it must
  }
  // Api reads a reply that is not a JSON object as {}: that is an unreadable status, not a
  // request to accept rules that it does not show.
  if (status.empty())
    co_return true;
  const RulesNeeded need = rulesNeeded(status);
  if (!need.any())
    co_return true;
  // The context is tested only once something must be accepted, so a satisfied or unreadable
  // status gives true even after the context is gone.
  if (!caller)
    co_return false;
  const QVariantMap properties{{"api", QVariant::fromValue(api)},
                               {"status", QVariant::fromValue(status)},
                               {"needPlatform", need.platform},
                               {"needSocial", need.social}};
  const QVariant result = co_await nav::push(caller, nav::screenUrl(QStringLiteral("RulesScreen")), properties);
  // "Not now" gives false and the close button an invalid QVariant; both end as false here.
  co_return result.metaType() == QMetaType::fromType<bool>() && result.toBool();
}

RulesScreenState::RulesScreenState(QObject *parent) : LegalFormState(parent) {}

void RulesScreenState::setStatus(Json status) {
  // Keeps status_ an object whatever comes in, so the text getters find empty parts at worst.
  status_ = status.is_object() ? std::move(status) : Json::object();
  emit changed();
}

void RulesScreenState::setStatusVariant(const QVariant &status) {
  setStatus(status.metaType() == QMetaType::fromType<Json>() ? status.value<Json>() : Json::object());
}

const Json &RulesScreenState::part(const char *key) const { return objectOrEmpty(status_, key); }

// An unchanged value emits nothing, so writing back the same value from a binding causes no new
// round of updates. changed() also makes the view read ready() again.
void RulesScreenState::setFlag(bool &flag, bool on) {
  if (flag == on)
    return;
  flag = on;
  emit changed();
}

// Ticks count only for the parts that are needed. With the platform alone needed, both the
// platform and privacy ticks must be set and the social one is ignored; with nothing needed the
// answer is true.
bool RulesScreenState::ready() const {
  if (need_.platform && !(platformTicked_ && privacyTicked_))
    return false;
  return need_.social ? socialTicked_ : true;
}

QString RulesScreenState::title() const {
  // When both sets are needed, the platform's title wins.
  return need_.platform ? QStringLiteral("Please read and accept our rules") : QStringLiteral("Before you post");
}

QString RulesScreenState::platformIntro() const {
  const QString reason = tolerant::text(part("platform"), "reason");
  if (reason == QLatin1String("changed"))
    return QStringLiteral("Our rules have been updated. Please read them and accept to continue.");
  if (reason == QLatin1String("reminder"))
    return QStringLiteral("Every three months we remind everyone of the platform's rules, as the law requires. "
                          "Please read and accept to continue.");
  // A missing or unknown reason ends here too, with the first-time text.
  return QStringLiteral("Before you continue, please read the rules that apply to everyone on this platform.");
}

QVariantList RulesScreenState::links() const {
  QVariantList out;
  for (const auto &[key, label] : linkRow)
    out << QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)}, {QStringLiteral("label"), QString::fromLatin1(label)}};
  return out;
}

QStringList RulesScreenState::platformPoints() const { return pointsOf(part("platform")); }
QStringList RulesScreenState::socialPoints() const { return pointsOf(part("social")); }
QString RulesScreenState::platformAcceptText() const { return tolerant::text(part("platform"), "accept_text"); }
QString RulesScreenState::privacyText() const { return tolerant::text(part("platform"), "privacy_text"); }
QString RulesScreenState::socialAcceptText() const { return tolerant::text(part("social"), "accept_text"); }

QString RulesScreenState::linkAddress(const QString &key) const {
  const Json &address = tolerant::field(part("links"), key.toStdString());
  // A null entry falls back to the guidelines page whichever key was asked for. Without an Api the
  // path is returned as it is.
  const QString path = address.is_null() ? QStringLiteral("/legal/guidelines") : tolerant::text(address);
  return api() ? api()->abs(path) : path;
}

void RulesScreenState::openLink(const QString &key) {
  // The address is a parameter, not a capture: the coroutine keeps its own copy, while the lambda
  // object is gone once this statement ends.
  [](QString address) -> QCoro::Task<> {
    try {
      co_await openExternal(address);
    } catch (const AddressError &) {
      // not an address: nothing to show
    }
  }(linkAddress(key));
}

void RulesScreenState::accept() { acceptSteps(); }

QCoro::Task<> RulesScreenState::acceptSteps() {
  // Checked here as well, so a call from outside the button cannot send without the ticks;
  // submit() handles a repeated call while busy.
  if (!ready())
    co_return;
  // A local, not a temporary: g++ 12 destroys temporaries inside co_await twice.
  LegalCalls send = [need = need_](Api *api) -> QCoro::Task<> {
    // The two posts run in order, and a failure of the first throws past the second. The needs
    // stay as they were, so after a failed social post another accept() sends the platform
    // acceptance again too.
    if (need.platform)
      co_await api->postJson(QStringLiteral("/legal/api/accept"), acceptBody("platform"));
    if (need.social)
      co_await api->postJson(QStringLiteral("/legal/api/accept"), acceptBody("social"));
  };
  co_await submit(std::move(send));
}

/*
 * Runs the ads page: loads one record from the server, gives it to QML as ready-made rows and
 * texts, and sends the user's actions back. data_ holds that record and the getters compute from
 * it when read, so flows refresh the page by replacing data_ or calling load(false). Typed
 * business fields live apart in fields_, which lets a reload leave an open form alone. QML shows
 * the dialogs: ask() emits an id and waits until answerDialog() gets the same id. Flows may
 * outlast the page, so they test self after a wait before using members. The ads_screen helpers
 * also serve the ad form.
 */
#include "ads_screen.h"

#include "i18n.h"
#include "json_read.h"
#include "nav.h"

#include <QFuture>
#include <QMetaMethod>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroFuture>

#include <cmath>

namespace ads_screen {

namespace {

// Whole paise, rounded half up as the amount reads in decimals: 305.085 is stored as
// 305.08499…, and 15 significant digits drop that binary tail before rounding.
double paiseOf(double value) {
  return std::round(QString::number(value * 100, 'g', 15).toDouble());
}

} // namespace

QString rs(double value) {
  if (!std::isfinite(value))
    return QStringLiteral("0");
  // Whole once rounded to paise, so that 0.1 × 30 shows as 3 and not 3.00.
  const double paise = paiseOf(value);
  // Paise are shown just when there are some: 12.5 becomes 1250 paise and then "12.50", while 12
  // gives "12".
  if (std::fmod(paise, 100) == 0)
    return QString::number(paise / 100, 'f', 0);
  return QString::number(paise / 100, 'f', 2);
}

QString twoDecimals(double value) {
  return QString::number(std::isfinite(value) ? paiseOf(value) / 100 : 0.0, 'f', 2);
}

double d(const Json &value) {
  if (value.is_number())
    return value.get<double>();
  if (value.is_null())
    return 0;
  bool ok = false;
  const double parsed = tolerant::text(value).trimmed().toDouble(&ok);
  return ok && std::isfinite(parsed) ? parsed : 0;
}

QList<Pair> pairs(const Json &list) {
  return tolerant::objectsOf(list, [](const Json &e) { return Pair{text(e, "key"), text(e, "label")}; });
}

QColor tone(const QString &status) {
  if (status == QLatin1String("active") || status == QLatin1String("verified") || status == QLatin1String("paid"))
    return QColor(0xFF16A34A);
  if (status == QLatin1String("review") || status == QLatin1String("pending"))
    return QColor(0xFFD97706);
  if (status == QLatin1String("changes"))
    return QColor(0xFF0284C7);
  if (status == QLatin1String("refused"))
    return QColor(0xFFDC2626);
  return QColor(0xFF6B7280);
}

QString wholeDigits(double value) {
  if (!std::isfinite(value) || value <= 0)
    return QStringLiteral("0");
  // The small addition makes up for binary error before rounding down: 299.9999999999 gives 300,
  // while 299.9 still gives 299.
  return QString::number(std::floor(value + 1e-9), 'f', 0);
}

// Digits that arrive as text are kept as they are, without a trip through double. Other text is
// read as a number and cut: "7.5" gives "7" and "abc" gives "0". Null gives an empty text and not
// "0".
QString digitsOf(const Json &value) {
  if (value.is_null())
    return {};
  const QString plain = tolerant::text(value).trimmed();
  bool digits = !plain.isEmpty();
  for (const QChar c : plain)
    digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  return digits ? plain : wholeDigits(d(value));
}

bool isPaymentLink(const QString &link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid())
    return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("upi"))
    return true;
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString fillIn(const QString &text, const QStringList &values) {
  QString out = text;
  qsizetype from = 0;
  for (const QString &value : values) {
    const qsizetype at = out.indexOf(QStringLiteral("%s"), from);
    if (at < 0)
      break;
    out.replace(at, 2, value);
    // The search goes on behind the inserted value, so a "%s" inside a value is not filled by the
    // next one. Markers without a value stay in the text, and values without a marker are dropped.
    from = at + value.size();
  }
  return out;
}

// Example: rate1000 50, budget "300", days "7". The total is 300 × 7 = 2100, and the views are 300
// × 1000 / 50 = 6000 a day. A budget that is no number, or days that are no whole number, count as
// 0, so a half-typed field still gives a line.
QString estimate(double rate1000, const QString &budgetDay, const QString &days) {
  bool ok = false;
  double budget = budgetDay.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(budget))
    budget = 0;
  const qint64 dayCount = days.trimmed().toLongLong(&ok);
  const double total = budget * double(ok ? dayCount : 0);
  QString views = QStringLiteral("0");
  if (rate1000 > 0) {
    const double perDay = std::floor(budget * 1000 / rate1000 + 1e-9);
    views = QString::number(std::max(0.0, perDay), 'f', 0);
  }
  return fillIn(i18n::t(QStringLiteral("About %s views a day, at most ₹%s in all.")), {views, rs(total)});
}

QString text(const Json &object, const char *key) { return tolerant::text(object, key); }

QVariantMap chip(const QString &label, const QString &status) {
  return {{"label", label}, {"color", tone(status)}};
}

QString utrLine(const QString &utr) {
  return QStringLiteral("UTR ") + utr;
}

} // namespace ads_screen

using ads_screen::text;

namespace {

// One list for the whole business form: the constructor makes the fields from it, fill() reads
// them from the record and saveBusiness() sends them. A key added here takes part in all three.
// The category is kept apart in category_.
const char *const fieldKeys[] = {"name", "about", "phone", "city", "website", "gstin", "udyam"};

const Json &emptyObject() {
  static const Json empty = Json::object();
  return empty;
}

const Json &emptyList() {
  static const Json empty = Json::array();
  return empty;
}

// The server's labels are translated; empty pieces are left out.
QString joined(const QStringList &pieces, const QString &glue) {
  QStringList kept;
  for (const QString &piece : pieces)
    if (!piece.isEmpty())
      kept << piece;
  return kept.join(glue);
}

QString entryPath(const Json &entry, const char *action) {
  return QStringLiteral("/api/v1/ads/money/") + text(entry, "id") + QLatin1Char('/') + QLatin1String(action);
}

} // namespace

AdsScreenState::AdsScreenState(QObject *parent) : QObject(parent) {
  connect(i18n::appLang(), &AppLang::langChanged, this, &AdsScreenState::changed);
  for (const char *key : fieldKeys)
    fields_.insert(QLatin1String(key), QString());
}

AdsScreenState::~AdsScreenState() {
  // Open dialogs answer nothing; their waits resume later and find the page gone.
  for (auto &[id, promise] : dialogs_) {
    // A result comes before finish() because the waiting coroutine reads one; a future finished
    // without it would have nothing to give.
    promise->addResult(QVariant());
    promise->finish();
  }
}

void AdsScreenState::setCalls(const QVariant &calls) {
  if (calls.canConvert<AdsCalls>())
    setAdsCalls(calls.value<AdsCalls>());
}

void AdsScreenState::setAdsCalls(AdsCalls calls) {
  calls_ = std::move(calls);
  emit callsChanged();
}

void AdsScreenState::setBoost(const QString &boost) {
  if (boost == boost_)
    return;
  boost_ = boost;
  emit boostChanged();
}

// The reference can point into data_ and then holds just until data_ is replaced, so it must not
// be kept across a wait.
const Json &AdsScreenState::rules() const {
  if (!data_)
    return emptyObject();
  const Json &r = tolerant::field(*data_, "rules");
  return r.is_object() ? r : emptyObject();
}

const Json &AdsScreenState::biz() const {
  if (!data_)
    return emptyObject();
  const Json &b = tolerant::field(*data_, "biz");
  return b.is_object() ? b : emptyObject();
}

const Json &AdsScreenState::listOf(const char *key) const {
  if (!data_)
    return emptyList();
  const Json &list = tolerant::field(*data_, key);
  return list.is_array() ? list : emptyList();
}

// The index-th object of a list, as the page numbers its rows (non-objects are skipped).
std::optional<Json> AdsScreenState::row(const char *key, int index) const {
  // seen counts the objects alone, in step with the rows that money() and ads() build: in [object,
  // null, object] index 1 is the last element. The result is a copy, since a reload during a wait
  // can replace data_ under the caller.
  int seen = 0;
  for (const Json &e : listOf(key))
    if (e.is_object() && seen++ == index)
      return e;
  return std::nullopt;
}

// Ads count as off just on an explicit false; a missing "on", or one that is not a boolean, leaves
// them on.
bool AdsScreenState::adsOff() const {
  const Json &on = tolerant::field(rules(), "on");
  return on.is_boolean() && !on.get<bool>();
}

bool AdsScreenState::hasBusiness() const {
  return data_ && tolerant::field(*data_, "biz").is_object();
}

bool AdsScreenState::verified() const { return tolerant::trueOnly(biz(), "verified"); }

QVariantMap AdsScreenState::fields() const {
  QVariantMap map;
  for (auto it = fields_.begin(); it != fields_.end(); ++it)
    map.insert(it.key(), it.value());
  return map;
}

QVariantList AdsScreenState::categories() const {
  QVariantList list;
  for (const ads_screen::Pair &p : ads_screen::pairs(listOf("categories")))
    list.append(QVariantMap{{"key", p.key}, {"label", i18n::t(p.label)}});
  return list;
}

int AdsScreenState::categoryIndex() const {
  const QList<ads_screen::Pair> all = ads_screen::pairs(listOf("categories"));
  for (qsizetype i = 0; i < all.size(); ++i)
    if (all[i].key == category_)
      return int(i);
  return -1;
}

QVariantMap AdsScreenState::business() const {
  const Json &b = biz();
  const QString status = text(b, "status");
  const QString mark = verified() ? QStringLiteral("✔ ") : QString();
  return {
      {"name", text(b, "name")},
      {"chip", ads_screen::chip(mark + i18n::t(text(b, "status_label")), status)},
      {"line", joined({i18n::t(text(b, "category_label")), text(b, "city")}, QStringLiteral(" · "))},
      {"remark", text(b, "remark")},
      {"canAsk", status == QLatin1String("active") || status == QLatin1String("refused")},
      {"verifyNote", !verified()},
  };
}

// Removes one ₹ wherever it stands and puts one in front, so "250" and "₹250" both give "₹250",
// and "-₹250" gives "₹-250".
QString AdsScreenState::balance() const {
  QString label = data_ ? text(*data_, "balance_label") : QString();
  const qsizetype sign = label.indexOf(QStringLiteral("₹"));
  if (sign >= 0)
    label.remove(sign, 1);
  return QStringLiteral("₹") + label;
}

QString AdsScreenState::walletNote() const {
  return i18n::t(QStringLiteral("Ads are paid from this wallet. Prices include 18% GST.")) + QLatin1Char(' ') +
         i18n::t(QStringLiteral("About")) + QStringLiteral(" ₹") +
         ads_screen::rs(ads_screen::d(tolerant::field(rules(), "rate_1000"))) + QLatin1Char(' ') +
         i18n::t(QStringLiteral("for 1000 views."));
}

QVariantList AdsScreenState::money() const {
  QVariantList rows;
  for (const Json &e : listOf("money")) {
    if (!e.is_object())
      continue;
    const bool topup = text(e, "kind") == QLatin1String("topup");
    QString title = text(e, "amount_label");
    if (!topup)
      title += QStringLiteral(" (") + i18n::t(QStringLiteral("by VELUNA")) + QLatin1Char(')');
    QStringList subtitle{text(e, "when"), text(e, "no")};
    if (!text(e, "utr").isEmpty())
      subtitle << ads_screen::utrLine(text(e, "utr"));
    const QString status = text(e, "status");
    // The order matters: an entry that can still take a UTR offers that first, whatever its
    // status. A receipt needs a paid top-up; the rest show a plain status chip.
    const QString action = tolerant::trueOnly(e, "can_utr")                          ? QStringLiteral("utr")
                           : (status == QLatin1String("paid") && topup) ? QStringLiteral("receipt")
                                                                         : QStringLiteral("chip");
    rows.append(QVariantMap{{"title", title},
                            {"subtitle", subtitle.join(QStringLiteral(" · "))},
                            {"action", action},
                            {"chip", ads_screen::chip(i18n::t(text(e, "status_label")), status)}});
  }
  return rows;
}

QVariantList AdsScreenState::ads() const {
  QVariantList rows;
  for (const Json &a : listOf("ads")) {
    if (!a.is_object())
      continue;
    const QString status = text(a, "status");
    const QString numbers = QStringLiteral("👁 ") + text(a, "views") + QStringLiteral(" · 👆 ") + text(a, "clicks") +
                            QStringLiteral(" · ₹") + ads_screen::rs(ads_screen::d(tolerant::field(a, "spent"))) +
                            QLatin1Char(' ') + i18n::t(QStringLiteral("spent")) + QStringLiteral(" · ₹") +
                            ads_screen::rs(ads_screen::d(tolerant::field(a, "budget_day"))) + QLatin1Char('/') +
                            i18n::t(QStringLiteral("day"));
    const QString startDate = text(a, "start");
    const QString runs = startDate.isEmpty() ? QString()
                                             : i18n::t(QStringLiteral("Runs")) + QStringLiteral(": ") + startDate +
                                                   QStringLiteral(" → ") + text(a, "end");
    const QString remark = text(a, "remark");
    rows.append(QVariantMap{
        {"headline", text(a, "headline")},
        {"chip", ads_screen::chip(i18n::t(text(a, "status_label")), status)},
        {"boosted", !text(a, "boost").isEmpty()},
        {"numbers", numbers},
        {"runs", runs},
        {"review", status == QLatin1String("review")},
        {"remark", remark.isEmpty() ? QString()
                                    : QStringLiteral("💬 ") + i18n::t(QStringLiteral("Our team asked")) +
                                          QStringLiteral(": ") + remark},
        {"canEdit", tolerant::trueOnly(a, "can_edit")},
        {"canPause", tolerant::trueOnly(a, "can_pause")},
        {"canResume", tolerant::trueOnly(a, "can_resume")},
        {"canStop", tolerant::trueOnly(a, "can_stop")},
    });
  }
  return rows;
}

bool AdsScreenState::canMakeAd() const { return verified() && !adsOff(); }

QString AdsScreenState::bannedLine() const {
  QStringList banned;
  for (const Json &e : listOf("banned"))
    banned << i18n::t(tolerant::text(e));
  return QStringLiteral("• ") + i18n::t(QStringLiteral("Not allowed")) + QStringLiteral(": ") +
         banned.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Several loads can overlap, for example after two quick actions. Each takes the next number from
// loads_, and a reply is used only if its number is still the newest: once load 2 has begun, the
// reply to load 1 is dropped. With first set, the business form is filled even while it is being
// edited, and a waiting boost opens the ad form.
QCoro::Task<> AdsScreenState::load(bool first) {
  QPointer<AdsScreenState> self(this);
  const AdsCalls c = calls_;
  const quint64 run = ++loads_;
  ++reloads_;
  emit changed();
  std::exception_ptr failure;
  Json reply;
  try {
    // Thrown inside the try, so missing calls take the same path as a network error and reloads_
    // still goes down.
    if (!c.get)
      throw NetworkError("no calls");
    reply = co_await c.get(QStringLiteral("/api/v1/ads/me"));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Goes down before the tests for a hidden page, an error or an old reply, so a load that counted
  // up also counts down while the page lives.
  --reloads_;
  const bool shown = nav::isShown(this);
  if (!failure && shown && run == loads_)
    take(std::move(reply), first);
  emit changed();
  if (failure && shown) {
    co_await fail(failure);
    co_return;
  }
  // A page opened to boost a post goes on to the ad form by itself, after the record that form
  // needs has come. self is tested again because a slot on changed may have destroyed the page.
  if (!failure && first && !boost_.isEmpty() && self && nav::isShown(this))
    co_await openForm(std::nullopt, boost_);
}

void AdsScreenState::take(Json record, bool first) {
  // A reply that is not an object becomes an empty one, so data_ is set from here on; an unset
  // data_ means that no record has been taken yet.
  data_ = record.is_object() ? std::move(record) : Json::object();
  if (first || !editing_)
    fill();
  // A form the user has open stays open with what was typed; it opens by itself while there is
  // no business yet.
  editing_ = editing_ || !hasBusiness();
  emit changed();
}

void AdsScreenState::fill() {
  const Json &b = biz();
  const bool none = !hasBusiness();
  for (const char *key : fieldKeys)
    fields_[QLatin1String(key)] = text(b, key);
  if (none)
    fields_[QStringLiteral("name")] = data_ ? text(*data_, "suggest_name") : QString();
  const QString chosen = text(b, "category");
  category_ = chosen.isEmpty() ? QStringLiteral("shop") : chosen;
  emit fieldsChanged();
}

void AdsScreenState::setField(const QString &key, const QString &value) {
  if (fields_.contains(key))
    fields_[key] = value; // the field shows it already
}

void AdsScreenState::setCategory(const QString &key) {
  category_ = key.isEmpty() ? QStringLiteral("shop") : key;
  emit fieldsChanged();
}

void AdsScreenState::startEditing() {
  editing_ = true;
  emit changed();
}

// Throws away the typing by filling from data_ again. A user with no business gets the form back
// at the next load, as take() opens it.
void AdsScreenState::cancelEditing() {
  fill();
  editing_ = false;
  emit changed();
}

void AdsScreenState::setSaving(bool on) {
  saving_ = on;
  emit changed();
}

void AdsScreenState::say(const QString &english) {
  if (nav::isShown(this))
    nav::toast(this, english);
}

QCoro::Task<> AdsScreenState::fail(std::exception_ptr error) {
  if (calls_.showError && nav::isShown(this))
    co_await calls_.showError(this, error);
}

// Saves the form, and with ask also requests a check of the business. The reply is taken as the
// fresh record and replaces data_ directly, so no load follows. On an error editing_ is left as it
// was, and the typed text remains for another try.
QCoro::Task<> AdsScreenState::saveBusiness(bool ask) {
  QPointer<AdsScreenState> self(this);
  const AdsCalls c = calls_;
  setSaving(true);
  JsonBody body = JsonBody::object();
  for (const char *key : fieldKeys)
    body[key] = fields_.value(QLatin1String(key)).trimmed().toStdString();
  body["category"] = category_.toStdString();
  if (ask)
    body["ask"] = true;
  std::exception_ptr failure;
  try {
    Json reply = co_await c.post(QStringLiteral("/api/v1/ads/biz"), body);
    if (self && nav::isShown(this)) {
      data_ = reply.is_object() ? std::move(reply) : Json::object();
      editing_ = false;
      emit changed();
      say(ask ? QStringLiteral("Sent. Our team will check your business and send you a notice.")
              : QStringLiteral("Saved."));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  if (nav::isShown(this))
    setSaving(false);
  if (failure)
    co_await fail(failure);
}

QCoro::Task<> AdsScreenState::setAdState(int adRow, QString action) {
  QPointer<AdsScreenState> self(this);
  // The ad is copied before the question is asked, because a reload during the dialog can renumber
  // the rows.
  const std::optional<Json> ad = row("ads", adRow);
  if (!ad)
    co_return;
  if (action == QLatin1String("stop")) {
    const QVariant sure = co_await ask(QStringLiteral("stop"), QVariantMap());
    // An empty answer must not count as yes, and neither should another type: toBool() alone would
    // also turn a non-zero number or a word into true.
    if (!self || sure.metaType() != QMetaType::fromType<bool>() || !sure.toBool())
      co_return;
  }
  const AdsCalls c = calls_;
  std::exception_ptr failure;
  try {
    JsonBody body = JsonBody::object();
    body["action"] = action.toStdString();
    co_await c.post(QStringLiteral("/api/v1/ads/") + text(*ad, "id") + QStringLiteral("/state"), body);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  if (failure)
    co_await fail(failure);
  else
    say(action == QLatin1String("pause")    ? QStringLiteral("Paused.")
        : action == QLatin1String("resume") ? QStringLiteral("Running again.")
                                            : QStringLiteral("Stopped."));
  // Reloads after an error too, so that the buttons go by the server's state of the ad.
  if (self && nav::isShown(this))
    co_await load(false);
}

QCoro::Task<> AdsScreenState::addMoneyFlow() {
  QPointer<AdsScreenState> self(this);
  if (!tolerant::trueOnly(rules(), "upi_ready")) {
    say(QStringLiteral("Payment is not set up yet. Please ask the VELUNA team."));
    co_return;
  }
  double least = ads_screen::d(tolerant::field(rules(), "topup_min"));
  // The amount put into the dialog does not start under 500: a topup_min of 200, or none, gives
  // 500, while 750 stays 750.
  if (least < 500)
    least = 500;
  QVariantMap props;
  props.insert(QStringLiteral("amount"), ads_screen::wholeDigits(least));
  const QVariant answer = co_await ask(QStringLiteral("topup"), props);
  const QString amount = answer.toString().trimmed();
  if (!self || amount.isEmpty() || !nav::isShown(this))
    co_return;
  const AdsCalls c = calls_;
  Json reply;
  std::exception_ptr failure;
  try {
    JsonBody body = JsonBody::object();
    body["amount"] = amount.toStdString();
    reply = co_await c.post(QStringLiteral("/api/v1/ads/money"), body);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !nav::isShown(this))
    co_return;
  if (failure) {
    co_await fail(failure);
    co_return;
  }
  const Json &entry = tolerant::field(reply, "money");
  const Json shownEntry = entry.is_object() ? entry : Json::object();
  const QString link = text(reply, "upi");
  // Remembers the link by entry id, so that pay() can offer the same one later from the list. For
  // an entry with no remembered link, pay() passes an empty one.
  if (!text(shownEntry, "id").isEmpty())
    links_.insert(text(shownEntry, "id"), link);
  co_await payFlow(shownEntry, link);
}

void AdsScreenState::pay(int moneyRow) {
  const std::optional<Json> entry = row("money", moneyRow);
  // The task is not awaited: a QCoro task starts at once and runs on by itself.
  if (entry)
    payFlow(*entry, links_.value(text(*entry, "id")));
}

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle after the first wait.
QCoro::Task<> AdsScreenState::payFlow(Json entry, QString link) {
  QPointer<AdsScreenState> self(this);
  const QString title = text(entry, "no") + QStringLiteral(" · ") + text(entry, "amount_label");
  const QString payable = ads_screen::isPaymentLink(link) ? link : QString();
  QVariantMap props;
  props.insert(QStringLiteral("title"), title);
  props.insert(QStringLiteral("link"), payable);
  const QVariant answer = co_await ask(QStringLiteral("pay"), props);
  if (!self)
    co_return;
  const QString utr = answer.toString().trimmed();
  if (!utr.isEmpty() && nav::isShown(this)) {
    const AdsCalls c = calls_;
    std::exception_ptr failure;
    try {
      JsonBody body = JsonBody::object();
      body["utr"] = utr.toStdString();
      co_await c.post(entryPath(entry, "utr"), body);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self)
      co_return;
    if (failure)
      co_await fail(failure);
    else
      say(QStringLiteral("Thank you. We will check the payment and add the money. You will get a notice."));
  }
  // Also reached when the dialog gave no UTR, since addMoneyFlow() may have just made an entry
  // that the list does not show yet.
  if (self && nav::isShown(this))
    co_await load(false);
}

void AdsScreenState::openPaymentLink(const QString &link) {
  if (ads_screen::isPaymentLink(link) && calls_.openExternal)
    calls_.openExternal(this, link);
}

void AdsScreenState::receipt(int moneyRow) {
  const std::optional<Json> e = row("money", moneyRow);
  if (!e)
    return;
  const auto amount = [&](const char *key) {
    return ads_screen::twoDecimals(ads_screen::d(tolerant::field(*e, key)));
  };
  const QString utr = text(*e, "utr");
  ask(QStringLiteral("receipt"),
      {{"title", QStringLiteral("🧾 ") + i18n::t(QStringLiteral("Receipt")) + QLatin1Char(' ') + text(*e, "no")},
       {"when", text(*e, "when")},
       {"taxable", i18n::t(QStringLiteral("Taxable value")) + QStringLiteral(": ₹") + amount("taxable")},
       {"gst", QStringLiteral("GST 18%: ₹") + amount("gst")},
       {"total", i18n::t(QStringLiteral("Total paid")) + QStringLiteral(": ₹") + amount("amount")},
       {"utr", utr.isEmpty() ? QString() : ads_screen::utrLine(utr)}});
}

void AdsScreenState::newAd(int adRow) {
  openForm(adRow < 0 ? std::nullopt : row("ads", adRow), QString());
}

QCoro::Task<> AdsScreenState::openForm(std::optional<Json> ad, QString boost) {
  if (!data_)
    co_return;
  QPointer<AdsScreenState> self(this);
  QVariantMap properties;
  properties.insert(QStringLiteral("calls"), QVariant::fromValue(calls_));
  properties.insert(QStringLiteral("me"), QVariant::fromValue(AdsRecord{*data_}));
  properties.insert(QStringLiteral("boost"), boost);
  if (ad)
    properties.insert(QStringLiteral("ad"), QVariant::fromValue(AdsRecord{*ad}));
  const QVariant sent = co_await nav::push(this, nav::screenUrl(QStringLiteral("AdFormScreen")), properties);
  // AdFormScreenState closes with true once the upload has gone through; for another result there
  // is no message and no reload.
  if (!self || sent.metaType() != QMetaType::fromType<bool>() || !sent.toBool())
    co_return;
  say(QStringLiteral("Sent. Our team checks your ad before it runs. You will get a notice."));
  if (nav::isShown(this))
    co_await load(false);
}

void AdsScreenState::openHelp() {
  if (calls_.openExternal && calls_.abs)
    calls_.openExternal(this, calls_.abs(QStringLiteral("/help/veluna-ads")));
}

QCoro::Task<QVariant> AdsScreenState::ask(QString kind, QVariantMap props) {
  // With nobody listening no answer could come and the wait would not end, so an empty answer is
  // given at once, which the flows treat as a cancel.
  if (!nav::isShown(this) || !isSignalConnected(QMetaMethod::fromSignal(&AdsScreenState::dialogAsked)))
    co_return QVariant();
  auto promise = std::make_shared<QPromise<QVariant>>();
  promise->start();
  const int id = ++lastDialog_;
  // Stored before the signal goes out, because a slot may call answerDialog() at once and must
  // find the id. The future is then already finished and the wait below ends straight away.
  dialogs_[id] = promise;
  QFuture<QVariant> result = promise->future();
  emit dialogAsked(id, kind, props);
  co_return co_await result;
}

void AdsScreenState::answerDialog(int id, const QVariant &result) {
  const auto open = dialogs_.find(id);
  if (open == dialogs_.end())
    return; // the first answer counts
  const std::shared_ptr<QPromise<QVariant>> promise = open->second;
  // Erased before the result is set: the code that wakes up may open the next dialog, and a second
  // answer to this id must find nothing. The local pointer keeps the promise alive meanwhile.
  dialogs_.erase(open);
  promise->addResult(result);
  promise->finish();
}

/*
 * Holds the values of one ad form and turns them into an upload. The calls, the user's ads record,
 * a post to boost and an ad to change are set first; start() then derives the starting values from
 * them. Later edits go through setters that emit changed, on which QML reads the properties again,
 * so labels, indexes and the estimate are worked out when read and not stored. Whether ad_ is set
 * decides between changing and creating, in the title, the sent fields and the path. The two
 * coroutines check that the page still exists before they touch it after a wait.
 */
#include "ad_form_screen.h"

#include "i18n.h"
#include "json_read.h"
#include "nav.h"

#include <QPointer>



namespace {

const Json &emptyObject() {
  static const Json empty = Json::object();
  return empty;
}

const Json &emptyList() {
  static const Json empty = Json::array();
  return empty;
}

const Json &objectIn(const Json &record, const char *key) {
  const Json &v = tolerant::field(record, key);
  return v.is_object() ? v : emptyObject();
}

QStringList textsOf(const Json &list) {
  QStringList out;
  if (list.is_array())
    for (const Json &e : list)
      out << tolerant::text(e);
  return out;
}

// The text after the last "/" of an address.
QString lastSegment(const QString &url) { return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace

AdFormScreenState::AdFormScreenState(QObject *parent) : QObject(parent) {
  // Labels are translated when read, so a new language needs just this signal to make QML read
  // them again.
  connect(i18n::appLang(), &AppLang::langChanged, this, &AdFormScreenState::changed);
}

void AdFormScreenState::setCalls(const QVariant &calls) {
  if (calls.canConvert<AdsCalls>())
    calls_ = calls.value<AdsCalls>();
}

void AdFormScreenState::setMe(const QVariant &me) {
  if (me.canConvert<AdsRecord>())
    me_ = me.value<AdsRecord>().value;
}

// Unlike in the other two setters, a value of another type is not ignored here: it clears ad_,
// which puts the form back into making a new ad.
void AdFormScreenState::setAd(const QVariant &ad) {
  if (ad.canConvert<AdsRecord>())
    ad_ = ad.value<AdsRecord>().value;
  else
    ad_.reset();
}

const Json &AdFormScreenState::rules() const { return objectIn(me_, "rules"); }
const Json &AdFormScreenState::biz() const { return objectIn(me_, "biz"); }

const Json &AdFormScreenState::meList(const char *key) const {
  const Json &v = tolerant::field(me_, key);
  return v.is_array() ? v : emptyList();
}

// Needs me, boost and ad to be set already: it copies from them once, and later changes to them do
// not reach the fields.
void AdFormScreenState::start() {
  keep_.clear();
  apps_.clear();
  langs_.clear();
  if (ad_) {
    const Json &a = *ad_;
    head_ = ads_screen::text(a, "headline");
    text_ = ads_screen::text(a, "text");
    url_ = ads_screen::text(a, "cta_url");
    city_ = ads_screen::text(a, "city");
    budget_ = ads_screen::wholeDigits(ads_screen::d(tolerant::field(a, "budget_day")));
    days_ = ads_screen::digitsOf(tolerant::field(a, "days"));
    cat_ = ads_screen::text(a, "category");
    cta_ = ads_screen::text(a, "cta");
    for (const QString &key : textsOf(tolerant::field(a, "apps")))
      tick(apps_, key, true);
    for (const QString &key : textsOf(tolerant::field(a, "langs")))
      tick(langs_, key, true);
    // keep_ holds the full addresses of media already on the ad; keptNames() shortens them for
    // show, while sentFields() sends them whole.
    for (const Json &m : tolerant::field(a, "media").is_array() ? tolerant::field(a, "media") : emptyList())
      if (m.is_object())
        keep_ << ads_screen::text(m, "url");
  } else {
    head_ = text_ = city_ = QString();
    url_ = ads_screen::text(biz(), "website");
    budget_ = ads_screen::wholeDigits(ads_screen::d(tolerant::field(rules(), "min_day")));
    days_ = QStringLiteral("7");
    const QString category = ads_screen::text(biz(), "category");
    cat_ = category.isEmpty() ? QStringLiteral("shop") : category;
    // ctas() leaves "post" out unless the form is boosting, so the default must follow boost_ or
    // ctaIndex() would find no row.
    cta_ = boost_.isEmpty() ? QStringLiteral("visit") : QStringLiteral("post");
    // A new ad starts with the whole app list ticked and no language ticked.
    for (const ads_screen::Pair &p : ads_screen::pairs(meList("apps")))
      tick(apps_, p.key, true);
  }
  emit changed();
}

// Stopping on an equal value keeps a text field that writes back what it was just given from
// setting off another round of signals.
void AdFormScreenState::assign(QString &field, const QString &value) {
  if (field == value)
    return;
  field = value;
  emit changed(); // the estimate follows the typing
}

bool AdFormScreenState::boosting() const { return !boost_.isEmpty() || (ad_ && !ads_screen::text(*ad_, "boost").isEmpty()); }

QString AdFormScreenState::title() const {
  if (changing())
    return i18n::t(QStringLiteral("Change ad"));
  if (!boost_.isEmpty())
    return QStringLiteral("🚀 ") + i18n::t(QStringLiteral("Boost"));
  return i18n::t(QStringLiteral("Make an ad"));
}

QString AdFormScreenState::remarkLine() const {
  const QString remark = ad_ ? ads_screen::text(*ad_, "remark") : QString();
  if (remark.isEmpty())
    return {};
  return QStringLiteral("💬 ") + i18n::t(QStringLiteral("Our team asked")) + QStringLiteral(": ") + remark;
}

bool AdFormScreenState::showActiveNote() const { return ad_ && ads_screen::text(*ad_, "status") == QLatin1String("active"); }

QVariantList AdFormScreenState::categories() const {
  QVariantList list;
  for (const ads_screen::Pair &p : ads_screen::pairs(meList("categories")))
    list.append(QVariantMap{{"key", p.key}, {"label", i18n::t(p.label)}});
  return list;
}

int AdFormScreenState::categoryIndex() const {
  const QVariantList all = categories();
  for (qsizetype i = 0; i < all.size(); ++i)
    if (all[i].toMap().value("key").toString() == cat_)
      return int(i);
  return -1;
}

QVariantList AdFormScreenState::ctas() const {
  QVariantList list;
  // ctaIndex() counts over this filtered list, so its index fits the rows the user sees.
  for (const ads_screen::Pair &p : ads_screen::pairs(meList("ctas")))
    if (p.key != QLatin1String("post") || boosting())
      list.append(QVariantMap{{"key", p.key}, {"label", i18n::t(p.label)}});
  return list;
}

int AdFormScreenState::ctaIndex() const {
  const QVariantList all = ctas();
  for (qsizetype i = 0; i < all.size(); ++i)
    if (all[i].toMap().value("key").toString() == cta_)
      return int(i);
  return -1;
}

QVariantList AdFormScreenState::chips(const char *key, const QStringList &ticked) const {
  QVariantList list;
  for (const ads_screen::Pair &p : ads_screen::pairs(meList(key)))
    list.append(QVariantMap{{"key", p.key}, {"label", p.label}, {"ticked", ticked.contains(p.key)}});
  return list;
}

QVariantList AdFormScreenState::apps() const { return chips("apps", apps_); }
QVariantList AdFormScreenState::langs() const { return chips("langs", langs_); }

QStringList AdFormScreenState::keptNames() const {
  QStringList names;
  for (const QString &url : keep_)
    names << lastSegment(url);
  return names;
}

QStringList AdFormScreenState::fileNames() const {
  QStringList names;
  for (const UploadFile &file : files_)
    names << file.name;
  return names;
}

QString AdFormScreenState::estimate() const {
  return ads_screen::estimate(ads_screen::d(tolerant::field(rules(), "rate_1000")), budget_, days_);
}

QString AdFormScreenState::walletLine() const {
  return i18n::t(QStringLiteral("Ad Wallet")) + QStringLiteral(": ") + ads_screen::text(me_, "balance_label") +
         QStringLiteral(" · ") + i18n::t(QStringLiteral("Prices include 18% GST."));
}

QString AdFormScreenState::checkLine() const {
  QStringList banned;
  for (const QString &item : textsOf(meList("banned")))
    banned << i18n::t(item);
  return QStringLiteral("🛡️ ") +
         i18n::t(QStringLiteral("Our team checks every ad before it runs. You get a notice when it is approved.")) +
         QLatin1Char(' ') + i18n::t(QStringLiteral("Not allowed")) + QStringLiteral(": ") +
         banned.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void AdFormScreenState::setCategory(const QString &key) {
  if (key.isEmpty())
    return; // a cleared choice keeps the old one
  cat_ = key;
  emit changed();
}

void AdFormScreenState::setCta(const QString &key) {
  if (key.isEmpty())
    return;
  cta_ = key;
  emit changed();
}

// Holds a key once and keeps the order of ticking, which is also the order in the comma-joined
// fields sent.
void AdFormScreenState::tick(QStringList &set, const QString &key, bool on) {
  if (on && !set.contains(key))
    set << key;
  else if (!on)
    set.removeAll(key);
  emit changed();
}

void AdFormScreenState::removeKept(int index) {
  if (index < 0 || index >= keep_.size())
    return;
  keep_.removeAt(index);
  emit changed();
}

void AdFormScreenState::removeFile(int index) {
  if (index < 0 || index >= int(files_.size()))
    return;
  files_.erase(files_.begin() + index);
  emit changed();
}

QCoro::Task<> AdFormScreenState::pickFiles() {
  if (!calls_.pickMedia)
    co_return;
  QPointer<AdFormScreenState> self(this);
  const std::vector<UploadFile> picked = co_await calls_.pickMedia(this);
  // self must be tested first: the page can be destroyed while the picker is open, and this would
  // then dangle in the isShown call.
  if (!self || picked.empty() || !nav::isShown(this))
    co_return;
  // Asks again for each file because the room shrinks with each one added: with 1 kept and 2 new
  // media, a pick of 3 adds 1 and leaves out 2.
  for (const UploadFile &file : picked)
    if (canAddMedia())
      files_.push_back(file); // the rest are dropped without a word
  emit changed();
}

TextMap AdFormScreenState::sentFields() const {
  // Trimming waits until the send; done on each keystroke, it would swallow the space before the
  // next word.
  TextMap fields{{"headline", head_.trimmed()},   {"text", text_.trimmed()},
                 {"category", cat_},              {"cta", cta_},
                 {"cta_url", url_.trimmed()},     {"apps", apps_.join(QLatin1Char(','))},
                 {"city", city_.trimmed()},       {"langs", langs_.join(QLatin1Char(','))},
                 {"budget_day", budget_.trimmed()}, {"days", days_.trimmed()}};
  if (!ad_ && !boost_.isEmpty())
    fields.push_back({QStringLiteral("boost"), boost_});
  if (ad_) {
    fields.push_back({QStringLiteral("media_form"), QStringLiteral("1")});
    // Added even when keep_ is empty, so removing all the old media is sent as an empty value and
    // not as an absent field.
    fields.push_back({QStringLiteral("keep"), keep_.join(QLatin1Char('\n'))});
  }
  return fields;
}

QString AdFormScreenState::sendPath() const {
  return ad_ ? QStringLiteral("/api/v1/ads/") + ads_screen::text(*ad_, "id") + QStringLiteral("/edit")
             : QStringLiteral("/api/v1/ads/new");
}

QCoro::Task<> AdFormScreenState::sendAd() {
  // No wait lies between this test and sending_ = true, so a second tap during an upload ends here
  // and sends nothing.
  if (sending_ || !calls_.upload)
    co_return;
  QPointer<AdFormScreenState> self(this);
  // A copy of its own keeps the callables alive through the waits, even if the page is destroyed
  // or given new calls meanwhile.
  const AdsCalls c = calls_;
  sending_ = true;
  emit changed();
  UploadFiles parts;
  for (const UploadFile &file : files_)
    parts.emplace_back(QStringLiteral("files"), file);
  // C++ does not allow co_await inside a catch block, so the error is stored here and shown
  // further down.
  std::exception_ptr failure;
  try {
    co_await c.upload(sendPath(), sentFields(), parts);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !nav::isShown(this))
    co_return;
  sending_ = false;
  emit changed();
  if (failure) {
    if (c.showError)
      co_await c.showError(this, failure);
    co_return;
  }
  nav::close(this, true);
}

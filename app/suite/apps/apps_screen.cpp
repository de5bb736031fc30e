/*
 * Gathers what the apps page shows: the shared profile as chips, the update offers and the other
 * apps by section. Loading reads the installed set and the profile, lays this app's own details
 * over it and goes straight on to the update check, which can also be started alone. The invokable
 * methods start coroutines without waiting for them. The page may be destroyed while one is
 * suspended, so each holds a QPointer and tests it before touching members again.
 */
#include "apps_screen.h"

#include "nav.h"
#include "zoru_link.h"
#include "zoru_link_text.h"
#include "zoru_registry.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

ZoruProfileOf &profileOf() {
  static ZoruProfileOf hook = [] { return ProfileDetails{}; };
  return hook;
}

// A list of pairs, not a map, because chips() shows the details in this order; a profile key
// missing here gets no chip.
const std::vector<std::pair<const char *, const char *>> &labels() {
  static const std::vector<std::pair<const char *, const char *>> table{
      {"name", "Name"},         {"dob", "Date of birth"},           {"mobile", "Mobile"},
      {"business", "Business"}, {"vehicle", "Vehicle no."},         {"plot_l", "Plot length (ft)"},
      {"plot_b", "Plot breadth (ft)"}, {"bearing", "Bearing (°)"}, {"facing", "Facing"}};
  return table;
}

// A known key keeps its position and only its value changes; a new key goes to the end.
void putDetail(ProfileDetails &details, const QString &key, const QString &value) {
  for (auto &entry : details)
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  details.emplace_back(key, value);
}

QString valueOf(const ProfileDetails &details, const QString &key) {
  for (const auto &[name, value] : details)
    if (name == key)
      return value;
  return {};
}

} // namespace

// An empty function is replaced by one that returns no details, since calling an empty
// std::function throws std::bad_function_call.
void setZoruProfileOf(ZoruProfileOf hook) { profileOf() = hook ? std::move(hook) : [] { return ProfileDetails{}; }; }

QString zoruProfileLabel(const QString &key) {
  for (const auto &[name, label] : labels())
    if (key == QLatin1String(name))
      return QString::fromUtf8(label);
  return key;
}

ZoruAppsScreenState::ZoruAppsScreenState(QObject *parent) : QObject(parent) {
  connect(ZoruRegistry::instance(), &ZoruRegistry::versionChanged, this, &ZoruAppsScreenState::changed);
  // Coming back to the foreground repeats the check, but not before the first load has filled
  // installed_ and not while a check is running.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && ready() && !checking_)
      checkUpdates();
  });
}

QVariantList ZoruAppsScreenState::chips() const {
  QVariantList rows;
  for (const auto &[key, label] : labels()) {
    const QString value = valueOf(profile_, QString::fromLatin1(key));
    if (!value.isEmpty())
      rows << QVariantMap{{"key", key}, {"label", QString::fromUtf8(label)}, {"value", value}};
  }
  return rows;
}

QVariantMap ZoruAppsScreenState::own() const {
  const std::optional<ZoruApp> app = zoruAppById(QStringLiteral("pelora"));
  QVariantMap row{{"emoji", app ? app->emoji : QString()}, {"offer", ownOffer_.has_value()}};
  if (ownOffer_)
    row.insert("date", zoruBuildDate(ownOffer_->build));
  return row;
}

QVariantList ZoruAppsScreenState::sections() const {
  ZoruApps others;
  for (const ZoruApp &app : zoruApps())
    if (app.id != QLatin1String("pelora"))
      others << app;
  QVariantList groups;
  for (const auto &[section, apps] : zoruBySection(others)) {
    QVariantList cards;
    for (const ZoruApp &app : apps)
      cards << QVariantMap{{"id", app.id}, {"emoji", app.emoji}, {"name", app.name},
                           {"about", zoruAbout(app.aboutT, app.about)}};
    groups << QVariantMap{{"icon", QString::fromUtf8(section.icon)}, {"title", QString::fromUtf8(section.title)},
                          {"blurb", QString::fromUtf8(section.blurb)}, {"count", int(apps.size())}, {"apps", cards}};
  }
  return groups;
}

void ZoruAppsScreenState::load() { loaded(); }
void ZoruAppsScreenState::checkUpdates() { checked(); }
void ZoruAppsScreenState::connectApps() { connected(); }
void ZoruAppsScreenState::openApp(const QString &id) { opened(id); }

QCoro::Task<> ZoruAppsScreenState::loaded() {
  QPointer<ZoruAppsScreenState> self(this);
  const QSet<QString> installed = co_await installedZoruApps();
  const ProfileDetails details = loadZoruProfile();
  if (!self) // the page went while the registry loaded
    co_return;
  installed_ = installed;
  profile_ = details;
  // Own details are applied last so that they win over the profile file: with "A" stored under
  // "name" and "B" from the hook, profile_ holds "B".
  for (const auto &[key, value] : profileOf()())
    if (!value.trimmed().isEmpty()) // a blank own detail never hides the file's value
      putDetail(profile_, key, value);
  emit changed();
  co_await checked();
}

QCoro::Task<> ZoruAppsScreenState::checked() {
  QPointer<ZoruAppsScreenState> self(this);
  // While this is set upToDate() stays false, so the page does not report itself current before
  // the answers are in.
  checking_ = true;
  emit changed();
  const std::optional<ZoruUpdate> own = co_await zoruSelfUpdate(true);
  const std::vector<ZoruUpdate> others = co_await zoruOtherUpdates();
  const QSet<QString> installed = co_await installedZoruApps();
  if (!self)
    co_return;
  // Offers to install a new app are kept in otherOffers_ but not counted: two updates, one install
  // and an own offer give 2 + 1 = 3.
  ZoruUpdates::instance()->setCount(
      int(std::count_if(others.begin(), others.end(), [](const ZoruUpdate &u) { return !u.install; })) + (own ? 1 : 0));
  ownOffer_ = own;
  otherOffers_ = others;
  installed_ = installed;
  checking_ = false;
  emit changed();
}

QCoro::Task<> ZoruAppsScreenState::connected() {
  QPointer<ZoruAppsScreenState> self(this);
  if (connecting_ || chips().isEmpty())
    co_return;
  connecting_ = true;
  emit changed();
  const int others = shareZoruProfile(profile_);
  if (!self)
    co_return;
  connecting_ = false;
  emit changed();
  if (nav::isShown(this))
    nav::snack(this, others < 1 ? rt(QStringLiteral("No other VELUNA app to connect yet."))
                                : rt(QStringLiteral("Connected — your other VELUNA apps now have these details.")));
}

void ZoruAppsScreenState::update() {
  if (ownOffer_)
    runZoruUpdate(this, *ownOffer_);
}

// id is taken by value so that the coroutine owns it: openApp() returns at the first suspension,
// after which a reference could dangle. An unknown id leaves ok false and ends in the same message
// as a failed opening.
QCoro::Task<> ZoruAppsScreenState::opened(QString id) {
  QPointer<ZoruAppsScreenState> self(this);
  const std::optional<ZoruApp> app = zoruAppById(id);
  bool ok = false;
  if (app)
    ok = co_await openZoruApp(*app);
  if (!ok && self && nav::isShown(this))
    nav::snack(this, rt(QStringLiteral("Could not open it.")));
}

/*
 * Holds the suite's app list in two layers: a built-in catalogue that never changes once built,
 * and an optional registry list that takes its place when set. fromJson turns one registry entry
 * into an app, filling gaps with fallbacks and throwing when a nested part has the wrong type.
 * Lookups and other readers go through zoruApps(), so they follow whichever list is in force,
 * while sectionOf consults the catalogue directly.
 */
#include "zoru_apps.h"

#include "zoru_fetch.h"

#include <stdexcept>

namespace {

using Json = nlohmann::json;

// The order here is the order of the groups from zoruBySection. The ids are what rows and registry
// entries name, so changing one means changing its rows too.
constexpr ZoruSection kSections[] = {
    {"general", "🌐", "General purpose apps", "Everyday apps for everyone."},
    {"social", "💬", "Social & communication", "Chat, mail, photos and videos with the people you know."},
    {"business", "💼", "Business apps", "Run a shop or a trade — credit, stock, sales and books."},
    {"occult", "🔮", "Specialised: Astrology & occult",
     "Expert tools for astrologers, numerologists and readers — and for their clients."},
    {"halvik", "🧭", "Specialised: Halvik & home", "Expert tools for Halvik consultants, architects and home owners."},
};

// Plain C strings let the table be a compile-time constant; buildCatalogue makes the QStrings.
struct Row {
  const char *id, *name, *emoji, *web, *about, *section;
};

// The last field must be an id from kSections, because an app with any other section falls out of
// zoruBySection. The web field is the folder name used by webUrl().
constexpr Row kRows[] = {
    {"pelora", "VELUNA Pelora", "🗣️", "pelora-app", "Friends, posts, groups, birthdays and memories.", "social"},
    {"tavrek", "VELUNA Tavrek", "💬", "tavrek-app", "Chats and calls with the people you know.", "social"},
    {"mirelo", "VELUNA Mirelo", "✉️", "mirelo-app", "Mail that stays simple and private.", "social"},
    {"fotaly", "VELUNA Fotaly", "🖼️", "fotaly-app", "Photos and albums shared with your family.", "social"},
    {"vidora", "VELUNA Vidora", "🎬", "vidora-app", "Short videos and channels to follow.", "social"},
    {"glimvo", "VELUNA Glimvo", "📸", "glimvo-app", "Stories that disappear after a day.", "social"},
    {"kalmo", "VELUNA Kalmo", "📅", "kalmo-app", "Calendar, reminders and festival dates.", "general"},
    {"notiva", "VELUNA Notiva", "📝", "notiva-app", "Notes and lists on all your devices.", "general"},
    {"paysa", "VELUNA Paysa", "💳", "paysa-app", "Pay bills and send money safely.", "general"},
    {"vaani", "VELUNA Vaani", "🎙️", "vaani-app", "Type by voice in your own language.", "general"},
    {"drivo", "VELUNA Drivo", "☁️", "drivo-app", "Files and backups in one place.", "general"},
    {"khatavo", "VELUNA Khatavo", "📒", "khatavo-app", "A credit book for your shop's customers.", "business"},
    {"stokra", "VELUNA Stokra", "📦", "stokra-app", "Stock, orders and suppliers.", "business"},
    {"bikri", "VELUNA Bikri", "🧾", "bikri-app", "Bills and sales at the counter.", "business"},
    {"lekhon", "VELUNA Lekhon", "📊", "lekhon-app", "Accounts, GST and reports for your trade.", "business"},
    {"jyotrik", "VELUNA Jyotrik", "🪐", "jyotrik-app", "Birth charts, transits and predictions.", "occult"},
    {"ankora", "VELUNA Ankora", "🔢", "ankora-app", "Numerology for names, dates and numbers.", "occult"},
    {"taroma", "VELUNA Taroma", "🃏", "taroma-app", "Tarot spreads and readings.", "occult"},
    {"muhurto", "VELUNA Muhurto", "⏳", "muhurto-app", "Good times to begin every occasion.", "occult"},
    {"halvikplan", "VELUNA Halvik Plan", "🏠", "halvikplan-app", "Halvik checks for plots and floor plans.", "halvik"},
    {"disha", "VELUNA Disha", "🧭", "disha-app", "A compass for a plot's bearing and facing.", "halvik"},
    {"griha", "VELUNA Griha", "🏗️", "griha-app", "Home projects with your consultant.", "halvik"},
};

// The scheme and package are derived from the id: "kalmo" gives "zorukalmo" and
// "com.veluna.kalmo". Changing an id therefore changes both.
ZoruApps buildCatalogue() {
  ZoruApps apps;
  for (const Row &row : kRows) {
    const QString id = QString::fromUtf8(row.id);
    apps.append(ZoruApp{.id = id,
                        .name = QString::fromUtf8(row.name),
                        .emoji = QString::fromUtf8(row.emoji),
                        .scheme = QStringLiteral("zoru") + id,
                        .package = QStringLiteral("com.veluna.") + id,
                        .web = QString::fromUtf8(row.web),
                        .about = QString::fromUtf8(row.about),
                        .section = QString::fromUtf8(row.section)});
  }
  return apps;
}

// No value means the built-in catalogue is in force. Keeping the optional inside a function has it
// built on first use, whatever the order of static initialisation.
std::optional<ZoruApps> &registryApps() {
  static std::optional<ZoruApps> apps;
  return apps;
}

// A value's text form; an absent or null value reads "null", as the registry's writers expect.
QString textOf(const Json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return QStringLiteral("null");
  if (it->is_string())
    return QString::fromStdString(it->get<std::string>());
  // Numbers, booleans and nested values become their JSON text, so 3 reads "3".
  return QString::fromStdString(it->dump());
}

// The fallback covers only an absent or null value; an empty string in the registry is kept as
// empty.
QString textOr(const Json &object, const char *key, const QString &fallback) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? fallback : textOf(object, key);
}

// Absent or null: nothing; an object: itself; anything else makes the registry unreadable.
std::optional<Json> objectOf(const Json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return std::nullopt;
  // The exception leaves through fromJson, so a caller gets no half-filled app.
  if (!it->is_object())
    throw std::invalid_argument(std::string(key) + " is not an object");
  return *it;
}

QMap<QString, QString> textMap(const std::optional<Json> &object) {
  QMap<QString, QString> map;
  if (!object)
    return map;
  // A value that is not a string is kept as its JSON text, so a null translation reads "null"
  // rather than being dropped.
  for (const auto &[key, value] : object->items())
    map.insert(QString::fromStdString(key),
               value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump()));
  return map;
}

// A known section is kept, otherwise the catalogue's section for the same id is used, otherwise
// "general". For id "tavrek" with section "games" the result is "social"; an unknown id with
// "games" gives "general". An absent section arrives as the text "null", matches nothing and takes
// the same path.
QString sectionOf(const QString &id, const QString &section) {
  for (const ZoruSection &known : kSections)
    if (section == QLatin1String(known.id))
      return section;
  // Reads the catalogue rather than zoruApps(), so the answer does not depend on the registry list
  // being replaced.
  for (const ZoruApp &row : zoruCatalogue())
    if (row.id == id)
      return row.section;
  return QStringLiteral("general");
}

} // namespace

ZoruApp ZoruApp::fromJson(const Json &object) {
  ZoruApp app;
  // The id comes first because the web and section fallbacks below use it.
  app.id = textOf(object, "id");
  app.name = textOf(object, "name");
  app.emoji = textOr(object, "emoji", QString());
  app.scheme = textOf(object, "scheme");
  app.package = textOf(object, "package");
  // Without a folder of its own, the app's id names its web folder.
  app.web = textOr(object, "web", app.id);
  app.about = textOr(object, "about", QString());
  app.section = sectionOf(app.id, textOf(object, "section"));
  app.aboutT = textMap(objectOf(object, "about_t"));
  app.android = objectOf(object, "android");
  app.windows = objectOf(object, "windows");
  return app;
}

// For the catalogue's "pelora" this is the server followed by "/static/pelora-app/"; the closing
// slash makes it a folder address.
QString ZoruApp::webUrl() const { return zoruServer() + QStringLiteral("/static/") + web + QLatin1Char('/'); }

std::span<const ZoruSection> zoruSections() { return kSections; }

const ZoruApps &zoruCatalogue() {
  static const ZoruApps catalogue = buildCatalogue();
  return catalogue;
}

// The reference points into whichever list is in force, so it must not be kept across setZoruApps
// or clearZoruApps, which can replace or destroy that list.
const ZoruApps &zoruApps() { return registryApps() ? *registryApps() : zoruCatalogue(); }

void setZoruApps(ZoruApps apps) {
  // An empty list is ignored and the list in force stays, so a set registry list always has at
  // least one app.
  if (!apps.isEmpty())
    registryApps() = std::move(apps);
}

void clearZoruApps() { registryApps().reset(); }

// Returns a copy, which stays valid when the list is replaced later. With duplicate ids the first
// one wins.
std::optional<ZoruApp> zoruAppById(const QString &id) {
  for (const ZoruApp &app : zoruApps())
    if (app.id == id)
      return app;
  return std::nullopt;
}

// Groups follow kSections and apps keep their given order within a group. The section ids differ,
// so an app lands in at most one group.
QList<std::pair<ZoruSection, ZoruApps>> zoruBySection(const ZoruApps &apps) {
  QList<std::pair<ZoruSection, ZoruApps>> groups;
  for (const ZoruSection &section : kSections) {
    ZoruApps members;
    for (const ZoruApp &app : apps)
      if (app.section == QLatin1String(section.id))
        members.append(app);
    // Sections without apps are left out, so each returned group has something to show.
    if (!members.isEmpty())
      groups.append({section, members});
  }
  return groups;
}

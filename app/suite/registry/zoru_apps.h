// The suite's apps: the app record, the five sections, the built-in catalogue and the lookups
// over the current list (the last registry applied, else the catalogue).
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <utility>

struct ZoruApp {
  QString id;
  QString name;
  QString emoji;
  QString scheme;
  QString package; // the phone build's application id; not used here
  QString web;
  QString about;
  QString section;
  QMap<QString, QString> aboutT;
  std::optional<nlohmann::json> android; // kept, not used by the desktop build
  std::optional<nlohmann::json> windows; // this build's update entry: "build", "zip", "size", digest

  // Throws std::invalid_argument when "about_t", "android" or "windows" is present but not an object.
  static ZoruApp fromJson(const nlohmann::json &object);
  // The app's web page: the suite server, "/static/", web and "/".
  QString webUrl() const;
};

struct ZoruSection {
  const char *id;
  const char *icon;
  const char *title; // shown through rt
  const char *blurb; // shown through rt
};

using ZoruApps = QList<ZoruApp>;

// The five sections, in the order the apps page shows them.
std::span<const ZoruSection> zoruSections();
// The 22 built-in rows; none has a platform entry, so none offers an update.
const ZoruApps &zoruCatalogue();

// The current list: the last registry list applied, else the catalogue.
const ZoruApps &zoruApps();
// Makes `apps` the current list; an empty list is ignored.
void setZoruApps(ZoruApps apps);
// Back to the catalogue (tests start each case afresh).
void clearZoruApps();

std::optional<ZoruApp> zoruAppById(const QString &id);
// The apps of each section in section order, keeping their order; sections with no app are left out.
QList<std::pair<ZoruSection, ZoruApps>> zoruBySection(const ZoruApps &apps);

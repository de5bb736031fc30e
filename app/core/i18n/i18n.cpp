#include "i18n.h"

#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJSEngine>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <future>
#include <optional>

namespace {

// A catalogue document and the entries of the language it was read for. A start in English
// reads no language, and its document is checked only when another language is first asked for.
struct LoadedCatalog {
  QByteArray document;
  QString lang;
  QHash<QString, QString> entries;
  bool checked = true;
};

// The chosen catalogue document, and the languages read from it so far: a language is read
// only when a text is first asked for in it, so a start in one language reads one. The start's
// language is read with the document, off the GUI thread, while the first frame is made.
struct Catalog {
  std::shared_future<LoadedCatalog> loading;
  QString assetFolder;
  QByteArray document;
  bool checked = true;
  QHash<QString, QHash<QString, QString>> languages;
};

const QString kLangKey = QStringLiteral("app_lang");
const QString kEnglish = QStringLiteral("en");

constexpr i18n::Language kLanguages[] = {
    {"en", "English", "EN"},
    {"hi", "हिंदी", "हिं"},
    {"mr", "मराठी", "मरा"},
    {"bn", "বাংলা", "বাং"},
    {"te", "తెలుగు", "తెలు"},
    {"ta", "தமிழ்", "தமி"},
    {"gu", "ગુજરાતી", "ગુજ"},
    {"kn", "ಕನ್ನಡ", "ಕನ್"},
    {"ml", "മലയാളം", "മല"},
    {"pa", "ਪੰਜਾਬੀ", "ਪੰ"},
    {"or", "ଓଡ଼ିଆ", "ଓଡ଼ି"},
    {"as", "অসমীয়া", "অস"},
    {"ne", "नेपाली", "ने"},
    {"sa", "संस्कृतम्", "सं"},
    {"mai", "मैथिली", "मै"},
    {"kok", "कोंकणी", "कों"},
    {"doi", "डोगरी", "डो"},
};

Catalog &catalog() {
  static Catalog c;
  return c;
}

QString textForm(const nlohmann::json &value) {
  if (value.is_string())
    return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// One language's entries of a catalogue document (none for a language it lacks), or nothing when
// any part of the document is not as the format says. The other languages are checked for
// their shape but never built.
std::optional<QHash<QString, QString>> parseLanguage(const QByteArray &bytes, const std::string &wanted) {
  using Event = nlohmann::json::parse_event_t;
  bool wellFormed = true;
  std::string language;
  const auto keep = [&](int depth, Event event, nlohmann::json &parsed) {
    if (depth == 1 && event == Event::key)
      language = parsed.get<std::string>();
    else if (depth == 1 && (event == Event::value || event == Event::array_start))
      wellFormed = false; // a language that is not an object of texts
    else if (depth == 1 && event == Event::object_start)
      return language == wanted;
    return true;
  };
  try {
    const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), keep);
    if (!wellFormed || !doc.is_object())
      return std::nullopt;
    QHash<QString, QString> map;
    if (const auto entries = doc.find(wanted); entries != doc.end())
      for (const auto &[english, translated] : entries->items()) {
        const QString text = translated.is_null() ? QString() : textForm(translated);
        if (!text.isEmpty()) // an empty translation would blank the text; English is better
          map.insert(QString::fromStdString(english), text);
      }
    return map;
  } catch (const nlohmann::json::exception &) {
    return std::nullopt;
  }
}

bool wellFormed(const QByteArray &bytes) { return parseLanguage(bytes, std::string()).has_value(); }

QByteArray readFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

i18n::CatalogSource &catalogSource() {
  static i18n::CatalogSource source;
  return source;
}

std::optional<LoadedCatalog> checked(QByteArray bytes, const QString &lang) {
  auto entries = parseLanguage(bytes, lang.toStdString());
  if (!entries)
    return std::nullopt;
  return LoadedCatalog{std::move(bytes), lang, std::move(*entries)};
}

LoadedCatalog loadCatalog(const QString &assetFolder, const QString &lang, const i18n::CatalogSource &source) {
  if (lang == kEnglish) // English needs no entries: the check waits for another language
    return LoadedCatalog{source ? source(assetFolder) : readFile(i18n::shippedCatalogPath(assetFolder)), lang, {}, false};
  if (source)
    if (auto chosen = checked(source(assetFolder), lang))
      return std::move(*chosen);
  // A broken downloaded copy must not leave English.
  return checked(readFile(i18n::shippedCatalogPath(assetFolder)), lang).value_or(LoadedCatalog{});
}

// Waits for the start's read, once.
Catalog &loadedCatalog() {
  Catalog &c = catalog();
  if (c.loading.valid()) {
    const LoadedCatalog &loaded = c.loading.get();
    c.document = loaded.document;
    c.checked = loaded.checked;
    c.languages.insert(loaded.lang, loaded.entries);
    c.loading = {};
  }
  return c;
}

// One language of the document. An unchecked document that proves broken gives way to the
// shipped file, as the start's check would have; a broken one is the empty catalogue.
QHash<QString, QString> readLanguage(Catalog &c, const QString &lang) {
  auto entries = parseLanguage(c.document, lang.toStdString());
  if (!entries && !c.checked) {
    c.document = readFile(i18n::shippedCatalogPath(c.assetFolder));
    entries = parseLanguage(c.document, lang.toStdString());
  }
  c.checked = true;
  if (!entries)
    c.document.clear();
  return entries.value_or(QHash<QString, QString>());
}

// The entries of one language, read from the document the first time they are asked for.
const QHash<QString, QString> &entriesOf(const QString &lang) {
  Catalog &c = loadedCatalog();
  auto found = c.languages.find(lang);
  if (found == c.languages.end())
    found = c.languages.insert(lang, readLanguage(c, lang));
  return *found;
}

QString keptLanguage() {
  const auto store = settingsStore();
  if (store->status() != QSettings::NoError)
    return kEnglish;
  const QString code = store->value(kLangKey).toString();
  return i18n::isLanguage(code) ? code : kEnglish;
}

void keepLanguage(const QString &code) {
  const auto store = settingsStore();
  store->setValue(kLangKey, code);
  store->sync(); // a failure only means the choice holds for this run
}

} // namespace

namespace i18n {

std::span<const Language> languages() { return kLanguages; }

bool isLanguage(const QString &code) {
  for (const auto &language : kLanguages)
    if (code == QLatin1String(language.code))
      return true;
  return false;
}

void setCatalogSource(CatalogSource source) { catalogSource() = std::move(source); }

QString shippedCatalogPath(const QString &assetFolder) {
  return QDir(assetFolder).filePath(QStringLiteral("assets/i18n.json"));
}

bool isCatalogDocument(const QByteArray &bytes) { return wellFormed(bytes); }

void initI18n(const QString &assetFolder) {
  const QString lang = keptLanguage();
  catalog() = Catalog{std::async(std::launch::async, loadCatalog, assetFolder, lang, catalogSource()).share(),
                      assetFolder, {}, true, {}};
  appLang()->setCurrent(lang);
}

QString translate(const QString &lang, const QString &text) {
  if (lang == kEnglish || text.isEmpty())
    return text;
  return entriesOf(lang).value(text, text);
}

QString t(const QString &text) { return translate(appLangCode(), text); }

QString appLangCode() { return appLang()->lang(); }

void setLang(const QString &code) { appLang()->setLang(code); }

AppLang *appLang() { return AppLang::instance(); }

} // namespace i18n

AppLang::AppLang(QObject *parent) : QObject(parent) {}

AppLang *AppLang::instance() {
  static AppLang *only = new AppLang;
  return only;
}

AppLang *AppLang::create(QQmlEngine *, QJSEngine *) {
  AppLang *only = instance();
  QJSEngine::setObjectOwnership(only, QJSEngine::CppOwnership);
  return only;
}

QString AppLang::shortLabel() const {
  for (const auto &language : kLanguages)
    if (lang_ == QLatin1String(language.code))
      return QString::fromUtf8(language.shortLabel);
  return {};
}

QVariantList AppLang::languages() const {
  QVariantList list;
  for (const auto &language : kLanguages)
    list.append(QVariantMap{{QStringLiteral("code"), QString::fromLatin1(language.code)},
                            {QStringLiteral("name"), QString::fromUtf8(language.nativeName)},
                            {QStringLiteral("short"), QString::fromUtf8(language.shortLabel)}});
  return list;
}

void AppLang::setLang(const QString &code) {
  const QString chosen = i18n::isLanguage(code) ? code : kEnglish;
  setCurrent(chosen);
  keepLanguage(chosen);
}

QString AppLang::translate(const QString &lang, const QString &text) const {
  return i18n::translate(lang, text);
}

void AppLang::setCurrent(const QString &code) {
  if (code == lang_)
    return;
  lang_ = code;
  emit langChanged();
}

I18nQml::I18nQml(QObject *parent) : QObject(parent) {
  connect(AppLang::instance(), &AppLang::langChanged, this, &I18nQml::langChanged);
}

QJSValue I18nQml::translator() {
  QJSEngine *engine = qjsEngine(this);
  if (!engine)
    return {};
  return engine->newQObject(this).property(QStringLiteral("translate"));
}

// Translations: the catalogue (English text -> translation per language) and the current language.
//
// QML:  text: I18n.t("Sign in")
//       I18n.t is a property (a function value) that changes with the language, so every
//       binding that calls it is re-evaluated the moment the language changes. Translate only fixed English pieces:
//       count + " " + I18n.t("votes"), "🤖 " + I18n.t("AI-made"); server texts: I18n.t(message).
// C++:  i18n::t("Sign in") translates once, at the call. Keep English in state objects and
//       translate in QML, or re-translate on AppLang::langChanged.
// Language menu: AppLang.languages (each {code, name, short}), AppLang.lang (current code),
//       AppLang.shortLabel, AppLang.setLang(code).
#pragma once

#include <QObject>
#include <QString>
#include <QJSValue>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <span>

class QQmlEngine;
class QJSEngine;

namespace i18n {

struct Language {
  const char *code;
  const char *nativeName; // shown in the language menu as it is, never translated
  const char *shortLabel; // shown beside the language button on wide windows
};

// The seventeen languages in menu order; also the list of valid codes.
std::span<const Language> languages();
bool isLanguage(const QString &code);

// Reads the catalogue (the text the catalogue source gives, else "<assetFolder>/assets/i18n.json")
// and the kept language. A source text that is not a catalogue gives way to the shipped file;
// failures leave English.
void initI18n(const QString &assetFolder);

// Where the catalogue text comes from: the suite layer's choice between its downloaded copy and
// the shipped file, handed in by the entry point before initI18n. Without one, the shipped file.
using CatalogSource = std::function<QByteArray(const QString &assetFolder)>;
void setCatalogSource(CatalogSource source);

// The shipped catalogue file below an asset folder.
QString shippedCatalogPath(const QString &assetFolder);

// True when `bytes` is a catalogue document: an object of language objects.
bool isCatalogDocument(const QByteArray &bytes);

QString t(const QString &text);
QString translate(const QString &lang, const QString &text);

QString appLangCode();
void setLang(const QString &code);

} // namespace i18n

// The observable current language; one instance for the whole run.
class AppLang : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
  Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY langChanged)
  Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
  static AppLang *instance();
  static AppLang *create(QQmlEngine *, QJSEngine *);

  QString lang() const { return lang_; }
  QString shortLabel() const;
  QVariantList languages() const;

  Q_INVOKABLE void setLang(const QString &code);
  Q_INVOKABLE QString translate(const QString &lang, const QString &text) const;

signals:
  void langChanged();

private:
  friend void i18n::initI18n(const QString &);
  explicit AppLang(QObject *parent = nullptr);
  void setCurrent(const QString &code);

  QString lang_ = QStringLiteral("en");
};

namespace i18n {
AppLang *appLang();
}

// The QML face of the translations, one per engine: I18n.t("Sign in"), I18n.lang.
// A Q_INVOKABLE call would not make a binding depend on the language; reading the property
// `t` does, and the function it holds translates into the current language.
class I18nQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(I18n)
  QML_SINGLETON
  Q_PROPERTY(QJSValue t READ translator NOTIFY langChanged)
  Q_PROPERTY(QString lang READ lang NOTIFY langChanged)

public:
  explicit I18nQml(QObject *parent = nullptr);

  QJSValue translator();
  QString lang() const { return i18n::appLangCode(); }
  Q_INVOKABLE QString translate(const QString &text) const { return i18n::t(text); }

signals:
  void langChanged();
};

// The suite layer's own texts in twelve Indian languages, with the app catalogue as fallback.
//
// C++:  rt("Connect")                 — current language
// QML:  ZoruText.rt("Connect")        — re-evaluated when the language changes
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <span>

// The table's languages, in the order of every row's translations.
inline constexpr std::array<const char *, 12> zoruTextLanguages = {"hi", "mr", "bn", "te", "ta", "gu",
                                                                   "kn", "ml", "pa", "or", "as", "ne"};

struct ZoruTextRow {
  const char *english;                       // the key, exactly as callers pass it
  std::array<const char *, 12> translations; // in zoruTextLanguages order
};

std::span<const ZoruTextRow> zoruTextTable();

// The table's translation for `lang` when it has one, else i18n's translation.
QString rtIn(const QString &lang, const QString &text);
// rtIn for the current language.
QString rt(const QString &text);

// An app's description: its own translation for the current language when not empty, else rt(about).
QString zoruAbout(const QMap<QString, QString> &aboutT, const QString &about);

// QML side of rt; ZoruText.qml binds it to the current language.
class ZoruTextTable : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE QString translate(const QString &lang, const QString &text) const { return rtIn(lang, text); }
};

// Tolerant reading of server replies. Plain values never fail: a missing, null or
// mistyped value falls back to a default. Only a nested object or list of the wrong
// JSON type fails the read, with ReadError. Absent and null keys are read alike.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <string_view>

#include "api.h"

namespace tolerant {

// Printing or copying a JSON value recurses once per level of nesting; values nested
// deeper than this are not printed or copied, so a hostile reply cannot exhaust the
// stack (1 MB on Windows).
constexpr int maxNesting = 100;
// True when v holds lists or objects more than levels deep. Recurses at most levels deep.
bool nestedDeeperThan(const Json &v, int levels);

// The value under key, or null when obj is not an object or has no such key.
const Json &field(const Json &obj, std::string_view key);

// Text: null → ""; a JSON text → itself; anything else → its JSON text form
// (12 → "12", 3.0 → "3.0", true → "true", a list or object → its compact JSON;
// one nested deeper than maxNesting → "").
QString text(const Json &v);
QString text(const Json &obj, std::string_view key);
// As text, but fallback when the key is absent or null.
QString textOr(const Json &obj, std::string_view key, const QString &fallback);

// Integer: a JSON integer that fits 64 bits → itself; a JSON text holding an optional
// sign and decimal digits (or 0x and hex digits), blanks around it ignored → its value;
// anything else (a number with a fraction, 2.0 too, true, letters, out of range) → 0.
qint64 integer(const Json &v);
qint64 integer(const Json &obj, std::string_view key);
// Absent when the key is absent or null, else integer().
std::optional<qint64> optInteger(const Json &obj, std::string_view key);
// The integer of a text (used by integer() for texts); nullopt when it does not parse.
std::optional<qint64> parseInteger(std::string_view text);
// The value of a decimal digit (with hex, of a hexadecimal digit in either case), or -1.
int digitValue(QChar c, bool hex);

// Flag of the shared records: JSON true, a number equal to 1, or the exact text "true".
bool flag(const Json &v);
bool flag(const Json &obj, std::string_view key);
// Flag of page records, media, ads, business details and change replies: JSON true only.
bool trueOnly(const Json &v);
bool trueOnly(const Json &obj, std::string_view key);

// Object or empty: an object → itself; absent or null → an empty object;
// any other JSON type throws ReadError naming the key.
const Json &object(const Json &obj, std::string_view key);
// A required object: anything but an object (absent and null too) throws ReadError.
const Json &requiredObject(const Json &obj, std::string_view key);

// Each member of an object read as text(); an empty map for anything but an object.
QMap<QString, QString> textMap(const Json &obj);

// List or null: a list → itself; absent or null → an empty list; another type throws.
const Json &strictList(const Json &obj, std::string_view key);

// The object elements of a list, each read with read(element), in order. A value
// that is not a list gives an empty list; elements that are not objects are dropped.
template <class Read>
auto objectsOf(const Json &v, Read read)
{
  QList<decltype(read(v))> out;
  if (!v.is_array())
    return out;
  out.reserve(qsizetype(v.size()));
  for (const Json &e : v)
    if (e.is_object())
      out.push_back(read(e));
  return out;
}

// objectsOf with T::fromJson.
template <class T>
QList<T> listOf(const Json &v)
{
  return objectsOf(v, [](const Json &e) { return T::fromJson(e); });
}

template <class T>
QList<T> listOf(const Json &obj, std::string_view key)
{
  return listOf<T>(field(obj, key));
}

// objectsOf for the records shared by reference (Post, Comment): T::refFromJson.
template <class Ref>
QList<Ref> refsOf(const Json &v)
{
  return objectsOf(v, [](const Json &e) { return Ref::element_type::refFromJson(e); });
}

template <class Ref>
QList<Ref> refsOf(const Json &obj, std::string_view key)
{
  return refsOf<Ref>(field(obj, key));
}

} // namespace tolerant

// Texts for the round user picture: the first user-perceived character of a name.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The first grapheme of `text` (a whole emoji sequence, a letter with its marks,
// an Indic conjunct); empty for an empty text.
QString firstGrapheme(const QString &text);
// The letter standing in for a picture: the name's first grapheme in capitals, "?" for no name.
QString avatarInitial(const QString &name);

class Graphemes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE QString first(const QString &text) const { return firstGrapheme(text); }
  Q_INVOKABLE QString initial(const QString &name) const { return avatarInitial(name); }
};

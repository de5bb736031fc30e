#include "avatar.h"

#include <QTextBoundaryFinder>

QString firstGrapheme(const QString &text) {
  if (text.isEmpty())
    return {};
  // Qt's grapheme rules keep emoji sequences, marks and Indic conjuncts together.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  return text.left(end < 0 ? text.size() : end);
}

QString avatarInitial(const QString &name) {
  const QString first = firstGrapheme(name.trimmed());
  return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

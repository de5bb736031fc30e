#include "avatar.h"

#include <QTextBoundaryFinder>

namespace {

// Viramas that join two consonants into one conjunct (Devanagari, Bengali, Gujarati,
// Odia, Telugu, Malayalam). The boundary rules of this Qt predate joining across them.
bool isLinker(char32_t c) {
  return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

bool sameBlock(char32_t a, char32_t b) { return (a >> 7) == (b >> 7); }

// The cluster's last code point, a zero-width joiner after a virama left aside.
char32_t lastCodePoint(const QString &cluster) {
  char32_t last = 0;
  for (char32_t c : cluster.toUcs4())
    last = c == 0x200D ? last : c;
  return last;
}

qsizetype nextBoundary(QTextBoundaryFinder &finder) {
  const qsizetype at = finder.toNextBoundary();
  return at < 0 ? finder.string().size() : at;
}

} // namespace

QString firstGrapheme(const QString &text) {
  if (text.isEmpty())
    return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = nextBoundary(finder);
  // Conjuncts: a cluster ending in a virama runs on into the next consonant of its script.
  while (end < text.size()) {
    const char32_t last = lastCodePoint(text.left(end));
    const char32_t next = QStringView(text).mid(end).toUcs4().value(0);
    if (!isLinker(last) || QChar::category(next) != QChar::Letter_Other || !sameBlock(last, next))
      break;
    end = nextBoundary(finder);
  }
  return text.left(end);
}

QString avatarInitial(const QString &name) {
  const QString first = firstGrapheme(name.trimmed());
  return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

/*
 * Counts and cuts text by stepping a grapheme finder from boundary to boundary.
 */
#include "text_limit.h"

#include <QTextBoundaryFinder>

namespace text_limit {

int length(const QString &text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() >= 0)
    ++count;
  return count;
}

QString cut(const QString &text, int count) {
  if (count <= 0)
    return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int seen = 0;
  while (seen < count && finder.toNextBoundary() >= 0)
    ++seen;
  // Running out of boundaries first means the text is shorter and stays whole; "abc" with 2 stops
  // at position 2.
  return seen < count ? text : text.left(finder.position());
}

} // namespace text_limit

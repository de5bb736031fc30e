// Length limits of text fields, counted in user-perceived characters (graphemes), as the
// user counts them: a Devanagari conjunct or an emoji with its modifiers is one character.
// Qt's TextArea has no maximum length of its own, so states cut what comes in.
#pragma once

#include <QString>

namespace text_limit {

// The number of user-perceived characters.
int length(const QString &text);
// The text cut to its first `count` user-perceived characters (unchanged when shorter).
QString cut(const QString &text, int count);

} // namespace text_limit

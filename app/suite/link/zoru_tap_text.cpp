#include "zoru_tap_text.h"

#include "open_external.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// http:// or https:// (any case), then everything up to a blank, "<", ">" or '"'.
const QRegularExpression &linkPattern() {
  static const QRegularExpression re(QStringLiteral(R"(https?://[^\s<>"]+)"),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::UseUnicodePropertiesOption);
  return re;
}

// Punctuation that ends a sentence rather than the address.
const QRegularExpression &tailPattern() {
  static const QRegularExpression re(QStringLiteral(u"[.,;:!?)\\]}'\u0964]+$"));
  return re;
}

QString withoutTail(const QString &match) {
  const auto tail = tailPattern().match(match);
  return tail.hasMatch() ? match.left(tail.capturedStart()) : match;
}

QString anchorFor(qsizetype index) { return QString::number(index); }

// Appends `text` escaped for styled text, which would otherwise fold line breaks and runs of
// blanks as HTML does: a line break becomes <br>, and a blank that follows a blank or starts a
// line a no-break space. `previous` carries the last character from one call to the next.
void appendStyled(QString &out, const QString &text, QChar &previous) {
  const QString escaped = text.toHtmlEscaped();
  for (qsizetype i = 0; i < escaped.size(); ++i) {
    const QChar c = escaped[i];
    if (c == QLatin1Char('\r') && i + 1 < escaped.size() && escaped[i + 1] == QLatin1Char('\n'))
      continue;
    const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
    if (lineBreak)
      out += QStringLiteral("<br>");
    else if (c == QLatin1Char(' ') && (previous == QLatin1Char(' ') || previous == QLatin1Char('\n')))
      out += QStringLiteral("&nbsp;");
    else
      out += c;
    previous = lineBreak ? QLatin1Char('\n') : c;
  }
}

} // namespace

std::vector<LinkPiece> zoruLinkPieces(const QString &text) {
  std::vector<LinkPiece> pieces;
  qsizetype cursor = 0;
  auto matches = linkPattern().globalMatch(text);
  while (matches.hasNext()) {
    const auto match = matches.next();
    const QString link = withoutTail(match.captured());
    if (cursor < match.capturedStart())
      pieces.push_back({text.mid(cursor, match.capturedStart() - cursor), false});
    pieces.push_back({link, true});
    cursor = match.capturedStart() + link.size();
  }
  if (cursor < text.size())
    pieces.push_back({text.mid(cursor), false});
  return pieces;
}

QString zoruTapRichText(const QString &leading, const std::vector<LinkPiece> &pieces) {
  QString html;
  QChar previous = QLatin1Char('\n');
  appendStyled(html, leading, previous);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].isLink)
      html += QStringLiteral("<a href=\"%1\">").arg(anchorFor(qsizetype(i)));
    appendStyled(html, pieces[i].text, previous);
    if (pieces[i].isLink)
      html += QStringLiteral("</a>");
  }
  return html;
}

ZoruTapTextState::ZoruTapTextState(QObject *parent) : QObject(parent) {}

void ZoruTapTextState::setText(const QString &text) {
  if (text == text_)
    return;
  text_ = text;
  pieces_ = zoruLinkPieces(text_);
  rebuild();
}

void ZoruTapTextState::setLeading(const QString &leading) {
  if (leading == leading_)
    return;
  leading_ = leading;
  rebuild();
}

void ZoruTapTextState::rebuild() {
  richText_ = zoruTapRichText(leading_, pieces_);
  emit richTextChanged();
}

QString ZoruTapTextState::linkOf(const QString &anchor) const {
  bool ok = false;
  const qsizetype index = anchor.toLongLong(&ok);
  if (!ok || index < 0 || index >= qsizetype(pieces_.size()) || !pieces_[size_t(index)].isLink)
    return {};
  return pieces_[size_t(index)].text;
}

namespace {

// A link that cannot be parsed or opened is left alone: tapping it shows nothing. Characters
// that a strict reading refuses (a "|" or "{" in a pasted address) are percent-encoded first.
QCoro::Task<> openQuietly(QString link) {
  const QUrl url(link);
  if (!url.isValid())
    co_return;
  try {
    co_await openExternal(url.toString(QUrl::FullyEncoded));
  } catch (...) {
  }
}

} // namespace

void ZoruTapTextState::open(const QString &anchor) {
  const QString link = linkOf(anchor);
  if (!link.isEmpty())
    openQuietly(link);
}

// Text in which every web address is underlined and opens in the browser when tapped.
// Everything else shows as written: markup in the text is escaped, never rendered.
//
// QML:  ZoruTapText { text: post.text; font: Theme.bodyMedium; maxLines: 3; overflow: Text.ElideRight }
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

struct LinkPiece {
  QString text;
  bool isLink = false;
  bool operator==(const LinkPiece &) const = default;
};

// The text cut into plain and link pieces, in order; joined they give the text back.
std::vector<LinkPiece> zoruLinkPieces(const QString &text);

// One styled text: `leading` (plain) then the pieces, every piece escaped, each link
// an anchor whose target is its index among the pieces.
QString zoruTapRichText(const QString &leading, const std::vector<LinkPiece> &pieces);

// Behind ZoruTapText.qml: rebuilds the rich text when the text changes and opens tapped links.
class ZoruTapTextState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY richTextChanged)
  Q_PROPERTY(QString leading READ leading WRITE setLeading NOTIFY richTextChanged)
  Q_PROPERTY(QString richText READ richText NOTIFY richTextChanged)

public:
  explicit ZoruTapTextState(QObject *parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString &text);
  QString leading() const { return leading_; }
  void setLeading(const QString &leading);
  QString richText() const { return richText_; }
  const std::vector<LinkPiece> &pieces() const { return pieces_; }

  // The address behind an anchor target of richText, or empty when it names no link.
  QString linkOf(const QString &anchor) const;
  // Opens the link behind an anchor target in the outside browser; anything else is ignored.
  Q_INVOKABLE void open(const QString &anchor);

signals:
  void richTextChanged();

private:
  void rebuild();

  QString text_;
  QString leading_;
  QString richText_;
  std::vector<LinkPiece> pieces_;
};

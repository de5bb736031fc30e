// The body of a post as lists, the thread, the shared-post box and the compose preview
// show it, and the logic of its parts: PostBody, CardView, PollView, BgText, MediaStrip.
// The QML parts only lay out what these states give.
//
// QML:  PostBody { text: post.text; bgCss: post.bgCss; bgDark: post.bgDark
//                  media: post.media; card: post.card; maxLines: 12 }
//       media, card and poll travel through QML as plain lists and maps (the *ToQml
//       functions below); undefined stands for no card and no poll.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "models.h"

#include <optional>

namespace post_body {

// The label of a link card's kind: the option record's, else "🔗 Link" (untranslated).
QString cardLabel(const Meta *meta, const QString &kind);
// The life-event kind of a card ("life" of its raw fields); null when none matches.
const Choice *lifeKind(const Meta *meta, const LinkCard &card);
// The detail line of a life card: translated kind label · day · 📍 place, the empty ones left out.
QString lifeDetail(const Meta *meta, const LinkCard &card);
// How far a poll result bar reaches, 0 .. 1.
qreal pollFill(qint64 pct);

// The records as QML carries them, and back. The readers take what QML hands over
// (plain lists and maps, or JS values holding them).
QVariantList mediaToQml(const QList<MediaItem> &media);
QList<MediaItem> mediaFromQml(const QVariant &value);
QVariant cardToQml(const std::optional<LinkCard> &card);
LinkCard cardFromQml(const QVariant &value);
QVariant pollToQml(const std::optional<Poll> &poll);
Poll pollFromQml(const QVariant &value);

} // namespace post_body

class PostBodyState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text MEMBER text_ NOTIFY changed)
  Q_PROPERTY(QString bgCss MEMBER bgCss_ NOTIFY changed)
  Q_PROPERTY(QVariant media READ media WRITE setMedia NOTIFY changed)
  Q_PROPERTY(QVariant card MEMBER card_ NOTIFY changed)
  Q_PROPERTY(bool showsBg READ showsBg NOTIFY changed)
  Q_PROPERTY(bool showsText READ showsText NOTIFY changed)
  Q_PROPERTY(QVariantList stripItems READ stripItems NOTIFY changed) // {url, video, sticker}
  Q_PROPERTY(QVariantList audioItems READ audioItems NOTIFY changed) // {url, name}
  Q_PROPERTY(bool hasCard READ hasCard NOTIFY changed)

public:
  using QObject::QObject;
  QVariant media() const { return post_body::mediaToQml(media_); }
  void setMedia(const QVariant &value);
  bool showsBg() const { return !bgCss_.isEmpty() && media_.isEmpty() && !text_.isEmpty(); }
  bool showsText() const { return !showsBg() && !text_.isEmpty(); }
  QVariantList stripItems() const;
  QVariantList audioItems() const;
  bool hasCard() const { return card_.isValid() && !card_.isNull(); }

signals:
  void changed();

private:
  QString text_;
  QString bgCss_;
  QList<MediaItem> media_;
  QVariant card_;
};

class CardViewState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant card READ card WRITE setCard NOTIFY changed)
  Q_PROPERTY(bool life READ life NOTIFY changed)
  Q_PROPERTY(QString lifeEmoji READ lifeEmoji NOTIFY changed)
  Q_PROPERTY(QString detail READ detail NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed) // the URL stands in for an empty link title
  Q_PROPERTY(QString label READ label NOTIFY changed) // translated
  Q_PROPERTY(QString initial READ initial NOTIFY changed)
  Q_PROPERTY(QString thumb READ thumb NOTIFY changed)
  Q_PROPERTY(QString url READ url NOTIFY changed)

public:
  explicit CardViewState(QObject *parent = nullptr);
  QVariant card() const { return post_body::cardToQml(card_); }
  void setCard(const QVariant &value);
  bool life() const { return card_.kind == QLatin1String("life"); }
  QString lifeEmoji() const;
  QString detail() const;
  QString title() const;
  QString label() const;
  QString initial() const;
  QString thumb() const { return card_.thumb; }
  QString url() const { return card_.url; }
  // Opens the link outside; only web, phone and mail addresses leave the application.
  Q_INVOKABLE void open();

signals:
  void changed();

private:
  QString untranslatedLabel() const;
  LinkCard card_;
  bool watching_ = false;
};

class PollViewState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant poll READ poll WRITE setPoll NOTIFY changed)
  Q_PROPERTY(bool voted READ voted NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed) // {id, text, mine, fill, pct}
  Q_PROPERTY(QString footer READ footer NOTIFY changed)

public:
  explicit PollViewState(QObject *parent = nullptr);
  QVariant poll() const { return post_body::pollToQml(poll_); }
  void setPoll(const QVariant &value);
  bool voted() const { return poll_.mine > 0; }
  QVariantList rows() const;
  QString footer() const;

signals:
  void changed();

private:
  Poll poll_;
};

// A rounded box filled with a linear gradient of any number of colours, from the
// top-left to the bottom-right corner; no fill without colours.
class BgGradient : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString css READ css WRITE setCss NOTIFY cssChanged)
  Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY cssChanged)

public:
  explicit BgGradient(QQuickItem *parent = nullptr);
  QString css() const { return css_; }
  void setCss(const QString &css);
  void paint(QPainter *painter) override;

signals:
  void cssChanged();

private:
  QString css_;
  QList<QColor> colors_;
  qreal radius_ = 12;
};

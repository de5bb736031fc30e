// The flier maker: the server draws a flier or banner from a few lines of text, a shape, a
// decoration, a colour theme and an optional background photo; "Done" closes the page with the
// picture's address. Pushed by the media tools (nav::push of "FlierScreen"), no properties.
//
// QML:  FlierScreenState { id: flier; pelora: peloraState }
//       flier.headline = field.text ...; flier.shape = key; flier.requestMake()
//       flier.requestPhoto(); flier.removePhoto(); Nav.close(page, flier.made)
#pragma once

#include "models.h"
#include "pickers.h"
#include "screen_state.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace flier_screen {
// The field limits, in characters.
constexpr int headlineMax = 80;
constexpr int lineMax = 120;
constexpr int badgeMax = 24;
// The theme marked and sent when none was tapped: the first listed, else none / "festival".
QString shownTheme(const QString &chosen, const Meta *meta);
QString sentTheme(const QString &chosen, const Meta *meta);
} // namespace flier_screen

class FlierScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString headline MEMBER headline_ NOTIFY changed)
  Q_PROPERTY(QString sub MEMBER sub_ NOTIFY changed)
  Q_PROPERTY(QString footer MEMBER footer_ NOTIFY changed)
  Q_PROPERTY(QString badge MEMBER badge_ NOTIFY changed)
  Q_PROPERTY(QString shape MEMBER shape_ NOTIFY changed)
  Q_PROPERTY(QString decor MEMBER decor_ NOTIFY changed)
  Q_PROPERTY(QString theme MEMBER theme_ NOTIFY changed)
  Q_PROPERTY(QString shownTheme READ shownTheme NOTIFY changed)
  Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
  Q_PROPERTY(pickers::PickedFile photo READ photo NOTIFY changed)
  Q_PROPERTY(QString made READ made NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // The server's choices: [{key, label}] and themes [{key, label, colors: [color]}].
  Q_PROPERTY(QVariantList shapes READ shapes NOTIFY metaChanged)
  Q_PROPERTY(QVariantList decorations READ decorations NOTIFY metaChanged)
  Q_PROPERTY(QVariantList themes READ themes NOTIFY metaChanged)

public:
  explicit FlierScreenState(QObject *parent = nullptr);

  QString shownTheme() const;
  bool hasPhoto() const { return photo_.has_value(); }
  pickers::PickedFile photo() const { return photo_ ? pickers::PickedFile(*photo_) : pickers::PickedFile(); }
  QString made() const { return made_; }
  bool busy() const { return busy_; }
  QVariantList shapes() const;
  QVariantList decorations() const;
  QVariantList themes() const;

  void setPhoto(std::optional<UploadFile> photo);

  Q_INVOKABLE void requestMake() { make(); }
  Q_INVOKABLE void requestPhoto() { pickPhoto(); }
  Q_INVOKABLE void removePhoto() { setPhoto(std::nullopt); }

  QCoro::Task<> make();
  QCoro::Task<> pickPhoto();

signals:
  void changed();
  void metaChanged();

private:
  const Meta *meta() const;

  QString headline_, sub_, footer_, badge_;
  QString shape_ = QStringLiteral("flier");
  QString decor_ = QStringLiteral("none");
  QString theme_;
  std::optional<UploadFile> photo_;
  QString made_;
  bool busy_ = false;
  QMetaObject::Connection metaLink_;
};

// What the compose page and the post editor share: the main text and the feeling with their
// limits, the background choice and its swatches, the audience drop-down, the picked files,
// the media toolbox and the busy flag. The option lists and limits come from the shared
// option record at each read, so they follow it when it arrives later.
//
// QML:  field.text: form.text;  onTextChanged: form.text = text   (the state cuts what is too long)
//       form.chooseBackground(key); form.chooseAudience(index); form.removeFile(index)
//       ComboBox { model: form.audiences; currentIndex: form.audienceIndex }
#pragma once

#include "api.h"
#include "media_tools.h"
#include "models.h"
#include "screen_state.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

namespace post_form {
// The longest main text of the plain field.
constexpr int maxText = 6000;
// The most photos, videos and audio files a post carries.
constexpr int maxFiles = 10;
// The toast when more files came than fit (English).
extern const char *const tooManyFiles;
// The drop-down icon of an audience key.
QString audienceIcon(const QString &key);
// The position of `key` among the choices; -1 when the server does not offer it.
int indexOfKey(const QList<Choice> &choices, const QString &key);
} // namespace post_form

class PostFormState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A post form is made by its page")
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QString feeling READ feeling WRITE setFeeling NOTIFY feelingChanged)
  Q_PROPERTY(int textLength READ textLength NOTIFY textChanged)
  Q_PROPERTY(int textLimit READ textLimit NOTIFY changed)
  Q_PROPERTY(int feelingLimit READ feelingLimit CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool hasMeta READ hasMeta NOTIFY changed)
  Q_PROPERTY(QString meName READ meName NOTIFY changed)
  Q_PROPERTY(QString meAvatar READ meAvatar NOTIFY changed)
  Q_PROPERTY(QString bg READ bg NOTIFY changed)
  Q_PROPERTY(int bgLimit READ bgLimit NOTIFY changed)
  Q_PROPERTY(bool coloured READ coloured NOTIFY changed) // the coloured editor is shown
  Q_PROPERTY(QString bgCss READ bgCss NOTIFY changed)    // of the chosen background
  Q_PROPERTY(bool bgDark READ bgDark NOTIFY changed)
  Q_PROPERTY(bool showBackgrounds READ showBackgrounds NOTIFY changed)
  Q_PROPERTY(QVariantList backgrounds READ backgroundRows NOTIFY changed) // {key, css, dark}
  Q_PROPERTY(QString vis READ vis NOTIFY changed)
  Q_PROPERTY(bool showAudience READ showAudience NOTIFY changed)
  Q_PROPERTY(QVariantList audiences READ audienceRows NOTIFY changed) // {key, label, icon}
  Q_PROPERTY(int audienceIndex READ audienceIndex NOTIFY changed)     // -1: not offered
  Q_PROPERTY(QVariantList files READ fileRows NOTIFY changed)         // pickedFile
  Q_PROPERTY(MediaToolsController *tools READ tools CONSTANT)

public:
  explicit PostFormState(QObject *parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString &text);
  QString feeling() const { return feeling_; }
  void setFeeling(const QString &feeling);
  int textLength() const;
  int textLimit() const { return coloured() ? bgLimit() : post_form::maxText; }
  virtual int feelingLimit() const = 0;
  bool busy() const { return busy_; }
  bool hasMeta() const { return meta() != nullptr; }
  QString meName() const;
  QString meAvatar() const;

  QString bg() const { return bg_; }
  int bgLimit() const;
  // The coloured editor: a background may be shown, the text is short enough and the chosen
  // key is one the server offers.
  virtual bool coloured() const = 0;
  QString bgCss() const;
  bool bgDark() const;
  // The swatches row.
  virtual bool showBackgrounds() const = 0;
  QVariantList backgroundRows() const;

  QString vis() const { return vis_; }
  virtual bool showAudience() const = 0;
  // The audiences of the option record in server order, without "group".
  QList<Choice> audiences() const;
  QVariantList audienceRows() const;
  int audienceIndex() const { return post_form::indexOfKey(audiences(), vis_); }

  const std::vector<UploadFile> &files() const { return files_; }
  QVariantList fileRows() const;

  // Tapping a swatch; the empty key is no background.
  Q_INVOKABLE void chooseBackground(const QString &key);
  // A drop-down choice; -1 (no value) leaves what emptyAudience() says.
  Q_INVOKABLE void chooseAudience(int index);
  Q_INVOKABLE void removeFile(int index);
  // "Photo/video": the file-open dialog for several pictures and videos.
  Q_INVOKABLE void addMedia() { pickAndTake(); }
  // Files that arrived from elsewhere (the toolbox's audio button), as pickedFile values.
  Q_INVOKABLE void takeFiles(const QVariantList &pickedFiles);
  // Picked files join the post, as each page's rules say.
  virtual void take(std::vector<UploadFile> files) = 0;

  // The page's media toolbox, made with the form; its changes redraw the page.
  MediaToolsController *tools() const { return tools_; }
  // The toolbox's items: how many there are, and what they add to the post. The pages read
  // the toolbox through these two only.
  int toolItems() const { return tools_->count(); }
  PostExtras toolExtras() const { return tools_->extras(); }

signals:
  void changed();
  void textChanged();
  void feelingChanged();

protected:
  const Meta *meta() const;
  // The trimmed main text is no longer than the background limit.
  bool shortEnough() const;
  // A background of the option record with the chosen key; null for none.
  const Background *chosenBackground() const;
  // What an empty drop-down choice leaves as the audience.
  virtual QString emptyAudience() const = 0;
  void setBusy(bool on);
  void setVis(const QString &vis);
  void setBg(const QString &bg);
  void setFiles(std::vector<UploadFile> files);

private:
  QCoro::Task<> pickAndTake();
  void followPelora();

  QString text_;
  QString feeling_;
  QString bg_;
  QString vis_;
  std::vector<UploadFile> files_;
  bool busy_ = false;
  MediaToolsController *tools_;
  QMetaObject::Connection peloraLink_;
};

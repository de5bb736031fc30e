// The attachment toolbox the compose and edit pages show under the post's text: emoji typed
// into the text, audio files handed to the page, voice notes recorded on the spot, stickers
// from the server's library or one's own pictures, and fliers made in the flier maker.
//
// The page owns a MediaToolsController and reads it when it sends the post:
//   C++:  MediaToolsController tools;  ...  service->createPost({..., .extras = tools.extras()});
//   QML:  MediaTools {
//             controller: state.tools        // a MediaToolsController the page made
//             text: postField                // the TextArea / TextField the emoji go into
//             full: true                     // false: only "Add an emoji"
//             onFiles: (files) => state.addFiles(files)  // picked audio files: a list of pickedFile
//         }
// The page's state takes the picked audio files with media_tools::uploadFiles(files).
#pragma once

#include "api.h"
#include "audio_recorder.h"
#include "models.h"
#include "page_records.h"
#include "screen_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace media_tools {

// The text after putting `insert` at the selection [start, end) (both at the end when either is
// negative: no cursor yet), and the collapsed cursor right after it (in UTF-16 units).
struct Inserted {
  QString text;
  int cursor = 0;
  bool operator==(const Inserted &) const = default;
};
Inserted insertAtCursor(const QString &text, int start, int end, const QString &insert);

// The emoji sheet's 66 emoji, in their order.
const QStringList &emoji();

// Where a voice note started at `msSinceEpoch` records: "<folder>/voice_<ms>.<ext>".
QString voicePath(const QString &folder, qint64 msSinceEpoch, const QString &ext);
// Removes a voice note's file when it is one of ours in the temporary folder; anything else stays.
void removeVoiceFile(const QString &path);

// The UploadFiles inside a list of pickedFile values (MediaTools' files signal).
std::vector<UploadFile> uploadFiles(const QVariantList &files);

} // namespace media_tools

// What the toolbox adds to a post besides its picked files. It notifies after every change.
class MediaToolsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // For the toolbox's chips: {kind: "voice"|"stickerFile"|"sticker"|"made", index, file, url}.
  Q_PROPERTY(QVariantList items READ items NOTIFY changed)
  // The four lists' lengths added up.
  Q_PROPERTY(int count READ count NOTIFY changed)

public:
  using QObject::QObject;
  // The voice notes' files are ours to remove: the post was sent or is given up.
  ~MediaToolsController() override;

  const std::vector<UploadFile> &voice() const { return voice_; }
  const std::vector<UploadFile> &stickerFiles() const { return stickerFiles_; }
  const QStringList &stickers() const { return stickers_; }
  const QStringList &made() const { return made_; }
  int count() const;
  QVariantList items() const;

  void addVoice(UploadFile file);
  // Removes that note and its file.
  void removeVoice(const UploadFile &file);
  void addStickerFile(UploadFile file);
  void removeStickerFile(const UploadFile &file);
  Q_INVOKABLE void toggleSticker(const QString &url);
  Q_INVOKABLE void addMade(const QString &url);
  // Removes the first equal URL.
  Q_INVOKABLE void removeMade(const QString &url);
  Q_INVOKABLE bool isChosen(const QString &url) const { return stickers_.contains(url); }
  // A chip's remove button: the item `index` of the list `kind` (see items).
  Q_INVOKABLE void removeItem(const QString &kind, int index);

  // Copies of the four lists; later changes do not reach a returned value.
  PostExtras extras() const;

signals:
  void changed();

private:
  std::vector<UploadFile> voice_;
  std::vector<UploadFile> stickerFiles_;
  QStringList stickers_;
  QStringList made_;
};

// The toolbox's own state: the voice recording with its ticker, the sticker sheet's list, and
// the steps its buttons start.
//
// QML:  MediaToolsState { pelora: peloraState; controller: root.controller }
class MediaToolsState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(MediaToolsController *controller READ controller WRITE setController NOTIFY controllerChanged)
  Q_PROPERTY(bool recording READ recording NOTIFY changed)
  Q_PROPERTY(int seconds READ seconds NOTIFY changed)
  Q_PROPERTY(QString recordLabel READ recordLabel NOTIFY changed)
  Q_PROPERTY(QStringList emoji READ emojiList CONSTANT)
  Q_PROPERTY(QVariantList stickers READ stickerList NOTIFY stickersChanged)
  Q_PROPERTY(bool stickersLoading READ stickersLoading NOTIFY stickersChanged)
  Q_PROPERTY(bool stickersFailed READ stickersFailed NOTIFY stickersChanged)

public:
  explicit MediaToolsState(QObject *parent = nullptr);
  // A running recording is let go without keeping its note.
  ~MediaToolsState() override;

  MediaToolsController *controller() const { return controller_; }
  void setController(MediaToolsController *controller);
  bool recording() const { return recorder_ != nullptr; }
  int seconds() const { return seconds_; }
  // "Voice note 1:15" (translated) while recording.
  QString recordLabel() const;
  QStringList emojiList() const { return media_tools::emoji(); }
  QVariantList stickerList() const;
  bool stickersLoading() const { return stickersLoading_; }
  bool stickersFailed() const { return stickersFailed_; }

  // "Record voice": ignored while a recording runs or is starting.
  Q_INVOKABLE void requestRecord() { record(); }
  // The stop button keeps the note; "Cancel" discards it.
  Q_INVOKABLE void requestStop(bool keep) { stop(keep); }
  Q_INVOKABLE void requestAudio() { audio(); }
  Q_INVOKABLE void requestStickers() { loadStickers(); }
  Q_INVOKABLE void requestOwnSticker() { ownSticker(); }
  Q_INVOKABLE void requestFlier() { flier(); }
  // Puts `insert` into the text field `field` at its selection; `hasCursor` false (the field was
  // never focused) appends it.
  Q_INVOKABLE void insertInto(QObject *field, const QString &insert, bool hasCursor);

  QCoro::Task<> record();
  QCoro::Task<> stop(bool keep);
  QCoro::Task<> audio();
  QCoro::Task<> loadStickers();
  QCoro::Task<> ownSticker();
  QCoro::Task<> flier();

signals:
  void controllerChanged();
  void changed();
  void stickersChanged();
  // Picked audio files for the page: a list of pickedFile.
  void files(const QVariantList &files);
  // One's own sticker was added: the sticker sheet closes.
  void ownStickerAdded();

private slots:
  // One second of recording.
  void tick();

private:
  QPointer<MediaToolsController> controller_;
  std::unique_ptr<AudioRecorder> recorder_;
  bool starting_ = false;
  QTimer ticker_;
  int seconds_ = 0;
  QString ext_ = QStringLiteral("m4a");
  QList<Sticker> stickers_;
  bool stickersLoading_ = false;
  bool stickersFailed_ = false;
  quint64 stickerRuns_ = 0;
};

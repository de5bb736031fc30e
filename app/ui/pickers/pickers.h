// The one way of choosing local files: the file-open dialog for photos and videos or for
// audio, turning the chosen files into UploadFiles; and PickedThumb, the preview of one.
//
// C++:  const auto files = co_await pickers::pickMedia(this, {.multiple = false, .videos = false});
// QML:  PickedThumb { file: model.file; size: 84; onRemove: state.removeFile(index) }
//       (model.file is a pickedFile: pickers::PickedFile wrapping the UploadFile)
#pragma once

#include "api.h"

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QWindow;

namespace pickers {

const QStringList &pictureExtensions();
const QStringList &videoExtensions();
const QStringList &audioExtensions();

// The name's extension (lower-cased text after the last ".", or the whole name) is a video / audio one.
bool isVideoName(const QString &name);
bool isAudioName(const QString &name);

// The dialog's one filter: label "Files (*.jpg,*.png)" and patterns "*.jpg;*.png".
struct FileFilter {
  QString label;
  QString patterns;
};
FileFilter fileFilter(const QStringList &extensions);

// Runs the file-open dialog: the chosen full paths in order, none when cancelled.
// Throws (any std::exception) when the dialog itself fails.
using FileDialogRunner =
    std::function<QCoro::Task<QStringList>(QWindow *parent, const QString &title, const FileFilter &filter)>;
// The platform dialog (native where there is one, else Qt Quick's inside `parent`), modal to
// `parent`; several existing files may be chosen where the dialog allows it. Awaited, not run in
// a nested event loop: the caller returns to the UI at once. Throws when `parent` has no engine.
QCoro::Task<QStringList> runFileDialog(QWindow *parent, QString title, FileFilter filter);
// Replaces the dialog (tests drive their own); an empty runner restores runFileDialog.
void setFileDialogRunner(FileDialogRunner runner);

// How a pick's failure message reaches the context's screen as a snack bar; the navigation
// helpers plug theirs in. Called only while the context is still shown.
using SnackShower = std::function<void(QObject *context, const QString &text)>;
void setSnackShower(SnackShower shower);

struct MediaOptions {
  bool multiple = true; // false keeps only the first chosen file
  bool videos = true;   // false offers pictures only
};

// Pictures arrive as bytes (read off the UI thread), videos by path. Cancel gives none; a
// failure gives none after "Could not open the file: <error>".
QCoro::Task<std::vector<UploadFile>> pickMedia(QObject *context, MediaOptions options = {});
// Audio files by path; nothing is read.
QCoro::Task<std::vector<UploadFile>> pickAudio(QObject *context);

// A chosen file as QML sees it.
class PickedFile {
  Q_GADGET
  QML_VALUE_TYPE(pickedFile)
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QByteArray bytes READ bytes CONSTANT)
  Q_PROPERTY(bool hasBytes READ hasBytes CONSTANT)
  Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
  Q_PROPERTY(bool isAudio READ isAudio CONSTANT)

public:
  PickedFile() = default;
  explicit PickedFile(UploadFile file) : file(std::move(file)) {}

  QString name() const { return file.name; }
  QByteArray bytes() const { return file.bytes.value_or(QByteArray()); }
  bool hasBytes() const { return file.bytes.has_value(); }
  bool isVideo() const { return isVideoName(file.name); }
  bool isAudio() const { return isAudioName(file.name); }
  bool operator==(const PickedFile &other) const {
    return file.name == other.file.name && file.path == other.file.path && file.bytes == other.file.bytes;
  }

  UploadFile file;
};

// A picture from bytes, decoded off the UI thread at display size and drawn to cover the
// item with rounded corners. `failed` when the bytes are not a picture.
class PickedPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)

public:
  explicit PickedPicture(QQuickItem *parent = nullptr);

  QByteArray bytes() const { return bytes_; }
  void setBytes(const QByteArray &bytes);
  qreal radius() const { return radius_; }
  void setRadius(qreal radius);
  bool ready() const { return !image_.isNull(); }
  bool failed() const { return failed_; }

  void paint(QPainter *painter) override;

signals:
  void bytesChanged();
  void radiusChanged();
  void statusChanged();

protected:
  void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
  QCoro::Task<> decode();

  QByteArray bytes_;
  QImage image_;
  qreal radius_ = 0;
  bool failed_ = false;
  int decodeRun_ = 0;
  int decodedSide_ = 0;
};

} // namespace pickers

/*
 * Lets the user choose media or audio files in a dialog and returns them as upload records, and
 * paints a picked picture from its bytes. A pick turns its extensions into a filter, passes it to
 * the plugged-in runner or to runFileDialog, and makes an UploadFile of each returned path:
 * pictures carry their bytes, videos and audio carry the path. Failures travel up as exceptions to
 * pickMedia or pickAudio, which show the text and return an empty list, the same as a cancelled
 * dialog. Reading and decoding run on the thread pool, while dialogs and painting setup stay with
 * the UI.
 */
#include "pickers.h"

#include "dialog_patterns.h"
#include "i18n.h"
#include "nav.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QUrl>
#include <QThreadPool>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <memory>
#include <new>

namespace pickers {
namespace {

// An empty runner means the QML dialog is used; one that is set replaces it for every pick.
FileDialogRunner &dialogRunner() {
  static FileDialogRunner runner;
  return runner;
}

SnackShower &snackShower() {
  static SnackShower shower;
  return shower;
}

// "IMG_1.JPG" gives "jpg". A name without a dot comes back whole, so a file called just "mp4"
// counts as a video.
QString extensionOf(const QString &name) { return name.section(QLatin1Char('.'), -1).toLower(); }

// Runs `work` on the thread pool; the UI thread awaits the result.
template <typename Work> auto offUiThread(Work work) -> QFuture<decltype(work())> {
  using Result = decltype(work());
  // A QPromise can be moved but not copied; sharing it lets the pool's callable be copied and
  // keeps the promise alive until the work ends.
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    // The work must not throw: nothing here catches it on the pool thread, and the promise would
    // stay without a result. That is why readWhole turns its failures into a value.
    promise->addResult(work());
    promise->finish();
  });
  return future;
}

struct ReadResult {
  QByteArray bytes;
  QString error; // empty when read
};

ReadResult readWhole(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {{}, file.errorString()};
  try {
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so the state is tested afterwards and a partly
    // read file is dropped.
    if (file.error() != QFileDevice::NoError)
      return {{}, file.errorString()};
    return {std::move(bytes), {}};
  } catch (const std::bad_alloc &) {
    return {{}, QStringLiteral("The file is too large to open")};
  }
}

// Its text is shown to the user after "Could not open the file: ".
class PickFailed : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

QWindow *windowOf(QObject *context) {
  // The first item or window going up decides. An item outside any window gives null, which
  // runFileDialog refuses.
  for (QObject *object = context; object; object = object->parent()) {
    if (auto *item = qobject_cast<QQuickItem *>(object))
      return item->window();
    if (auto *window = qobject_cast<QWindow *>(object))
      return window;
  }
  return nullptr;
}

void snack(QObject *context, const QString &text) {
  if (nav::isShown(context) && snackShower())
    snackShower()(context, text);
}

void reportFailure(QObject *context, const QString &error) {
  // Just the first part is translated here; the error text is appended as it came.
  snack(context, i18n::t(QStringLiteral("Could not open the file")) + QStringLiteral(": ") + error);
}

QCoro::Task<QStringList> openDialog(QObject *context, QStringList extensions) {
  const FileFilter filter = fileFilter(extensions);
  const QString title = QStringLiteral("Select File");
  QWindow *parent = windowOf(context);
  const FileDialogRunner runner = dialogRunner(); // a copy: it must outlive the await
  if (!runner)
    co_return co_await runFileDialog(parent, title, filter);
  co_return co_await runner(parent, title, filter);
}

// Hands the end of the QML dialog (whose signals are known by name only) to an awaiting pick.
class DialogEnd : public QObject {
  Q_OBJECT

public:
  // As a child of the dialog it dies with it, and runFileDialog finds it again by its type.
  explicit DialogEnd(QObject *dialog) : QObject(dialog) {
    connect(dialog, SIGNAL(accepted()), this, SLOT(accept()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(reject()));
  }

signals:
  void ended(bool accepted);

private slots:
  void accept() { emit ended(true); }
  void reject() { emit ended(false); }
};

QQmlEngine *engineOf(QWindow *window) {
  // A view created in C++ holds its engine itself, so qmlEngine, which knows objects made by an
  // engine, is left for the other windows.
  if (auto *view = qobject_cast<QQuickView *>(window))
    return view->engine();
  return qmlEngine(window);
}

// One dialog per window, made at its first pick and kept, so the next pick opens in the folder
// the last one ended in.
QObject *dialogOver(QWindow *window) {
  static const QString name = QStringLiteral("fileOpenDialog");
  if (QObject *kept = window->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
    return kept;
  QQmlEngine *engine = engineOf(window);
  if (!engine)
    throw PickFailed("The window has no QML engine for the file dialog");
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Pelora/ui/pickers/FileOpenDialog.qml")));
  QObject *dialog = component.create();
  // A component that did not load creates nothing; its error text becomes the message of the pick.
  if (!dialog)
    throw PickFailed(component.errorString().toStdString());
  dialog->setObjectName(name);
  // The window now owns the dialog, and the name together with this parent is what lets the next
  // pick find it.
  dialog->setParent(window);
  dialog->setProperty("parentWindow", QVariant::fromValue(window));
  // Not stored on purpose of use: the dialog owns it, and each dialog must have exactly one, as
  // runFileDialog waits on the one it finds.
  new DialogEnd(dialog);
  return dialog;
}

// Where there is no native dialog, Qt 6.4 shows its own as a popup in the window (made when first
// opened). It leaves it modeless and shows the filter's patterns beside its label; as under a
// native dialog, the window that asked is blocked and the label shows alone.
void fitOwnDialog(QWindow *window, const QString &label) {
  // The class is matched by name; under a native dialog no child matches and nothing changes.
  for (QObject *child : window->findChildren<QObject *>(Qt::FindDirectChildrenOnly)) {
    if (!child->inherits("QQuickFileDialogImpl"))
      continue;
    child->setProperty("modal", true);
    if (auto *footer = child->property("footer").value<QQuickItem *>())
      for (QQuickItem *combo : footer->findChildren<QQuickItem *>())
        if (combo->inherits("QQuickComboBox"))
          combo->setProperty("displayText", label);
  }
}

// The path is a reference, so the caller's string must live until the task ends; the list in
// pickMedia does. A video keeps its path and is not read into memory.
QCoro::Task<UploadFile> mediaFile(const QString &path) {
  const QString name = QFileInfo(path).fileName();
  if (isVideoName(name))
    co_return UploadFile{name, path, std::nullopt};
  // Kept apart from the co_await: g++ 12 mishandles temporaries inside one.
  const QFuture<ReadResult> reading = offUiThread([path] { return readWhole(path); });
  const ReadResult read = co_await reading;
  // Back on the awaiting side the error can be thrown, so it reaches the handler in pickMedia.
  if (!read.error.isEmpty())
    throw PickFailed(read.error.toStdString());
  co_return UploadFile{name, std::nullopt, read.bytes};
}

} // namespace

const QStringList &pictureExtensions() {
  // Entries must be lower case, because extensionOf lowers a name's ending before it is looked up.
  static const QStringList list{"jpg", "jpeg", "png", "webp", "gif"};
  return list;
}

const QStringList &videoExtensions() {
  static const QStringList list{"mp4", "webm", "mov", "m4v"};
  return list;
}

const QStringList &audioExtensions() {
  static const QStringList list{"mp3", "m4a", "aac", "ogg", "oga", "opus", "wav"};
  return list;
}

bool isVideoName(const QString &name) { return videoExtensions().contains(extensionOf(name)); }
bool isAudioName(const QString &name) { return audioExtensions().contains(extensionOf(name)); }

FileFilter fileFilter(const QStringList &extensions) {
  QStringList patterns;
  for (const QString &extension : extensions)
    patterns << QStringLiteral("*.") + extension;
  // For jpg and png the label is "Files (*.jpg,*.png)" and the patterns are "*.jpg;*.png";
  // dialogPatterns later turns the semicolons into blanks.
  return {QStringLiteral("Files (") + patterns.join(QLatin1Char(',')) + QLatin1Char(')'),
          patterns.join(QLatin1Char(';'))};
}

QCoro::Task<QStringList> runFileDialog(QWindow *parent, QString title, FileFilter filter) {
  if (!parent)
    throw PickFailed("There is no window to open the file dialog over");
  QObject *dialog = dialogOver(parent);
  // A window has one dialog with one end signal, so a second pick would be resumed by the first
  // one's answer.
  if (dialog->property("visible").toBool())
    throw PickFailed("The file dialog is already open");
  dialog->setProperty("title", title);
  // Native dialogs read a filter's patterns from its last parentheses, blank-separated; Qt's own
  // takes all after the first "(" (inside the label): the blank after "(" keeps the first pattern whole.
  dialog->setProperty("nameFilters",
                      QStringList{filter.label + QStringLiteral(" ( ") + dialogPatterns(filter.patterns) + QLatin1Char(')')});
  // The window can be closed during the await and take the dialog with it; the result is then read
  // as a cancelled pick.
  QPointer<QObject> alive(dialog);
  QMetaObject::invokeMethod(dialog, "open");
  // Has to follow the open call, because Qt's own popup does not exist before the first opening.
  fitOwnDialog(parent, filter.label);
  const bool accepted = co_await qCoro(dialog->findChild<DialogEnd *>(), &DialogEnd::ended);
  if (!accepted || !alive)
    co_return QStringList();
  QStringList paths;
  // Addresses that are not local files are left out, since the uploads need a path on disk.
  for (const QUrl &url : dialog->property("selectedFiles").value<QList<QUrl>>())
    if (url.isLocalFile())
      paths << url.toLocalFile();
  co_return paths;
}

void setFileDialogRunner(FileDialogRunner runner) { dialogRunner() = std::move(runner); }
void setSnackShower(SnackShower shower) { snackShower() = std::move(shower); }

QCoro::Task<std::vector<UploadFile>> pickMedia(QObject *context, MediaOptions options) {
  QPointer<QObject> screen(context);
  // A copy, so adding the video endings leaves the shared list unchanged.
  QStringList extensions = pictureExtensions();
  if (options.videos)
    extensions += videoExtensions();
  std::vector<UploadFile> files;
  std::optional<QString> failure;
  try {
    QStringList paths = co_await openDialog(context, extensions);
    // A single pick keeps the first path when the dialog returns several.
    if (!options.multiple && paths.size() > 1)
      paths = paths.mid(0, 1);
    // Files are read one after another, so the result keeps the order of the dialog and one
    // picture is loaded at a time.
    for (const QString &path : paths) {
      UploadFile picked = co_await mediaFile(path);
      files.push_back(std::move(picked));
    }
  } catch (const std::exception &error) {
    failure = QString::fromStdString(error.what());
  }
  if (!failure)
    co_return files;
  reportFailure(screen, *failure); // the whole pick fails: files read so far are dropped too
  co_return std::vector<UploadFile>{};
}

QCoro::Task<std::vector<UploadFile>> pickAudio(QObject *context) {
  QPointer<QObject> screen(context);
  std::vector<UploadFile> files;
  try {
    const QStringList paths = co_await openDialog(context, audioExtensions());
    // Audio goes by path whatever its size, so nothing is read here.
    for (const QString &path : paths)
      files.push_back({QFileInfo(path).fileName(), path, std::nullopt});
  } catch (const std::exception &error) {
    reportFailure(screen, QString::fromStdString(error.what()));
    files.clear();
  }
  co_return files;
}

PickedPicture::PickedPicture(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PickedPicture::setBytes(const QByteArray &bytes) {
  if (bytes == bytes_)
    return;
  // The old picture and its state are cleared first, so it is not painted for the new bytes.
  // Setting decodedSide_ to 0 makes decode run again even at an unchanged size.
  bytes_ = bytes;
  image_ = QImage();
  failed_ = false;
  decodedSide_ = 0;
  emit bytesChanged();
  emit statusChanged();
  decode();
  update();
}

void PickedPicture::setRadius(qreal radius) {
  if (qFuzzyCompare(radius, radius_))
    return;
  radius_ = radius;
  emit radiusChanged();
  update();
}

void PickedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // A move alone needs no new decoding; a new size may need a sharper picture.
  if (newGeometry.size() != oldGeometry.size())
    decode();
}

QCoro::Task<> PickedPicture::decode() {
  const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  // The longer side in device pixels: a 100 by 60 item at a ratio of 2 gives 200.
  const int side = qCeil(qMax(width(), height()) * scale);
  // Decodes again just when the item needs more pixels than before. An item not laid out yet has
  // side 0 and waits for geometryChange.
  if (bytes_.isEmpty() || side <= 0 || side <= decodedSide_)
    co_return;
  // Stored before the await, so another call of the same size does not start a second decoding
  // meanwhile.
  decodedSide_ = side;
  // Numbers each decoding; if the item grows or gets new bytes meanwhile, the older result is
  // recognised below and dropped.
  const int run = ++decodeRun_;
  QPointer<PickedPicture> self(this);
  // The pool works on its own copy of the bytes and never touches the item, which may be destroyed
  // meanwhile.
  const QFuture<QImage> decoding = offUiThread([bytes = bytes_, side] {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A 4000 by 3000 picture with side 200 is read at 266 by 200: the shorter side still fills the
    // item after cropping. Smaller pictures are not enlarged, and an unknown size is read in full.
    // The square target fits even when the orientation turns the picture.
    const QSize full = reader.size();
    if (full.isValid() && qMin(full.width(), full.height()) > side)
      reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    return reader.read();
  });
  const QImage image = co_await decoding;
  // The pointer is tested first, because decodeRun_ belongs to the item and must not be read once
  // it is gone.
  if (!self || run != decodeRun_)
    co_return;
  image_ = image;
  failed_ = image.isNull();
  emit statusChanged();
  update();
}

void PickedPicture::paint(QPainter *painter) {
  const QRectF target = boundingRect();
  // Leaving on an empty rectangle also keeps the division by its height below from seeing zero.
  if (image_.isNull() || target.isEmpty())
    return;
  // The centred part of the picture with the item's shape, so the picture covers the item.
  const qreal aspect = target.width() / target.height();
  qreal w = image_.width(), h = image_.height();
  // A 400 by 200 picture in a square item has ratio 2 against 1, so w becomes 200 and the part
  // starts at x = 100. A 200 by 400 one keeps its width and starts at y = 100.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  const QRectF from((image_.width() - w) / 2, (image_.height() - h) / 2, w, h);
  QPainterPath clip;
  clip.addRoundedRect(target, radius_, radius_);
  painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
  // The clip must be set before drawing, as it rounds the corners of what is painted after it.
  painter->setClipPath(clip);
  painter->drawImage(target, image_, from);
}

} // namespace pickers

#include "pickers.moc"

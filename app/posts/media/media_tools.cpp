/*
 * Keeps what a post gains besides its picked files in four lists, and runs the steps that fill
 * them. MediaToolsState does the waiting work and hands results to the controller, except picked
 * audio, which it emits for the page. Voice notes are temporary files the controller deletes when
 * a note is removed or the controller dies, so whatever reads them by path has to finish first. A
 * recorder reaches recorder_ only once it runs, and stop() takes it out again.
 */
#include "media_tools.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "pickers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace media_tools {

// Reversed and overlong selections are accepted. For "hello" with start 3, end 1 and insert "X",
// the ends swap to 1 and 3, the text becomes "hXlo" and the cursor is 2.
Inserted insertAtCursor(const QString &text, int start, int end, const QString &insert) {
  const int length = int(text.size());
  if (start < 0 || end < 0)
    start = end = length;
  start = std::min(start, length);
  end = std::min(end, length);
  if (start > end)
    std::swap(start, end);
  QString result = text;
  result.replace(start, end - start, insert);
  return {result, start + int(insert.size())};
}

const QStringList &emoji() {
  static const QStringList list = QStringLiteral(
      "😊 😂 🤣 😍 🥰 😘 😎 🤗 🙂 😉 😇 🤩 🥳 😋 🤔 😴 😢 😭 😡 😮 😅 🙏 👍 👎 👏 🙌 💪 🤝 👋 ✌️ 👌 🫡 "
      "❤️ 🧡 💛 💚 💙 💜 💯 🔥 ✨ 🎉 🎂 🎁 🪔 🌸 🌹 🌺 🌞 🌙 ⭐ 🌈 ☕ 🍬 🍛 🍎 🏏 🎶 📷 🏠 🚗 ✈️ 🙏🏻 🕉️ 🚩 🇮🇳")
                                      .split(QLatin1Char(' '));
  return list;
}

QString voicePath(const QString &folder, qint64 msSinceEpoch, const QString &ext) {
  return folder + QStringLiteral("/voice_") + QString::number(msSinceEpoch) + QLatin1Char('.') + ext;
}

// Both the name prefix and the folder must match before anything is deleted. Canonical paths are
// compared so that a temporary folder reached through a symbolic link still counts as the same
// one.
void removeVoiceFile(const QString &path) {
  const QFileInfo file(path);
  if (file.fileName().startsWith(QStringLiteral("voice_")) &&
      QDir(file.absolutePath()).canonicalPath() == QDir(QDir::tempPath()).canonicalPath())
    QFile::remove(file.absoluteFilePath());
}

std::vector<UploadFile> uploadFiles(const QVariantList &files) {
  std::vector<UploadFile> result;
  // Values of another type are skipped silently, so the result can be shorter than the input.
  for (const QVariant &value : files)
    if (value.canConvert<pickers::PickedFile>())
      result.push_back(value.value<pickers::PickedFile>().file);
  return result;
}

} // namespace media_tools

namespace {

bool sameFile(const UploadFile &a, const UploadFile &b) {
  return a.name == b.name && a.path == b.path && a.bytes == b.bytes;
}

// Erases one match at most: of two equal entries the later stays. The result tells callers whether
// there is a change to announce.
template <class List, class Item> bool removeFirst(List &list, const Item &item, auto equal) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto &each) { return equal(each, item); });
  if (found == list.end())
    return false;
  list.erase(found);
  return true;
}

QVariantMap chip(const QString &kind, int index, const QVariant &file, const QString &url) {
  return {{QStringLiteral("kind"), kind}, {QStringLiteral("index"), index}, {QStringLiteral("file"), file},
          {QStringLiteral("url"), url}};
}

constexpr int tickMs = 1000;

} // namespace

MediaToolsController::~MediaToolsController() {
  for (const UploadFile &note : voice_)
    if (note.path)
      media_tools::removeVoiceFile(*note.path);
}

int MediaToolsController::count() const {
  return int(voice_.size() + stickerFiles_.size()) + int(stickers_.size() + made_.size());
}

// Each index counts within its own kind, as removeItem() expects: after two voice notes, the first
// sticker still has index 0. Indexes shift when an earlier item goes, so chips must be rebuilt on
// changed().
QVariantList MediaToolsController::items() const {
  QVariantList list;
  for (int i = 0; i < int(voice_.size()); ++i)
    list << chip(QStringLiteral("voice"), i, QVariant::fromValue(pickers::PickedFile(voice_[i])), {});
  for (int i = 0; i < int(stickerFiles_.size()); ++i)
    list << chip(QStringLiteral("stickerFile"), i, QVariant::fromValue(pickers::PickedFile(stickerFiles_[i])), {});
  for (int i = 0; i < stickers_.size(); ++i)
    list << chip(QStringLiteral("sticker"), i, {}, stickers_[i]);
  for (int i = 0; i < made_.size(); ++i)
    list << chip(QStringLiteral("made"), i, {}, made_[i]);
  return list;
}

void MediaToolsController::addVoice(UploadFile file) {
  voice_.push_back(std::move(file));
  emit changed();
}

void MediaToolsController::removeVoice(const UploadFile &file) {
  const UploadFile note = file; // `file` may be the very item that goes
  if (!removeFirst(voice_, note, sameFile))
    return;
  if (note.path)
    media_tools::removeVoiceFile(*note.path);
  emit changed();
}

void MediaToolsController::addStickerFile(UploadFile file) {
  stickerFiles_.push_back(std::move(file));
  emit changed();
}

void MediaToolsController::removeStickerFile(const UploadFile &file) {
  // Copied for the same reason as in removeVoice(): removeItem() passes a reference into the list
  // being erased from.
  const UploadFile sticker = file;
  if (removeFirst(stickerFiles_, sticker, sameFile))
    emit changed();
}

void MediaToolsController::toggleSticker(const QString &url) {
  // removeOne() is true when the sticker was chosen, which turns it off; otherwise it is appended.
  // This keeps a URL in the list once at most, while addMade() accepts repeats.
  if (!stickers_.removeOne(url))
    stickers_.append(url);
  emit changed();
}

void MediaToolsController::addMade(const QString &url) {
  made_.append(url);
  emit changed();
}

void MediaToolsController::removeMade(const QString &url) {
  if (made_.removeOne(url))
    emit changed();
}

void MediaToolsController::removeItem(const QString &kind, int index) {
  // An unknown kind or an index outside its list falls through all branches and changes nothing.
  const auto inRange = [index](const auto &list) { return index >= 0 && index < int(list.size()); };
  if (kind == QStringLiteral("voice") && inRange(voice_))
    removeVoice(voice_[index]);
  else if (kind == QStringLiteral("stickerFile") && inRange(stickerFiles_))
    removeStickerFile(stickerFiles_[index]);
  else if (kind == QStringLiteral("sticker") && inRange(stickers_))
    toggleSticker(stickers_[index]);
  else if (kind == QStringLiteral("made") && inRange(made_))
    removeMade(made_[index]);
}

PostExtras MediaToolsController::extras() const { return {voice_, stickerFiles_, stickers_, made_}; }

MediaToolsState::MediaToolsState(QObject *parent) : ScreenState(parent) {
  ticker_.setInterval(tickMs);
  connect(&ticker_, &QTimer::timeout, this, &MediaToolsState::tick);
}

void MediaToolsState::tick() {
  // The count moves only while a recorder is held, so a tick without one leaves seconds_ alone.
  if (!recorder_)
    return;
  ++seconds_;
  emit changed();
}

MediaToolsState::~MediaToolsState() {
  ticker_.stop();
  if (recorder_)
    recorder_->release();
}

void MediaToolsState::setController(MediaToolsController *controller) {
  if (controller == controller_)
    return;
  controller_ = controller;
  emit controllerChanged();
}

QString MediaToolsState::recordLabel() const {
  // Seconds are padded to two digits and minutes are not: 5 gives 0:05 and 600 gives 10:00.
  return i18n::t(QStringLiteral("Voice note")) + QLatin1Char(' ') + QString::number(seconds_ / 60) +
         QLatin1Char(':') + QStringLiteral("%1").arg(seconds_ % 60, 2, 10, QLatin1Char('0'));
}

QVariantList MediaToolsState::stickerList() const {
  QVariantList list;
  for (const Sticker &sticker : stickers_)
    list << QVariantMap{{QStringLiteral("url"), sticker.url}, {QStringLiteral("title"), sticker.title}};
  return list;
}

void MediaToolsState::insertInto(QObject *field, const QString &insert, bool hasCursor) {
  if (!field)
    return;
  // The field is reached by property names, so TextArea and TextField both work without a common
  // C++ type.
  const QString text = field->property("text").toString();
  const int start = hasCursor ? field->property("selectionStart").toInt() : -1;
  const int end = hasCursor ? field->property("selectionEnd").toInt() : -1;
  const auto inserted = media_tools::insertAtCursor(text, start, end, insert);
  field->setProperty("text", inserted.text);
  // Set after the text, because the new position may lie beyond the end of the old one.
  field->setProperty("cursorPosition", inserted.cursor);
}

QCoro::Task<> MediaToolsState::record() {
  if (recorder_ || starting_)
    co_return; // one recorder and one ticker at a time
  // recorder_ stays null through both waits below, so this flag is what stops a second tap from
  // making another recorder. Each path on which the object survives must clear it.
  starting_ = true;
  QPointer<MediaToolsState> self(this);
  // Held by the coroutine until recording runs, so it can still be released if this object is
  // destroyed during a wait.
  std::unique_ptr<AudioRecorder> recorder = makeRecorder();
  try {
    const bool granted = co_await recorder->hasPermission();
    if (!granted || !self) {
      recorder->release();
      if (self) {
        starting_ = false;
        nav::toast(this, QStringLiteral("Allow microphone access to record voice notes."));
      }
      co_return;
    }
    ext_ = QStringLiteral("m4a");
    const QString path = media_tools::voicePath(QDir::tempPath(), QDateTime::currentMSecsSinceEpoch(), ext_);
    co_await recorder->start(RecordSettings{}, path);
    if (!self) {
      recorder->release();
      co_return;
    }
    // From here recording() is true and stop() has something to take.
    recorder_ = std::move(recorder);
    starting_ = false;
    seconds_ = 0;
    ticker_.start();
    emit changed();
  } catch (...) {
    recorder->release();
    if (self) {
      starting_ = false;
      nav::toast(this, QStringLiteral("Could not start recording"));
    }
  }
}

QCoro::Task<> MediaToolsState::stop(bool keep) {
  ticker_.stop();
  // Taking the recorder out before the wait makes recording() false at once, and a second stop()
  // finds nothing to do. The seconds and extension are copied as well, since a new record() may
  // reset them meanwhile.
  std::unique_ptr<AudioRecorder> recorder = std::move(recorder_);
  const int seconds = seconds_;
  emit changed();
  if (!recorder)
    co_return;
  QPointer<MediaToolsState> self(this);
  const QString ext = ext_;
  try {
    const std::optional<QString> path = co_await recorder->stop();
    recorder->release();
    // At least one tick of the ticker, or nothing is kept.
    if (keep && path && seconds >= 1 && self && self->controller_)
      self->controller_->addVoice({QStringLiteral("voice-note.") + ext, *path, std::nullopt});
    else if (path)
      media_tools::removeVoiceFile(*path);
  } catch (...) {
    recorder->release();
    if (self)
      nav::toast(this, QStringLiteral("Could not start recording"));
  }
}

QCoro::Task<> MediaToolsState::audio() {
  QPointer<MediaToolsState> self(this);
  const std::vector<UploadFile> picked = co_await pickers::pickAudio(this);
  if (!self || picked.empty())
    co_return;
  QVariantList list;
  for (const UploadFile &file : picked)
    list << QVariant::fromValue(pickers::PickedFile(file));
  emit files(list);
}

QCoro::Task<> MediaToolsState::loadStickers() {
  QPointer<MediaToolsState> self(this);
  // Numbers this load so that only the newest may write its result. If run 1 answers after run 2
  // began, its list is dropped and the loading flag stays set until run 2 finishes.
  const quint64 run = ++stickerRuns_;
  stickersLoading_ = true;
  stickersFailed_ = false;
  emit stickersChanged();
  QList<Sticker> list;
  bool failed = false;
  try {
    list = co_await service()->stickers();
  } catch (...) {
    failed = true;
  }
  if (!self || run != stickerRuns_)
    co_return;
  // A failed load also clears the stickers of an earlier successful one.
  stickers_ = failed ? QList<Sticker>{} : list;
  stickersFailed_ = failed;
  stickersLoading_ = false;
  emit stickersChanged();
}

QCoro::Task<> MediaToolsState::ownSticker() {
  QPointer<MediaToolsState> self(this);
  const std::vector<UploadFile> picked = co_await pickers::pickMedia(this, {.multiple = false, .videos = false});
  // The controller belongs to the page and may vanish during the wait, separately from this
  // object.
  if (!self || picked.empty() || !controller_)
    co_return;
  controller_->addStickerFile(picked.front());
  emit ownStickerAdded();
}

QCoro::Task<> MediaToolsState::flier() {
  QPointer<MediaToolsState> self(this);
  const QVariant made = co_await nav::push(this, nav::screenUrl(QStringLiteral("FlierScreen")));
  if (!self || !controller_)
    co_return;
  // A page closed without a flier's address yields an empty string here, and nothing is added.
  const QString url = made.toString();
  if (!url.isEmpty())
    controller_->addMade(url);
}

/*
 * Runs the strip of story rings and the viewer behind it. The viewer's load fetches one owner's
 * items, picks the starting index and calls show, which reports the item seen and starts the clock
 * for a picture. The clock or a tap calls next, which shows the following item or closes the
 * screen after the last. The coroutines of both states test a QPointer after waiting, because the
 * object may be gone by then.
 */
#include "stories.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "pickers.h"

#include <QPointer>

namespace {

class TimerClock : public StoryClock {
public:
  TimerClock() { timer_.setSingleShot(true); }
  void start(int ms, std::function<void()> fire) override {
    // Removes the earlier connection first; otherwise one timeout would run the old callback as
    // well as the new one.
    stop();
    link_ = QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    timer_.start(ms);
  }
  void stop() override {
    timer_.stop();
    QObject::disconnect(link_);
  }

private:
  QTimer timer_;
  QMetaObject::Connection link_;
};

} // namespace

namespace stories {

int firstUnseen(const QList<StoryItem> &items) {
  for (int i = 0; i < items.size(); ++i)
    if (!items.at(i).seen)
      return i;
  // Seen flags true, true, false give 2; when all are seen, or the list is empty, the result is 0.
  return 0;
}

// show() starts this without waiting for it, so src is taken by value and stays alive in the
// coroutine.
QCoro::Task<> reportSeen(PeloraService *service, qint64 storyId, QString src) {
  QPointer<PeloraService> guard(service);
  try {
    if (guard)
      co_await guard->storySeen(storyId, src);
  } catch (...) {
    // The story counts as seen only when the server recorded it.
  }
}

} // namespace stories

StoriesStripState::StoriesStripState(QObject *parent) : ScreenState(parent) {
  connect(this, &ScreenState::peloraChanged, this, [this] {
    // The unique connection keeps a repeated peloraChanged for the same object from doubling
    // ringsChanged.
    if (pelora())
      connect(pelora(), &PeloraState::changed, this, &StoriesStripState::ringsChanged, Qt::UniqueConnection);
    emit ringsChanged();
  });
}

QVariantList StoriesStripState::ringList() const {
  QVariantList list;
  for (const StoryRing &ring : rings_)
    list << QVariant::fromValue(ring);
  return list;
}

void StoriesStripState::setRings(const QVariantList &rings) {
  rings_.clear();
  // Entries that are not a StoryRing are skipped, so the index given to openRing counts the kept
  // rings.
  for (const QVariant &ring : rings)
    if (ring.canConvert<StoryRing>())
      rings_ << ring.value<StoryRing>();
  emit ringsChanged();
}

QString StoriesStripState::meAvatar() const {
  return pelora() && pelora()->meta() ? pelora()->meta()->me.avatar : QString();
}

QVariantList StoriesStripState::rows() const {
  // Until the option record is there, no ring counts as the viewer's own and each shows its
  // owner's name.
  const std::optional<Meta> meta = pelora() ? pelora()->meta() : std::nullopt;
  QVariantList rows;
  for (const StoryRing &ring : rings_) {
    const bool mine = meta && ring.owner == meta->me.username;
    rows << QVariantMap{{"key", QStringLiteral("story-") + ring.owner},
                        {"owner", ring.owner},
                        {"label", mine ? i18n::t(QStringLiteral("Your story")) : ring.name},
                        {"avatar", ring.avatar},
                        {"unseen", ring.unseen}};
  }
  return rows;
}

QCoro::Task<> StoriesStripState::addStory() {
  QPointer<StoriesStripState> self(this);
  const std::vector<UploadFile> picked = co_await pickers::pickMedia(this, {.multiple = false, .videos = true});
  if (picked.empty() || !self || !nav::isShown(self))
    co_return;
  try {
    co_await self->service()->addStory(picked.front());
    if (!self || !nav::isShown(self))
      co_return;
    nav::toast(self, QStringLiteral("Your story is up for 24 hours."));
    emit self->changed();
  } catch (...) {
    if (self)
      nav::showApiError(self, std::current_exception());
  }
}

QCoro::Task<> StoriesStripState::openRing(int index) {
  if (index < 0 || index >= rings_.size())
    co_return;
  QPointer<StoriesStripState> self(this);
  // The viewer gets its own copy of the ring, so setRings may replace the list while it is open.
  const QVariantMap properties{{"ring", QVariant::fromValue(rings_.at(index))}};
  co_await nav::openScreen(this, QStringLiteral("StoryViewerScreen"), rings_.at(index).name, properties);
  if (self)
    emit self->changed();
}

StoryViewerScreenState::StoryViewerScreenState(QObject *parent)
    : ScreenState(parent), clock_(std::make_unique<TimerClock>()) {}

StoryViewerScreenState::~StoryViewerScreenState() {
  if (clock_)
    clock_->stop();
}

void StoryViewerScreenState::setRing(const QVariant &ring) {
  // Only stores the ring; load() reads its owner, so the ring must be set first.
  ring_ = ring.value<StoryRing>();
  emit changed();
}

void StoryViewerScreenState::setClock(std::unique_ptr<StoryClock> clock) {
  // A picture's running time is not carried over to the new clock.
  if (clock_)
    clock_->stop();
  clock_ = std::move(clock);
}

QVariant StoryViewerScreenState::story() const {
  return items_ && index_ < items_->size() ? QVariant::fromValue(items_->at(index_)) : QVariant();
}

QString StoryViewerScreenState::address() const {
  Api *api = Nav::instance()->api();
  if (!items_ || index_ >= items_->size())
    return {};
  const QString media = items_->at(index_).media;
  return api ? api->abs(media) : media;
}

QCoro::Task<> StoryViewerScreenState::load() {
  QPointer<StoryViewerScreenState> self(this);
  // The error is carried out of the handler because co_await is not allowed inside a catch block.
  std::exception_ptr failure;
  try {
    const Stories reply = co_await service()->stories(ring_.owner);
    if (!self || !nav::isShown(self))
      co_return; // a viewer closed while loading shows nothing and reports nothing
    if (reply.items.isEmpty()) {
      nav::close(self);
      co_return;
    }
    self->src_ = reply.src;
    self->items_ = reply.items;
    self->index_ = stories::firstUnseen(reply.items);
    emit self->changed();
    self->show();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || !self || !nav::isShown(self))
    co_return;
  co_await nav::showApiError(self, failure);
  if (self && nav::isShown(self))
    nav::close(self);
}

void StoryViewerScreenState::show() {
  if (!items_ || index_ >= items_->size())
    return;
  const StoryItem &item = items_->at(index_);
  if (pelora())
    stories::reportSeen(pelora()->service(), item.id, src_);
  // Stops the clock for videos too; otherwise the timer of a picture left by a tap would cut the
  // video short.
  clock_->stop();
  if (!item.video()) {
    // The clock may come from outside through setClock, so its callback does not rely on the
    // viewer still existing.
    QPointer<StoryViewerScreenState> self(this);
    clock_->start(stories::pictureMs, [self] {
      if (self)
        self->next();
    });
  }
}

void StoryViewerScreenState::next() {
  if (!items_ || !nav::isShown(this))
    return;
  // With three items, indexes 0 and 1 move on and index 2 closes the viewer.
  if (index_ < items_->size() - 1) {
    ++index_;
    emit changed();
    show();
  } else {
    clock_->stop();
    nav::close(this);
  }
}

void StoryViewerScreenState::prev() {
  // On the first story nothing happens, and a picture's clock keeps running.
  if (!items_ || index_ <= 0)
    return;
  --index_;
  emit changed();
  show();
}

void StoryViewerScreenState::tap(qreal x, qreal width) {
  // With a width of 300, x 99 goes back and x 100 goes on.
  if (x < width / 3)
    prev();
  else
    next();
}

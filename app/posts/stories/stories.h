// Stories: the feed's strip of story rings, and the viewer that shows one person's stories
// one after another (pictures for 5 seconds, videos to their end, or by taps) and reports
// each one seen.
//
// QML:  StoriesStripState { id: strip; pelora: peloraState; rings: feed.stories; onChanged: feed.requestReload() }
//       strip.add(); strip.open(index)
//       StoryViewerScreenState { id: viewer; pelora: peloraState; ring: page.ring; Component.onCompleted: requestLoad() }
//       viewer.tap(x, width); viewer.next()
#pragma once

#include "page_records.h"
#include "screen_state.h"

#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The one-shot timer of a picture story; tests give the viewer one they run by hand.
class StoryClock {
public:
  virtual ~StoryClock() = default;
  virtual void start(int ms, std::function<void()> fire) = 0;
  virtual void stop() = 0;
};

namespace stories {
// How long a picture story stays.
constexpr int pictureMs = 5000;
// Where a viewer starts: the first story not seen, or the first.
int firstUnseen(const QList<StoryItem> &items);
// Reports a story seen; the answer and any failure are dropped.
QCoro::Task<> reportSeen(PeloraService *service, qint64 storyId, QString src);
} // namespace stories

class StoriesStripState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList rings READ ringList WRITE setRings NOTIFY ringsChanged) // StoryRing
  Q_PROPERTY(QVariantList rows READ rows NOTIFY ringsChanged) // {key, owner, label, avatar, unseen}
  Q_PROPERTY(QString meAvatar READ meAvatar NOTIFY ringsChanged)

public:
  explicit StoriesStripState(QObject *parent = nullptr);

  QVariantList ringList() const;
  void setRings(const QVariantList &rings);
  QVariantList rows() const;
  QString meAvatar() const;

  // "Add story": one picture or video, sent; then the toast and changed().
  QCoro::Task<> addStory();
  Q_INVOKABLE void add() { addStory(); }
  // The viewer for the ring at `index`; changed() once it closed.
  QCoro::Task<> openRing(int index);
  Q_INVOKABLE void open(int index) { openRing(index); }

signals:
  void ringsChanged();
  // The user added or watched stories.
  void changed();

private:
  QList<StoryRing> rings_;
};

class StoryViewerScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant ring READ ring WRITE setRing NOTIFY changed) // StoryRing
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(int index READ index NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(QVariant story READ story NOTIFY changed) // StoryItem
  Q_PROPERTY(QString address READ address NOTIFY changed) // of the story shown

public:
  explicit StoryViewerScreenState(QObject *parent = nullptr);
  ~StoryViewerScreenState() override;

  QVariant ring() const { return QVariant::fromValue(ring_); }
  void setRing(const QVariant &ring);
  QString name() const { return ring_.name; }
  QString avatar() const { return ring_.avatar; }
  bool loaded() const { return items_.has_value(); }
  int index() const { return index_; }
  int count() const { return items_ ? int(items_->size()) : 0; }
  QVariant story() const;
  QString address() const;
  QString src() const { return src_; }
  void setClock(std::unique_ptr<StoryClock> clock);

  QCoro::Task<> load();
  Q_INVOKABLE void requestLoad() { load(); }
  Q_INVOKABLE void next();
  Q_INVOKABLE void prev();
  // A tap in the left third goes back, anywhere else on.
  Q_INVOKABLE void tap(qreal x, qreal width);

signals:
  void changed();

private:
  void show();

  StoryRing ring_;
  std::optional<QList<StoryItem>> items_;
  QString src_ = QStringLiteral("root");
  int index_ = 0;
  std::unique_ptr<StoryClock> clock_;
};

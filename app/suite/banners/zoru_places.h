// Server banners and pop-ups ("places"): the items cached per language and fetched once per
// run, the items closed today (India time), and what the host shows at each edge.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

class QJSEngine;
class QQmlEngine;

class ZoruPlaces : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
  Q_PROPERTY(QStringList closed READ closed NOTIFY closedChanged)
  // The shown items of each edge, in order (closed ones left out); the first pop-up shows.
  Q_PROPERTY(QVariantList top READ top NOTIFY shownChanged)
  Q_PROPERTY(QVariantList bottom READ bottom NOTIFY shownChanged)
  Q_PROPERTY(QVariantList popups READ popups NOTIFY shownChanged)

public:
  static ZoruPlaces *instance();
  static ZoruPlaces *create(QQmlEngine *, QJSEngine *);

  QVariantList items() const { return items_; }
  QStringList closed() const { return closed_; }
  QVariantList top() const { return shownAt(QStringLiteral("top")); }
  QVariantList bottom() const { return shownAt(QStringLiteral("bottom")); }
  QVariantList popups() const { return shownAt(QStringLiteral("popup")); }

  // At most once per process: the cached items of the saved language, the items closed today,
  // then the fetch in the background.
  // With the window the host lies in, the server is asked only once the window has shown its
  // first frame (or half a second later at most), so the request and its TLS set-up do not
  // delay the first picture; the cached items show at once either way.
  Q_INVOKABLE void start(QQuickWindow *window = nullptr);
  QCoro::Task<void> refresh(QString lang);
  // Hides the item at once and remembers it for the day.
  Q_INVOKABLE void close(const QString &id);
  // Opens an https, http, tel or mailto address outside the application; anything else is ignored.
  Q_INVOKABLE void open(const QString &address);

  // An item as its views read it: every value trimmed text, colours checked, lists prepared.
  Q_INVOKABLE QVariantMap view(const QVariantMap &item) const;
  // The countdown to `until` (India time when it has no zone), or `after` once it has passed.
  Q_INVOKABLE QString countdown(const QString &until, const QString &after) const;

  // The current date in India time, "2026-01-31".
  static QString today();
  static QString indiaDate(const QDateTime &moment);
  static QString countdownAt(const QString &until, const QString &after, const QDateTime &now);
  // "#" and six hex digits; an invalid colour otherwise.
  static QColor hexColour(const QString &text);

  // The clock every date and countdown reads (tests set their own); and a fresh start.
  static void setClock(std::function<QDateTime()> clock);
  void resetForTests();

signals:
  void itemsChanged();
  void closedChanged();
  void shownChanged();

private:
  using QObject::QObject;
  QVariantList shownAt(const QString &pos) const;
  void setItems(QVariantList items);

  QVariantList items_;
  QStringList closed_;
  bool started_ = false;
};

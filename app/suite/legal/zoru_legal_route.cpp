#include "zoru_legal_route.h"

#include "zoru_link_text.h"

#include "nav.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoro/QCoroSignal>

#include <memory>

namespace {

// Collects a view's result and tells once that the view is closed or gone.
class ViewWaiter : public QObject {
  Q_OBJECT
public:
  QVariant result;
  bool done = false;

public slots:
  void take(const QVariant &value) { result = value; }
  void finish() {
    if (done)
      return;
    done = true;
    emit ended();
  }

signals:
  void ended();
};

// Views open in the window's popup overlay, which the zoom moves over the page area: opened from
// the window's own content they would be placed as if the overlay still covered the window.
QQuickItem *popupParent(QQuickWindow *window) {
  // The toolkit makes the overlay as a child of the window's content; the zoom only moves it.
  for (auto *item : window->contentItem()->findChildren<QQuickItem *>(Qt::FindDirectChildrenOnly))
    if (item->inherits("QQuickOverlay"))
      return item;
  return window->contentItem();
}

QObject *createView(QQuickItem *host, const QString &file, QVariantMap properties) {
  QQmlEngine *engine = qmlEngine(host);
  if (!engine)
    return nullptr;
  QQmlComponent component(engine, nav::screenUrl(QString(file).chopped(4))); // "X.qml" -> type X
  QQuickItem *window = host->window()->contentItem();
  properties.insert(QStringLiteral("parent"), QVariant::fromValue(popupParent(host->window())));
  QObject *view = component.createWithInitialProperties(properties);
  if (!view) {
    qWarning().noquote() << component.errorString();
    return nullptr;
  }
  QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
  view->setParent(window); // goes away with the window
  return view;
}

} // namespace

QQuickItem *legalHostItem(QObject *context) {
  // An item made by C++ (a page's content item) has no engine to make the view with.
  for (QObject *o = context; o; o = o->parent()) {
    auto *item = qobject_cast<QQuickItem *>(o);
    if (item && item->window() && qmlEngine(item))
      return item;
  }
  return nullptr;
}

QCoro::Task<QVariant> showLegalView(QObject *context, QString file, QVariantMap properties) {
  QQuickItem *host = legalHostItem(context);
  QPointer<QObject> view = host ? createView(host, file, std::move(properties)) : nullptr;
  if (!view)
    co_return QVariant();
  auto waiter = std::make_unique<ViewWaiter>();
  ViewWaiter *w = waiter.get();
  QObject::connect(view, SIGNAL(finished(QVariant)), w, SLOT(take(QVariant)));
  QObject::connect(view, SIGNAL(finished(QVariant)), view, SLOT(close()));
  QObject::connect(view, SIGNAL(closed()), w, SLOT(finish()));
  QObject::connect(view, &QObject::destroyed, w, &ViewWaiter::finish);
  QMetaObject::invokeMethod(view, "open");
  if (!w->done)
    co_await qCoro(w, &ViewWaiter::ended);
  if (view)
    view->deleteLater();
  co_return waiter->result;
}

void legalToast(QObject *context, const QString &english) { nav::snack(context, rt(english)); }

#include "zoru_legal_route.moc"

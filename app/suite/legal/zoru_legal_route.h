// Showing the report sheet over the window of the screen that asked for it and waiting until it
// closes; the legal views' snack bars.
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QQuickItem;

// The item that hosts views for `context`: the context itself when it is an item in a window,
// else the nearest item among its QObject parents; null when there is none.
QQuickItem *legalHostItem(QObject *context);

// Creates the Popup-rooted view <file> of the module ("ReportSheet.qml") with `properties` over the context's
// window, opens it and waits until it has closed. The view's signal finished(var) closes it and
// names the result; a view closed any other way (a tap outside, Escape, the window going away)
// gives an invalid QVariant. Without a host nothing is shown.
QCoro::Task<QVariant> showLegalView(QObject *context, QString file, QVariantMap properties);

// A snack bar with the suite text `english` while the context is shown.
void legalToast(QObject *context, const QString &english);

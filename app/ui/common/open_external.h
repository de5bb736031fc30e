// Opening addresses outside the application, through the URL-launching plug-in.
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <stdexcept>

// An address that is not a URL at all.
class AddressError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// Web (with a host), phone and mail addresses, and those of `alsoSchemes` (lower case);
// nothing else leaves the application.
bool isOpenableAddress(const QUrl &url, const QStringList &alsoSchemes = {});
// True when the launcher opened it; throws AddressError when it cannot be parsed.
QCoro::Task<bool> openExternal(QString address, QStringList alsoSchemes = {});
// The video service's addresses get their own button label.
bool isYouTubeAddress(const QString &address);

// A page's handle on openExternal: `failed` carries the translated message for the
// page's snack bar, and is not emitted once the page (and with it this object) is gone.
class ExternalOpener : public QObject {
  Q_OBJECT
  QML_ELEMENT

public:
  using QObject::QObject;
  Q_INVOKABLE void open(const QString &address);
  Q_INVOKABLE bool isYouTube(const QString &address) const { return isYouTubeAddress(address); }

signals:
  void failed(const QString &message);
  void opened();

private:
  QCoro::Task<> run(QString address);
};

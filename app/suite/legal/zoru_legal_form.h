// What the rules screen and the report sheet share: the Api they send through, the last
// failure as shown, and one send at a time that ends the view with true when it succeeds.
#pragma once

#include "api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

// The generic failure text of the legal views.
extern const QString legalSomethingWrong;

// A failed legal call as a view shows it: the server's message, or the generic text for
// anything that is not a server error. Kept untranslated so it follows the language.
struct LegalError {
  QString text;
  bool fromServer = false;
  static LegalError from(const std::exception_ptr &error);
  bool isEmpty() const { return text.isEmpty(); }
  QString shown() const; // the server's message through i18n, the generic text through rt
};

// The server calls of one send.
using LegalCalls = std::function<QCoro::Task<>(Api *api)>;

class LegalFormState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QObject *api READ api WRITE setApiObject NOTIFY changed) // an Api
  Q_PROPERTY(QString error READ error NOTIFY changed)

public:
  explicit LegalFormState(QObject *parent = nullptr);

  Api *api() const { return api_; }
  void setApi(Api *api);
  void setApiObject(QObject *api) { setApi(qobject_cast<Api *>(api)); }
  // Translated when read, so it follows the language.
  QString error() const { return error_.shown(); }
  bool busy() const { return busy_; }

signals:
  void changed();
  // The view's result: true once the send succeeded; false or none when the user left.
  void finished(const QVariant &result);

protected:
  // Runs `calls` with the busy flag set and the error cleared; afterwards the flag is cleared and
  // either the failure is shown or the view ends with true. Ignored while busy or without an Api.
  QCoro::Task<> submit(LegalCalls calls);

private:
  QPointer<Api> api_;
  LegalError error_;
  bool busy_ = false;
};

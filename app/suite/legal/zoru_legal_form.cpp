/*
 * Runs a legal view's server calls one send at a time, and keeps a failure as untranslated text
 * that is translated on each read.
 */
#include "zoru_legal_form.h"

#include "i18n.h"
#include "zoru_link_text.h"

const QString legalSomethingWrong = QStringLiteral("Something went wrong — try again.");

LegalError LegalError::from(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException &e) {
    return {e.message, true};
  } catch (...) {
    return {legalSomethingWrong, false};
  }
}

QString LegalError::shown() const {
  if (text.isEmpty())
    return {};
  return fromServer ? i18n::t(text) : rt(text);
}

LegalFormState::LegalFormState(QObject *parent) : QObject(parent) {
  // A new language emits changed(), so views read error() again.
  connect(i18n::appLang(), &AppLang::langChanged, this, &LegalFormState::changed);
}

void LegalFormState::setApi(Api *api) {
  if (api_ == api)
    return;
  api_ = api;
  emit changed();
}

// The function object is taken by value because a coroutine lambda reads its captures from it
// until the calls end.
QCoro::Task<> LegalFormState::submit(LegalCalls calls) {
  if (busy_ || !api_)
    co_return;
  busy_ = true;
  error_ = {};
  emit changed();
  // The form may be destroyed during the calls, so this is tested before any member is touched
  // again.
  QPointer<LegalFormState> self(this);
  Api *api = api_; // the shared Api lives for the whole run
  std::exception_ptr failure;
  try {
    co_await calls(api);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  busy_ = false;
  if (failure)
    error_ = LegalError::from(failure);
  emit changed();
  if (!failure)
    emit finished(true);
}

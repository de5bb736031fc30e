// Rules acceptance: which of the two sets of rules (the platform's and the posting rules,
// "social") the server still wants accepted, the rules screen that takes the acceptance,
// and the check that callers run before going on.
//
// C++:  bool goOn = co_await ensureRules(api, context);
//         api:     the signed-in session's Api (the legal calls carry its cookie).
//         context: the calling screen: a QQuickItem of it, or any QObject below one (a screen
//                  state declared in its QML). Once it is destroyed nothing more is shown.
//         Result:  true when the user may go on: nothing to accept, the status could not be
//                  read, or the user accepted on the rules screen. False when the user left
//                  the screen without accepting ("Not now", close button, Escape) or the
//                  context was gone before the screen could open.
//       isRulesError(error)   — an ApiException whose code is "accept_rules"; nothing else.
//       co_await legalStatus(api) — the status record; throws like any Api call.
#pragma once

#include "api.h"
#include "zoru_legal_form.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <exception>

// GET "/legal/api/status" in the current language.
QCoro::Task<Json> legalStatus(Api *api);

QCoro::Task<bool> ensureRules(Api *api, QObject *context);

bool isRulesError(const std::exception &error);
bool isRulesError(const std::exception_ptr &error);

// Which sets of rules a status record still asks for: only JSON true counts as accepted.
struct RulesNeeded {
  bool platform = false;
  bool social = false;
  bool any() const { return platform || social; }
};
RulesNeeded rulesNeeded(const Json &status);

// The rules screen's state, made by the view (legal/RulesScreen.qml) from the view's
// properties api, status (a QVariant holding the Json record), needPlatform and needSocial.
// `finished` carries the screen's result: true after accepting, false for "Not now", an
// invalid QVariant for the close button.
class RulesScreenState : public LegalFormState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant status READ statusVariant WRITE setStatusVariant NOTIFY changed)
  Q_PROPERTY(bool needPlatform READ needPlatform WRITE setNeedPlatform NOTIFY changed)
  Q_PROPERTY(bool needSocial READ needSocial WRITE setNeedSocial NOTIFY changed)
  Q_PROPERTY(bool platformTicked READ platformTicked WRITE setPlatformTicked NOTIFY changed)
  Q_PROPERTY(bool privacyTicked READ privacyTicked WRITE setPrivacyTicked NOTIFY changed)
  Q_PROPERTY(bool socialTicked READ socialTicked WRITE setSocialTicked NOTIFY changed)
  Q_PROPERTY(bool saving READ busy NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  // English keys; the view translates them.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString platformIntro READ platformIntro NOTIFY changed)
  Q_PROPERTY(QVariantList links READ links CONSTANT)
  // The server's texts, shown as they come.
  Q_PROPERTY(QStringList platformPoints READ platformPoints NOTIFY changed)
  Q_PROPERTY(QStringList socialPoints READ socialPoints NOTIFY changed)
  Q_PROPERTY(QString platformAcceptText READ platformAcceptText NOTIFY changed)
  Q_PROPERTY(QString privacyText READ privacyText NOTIFY changed)
  Q_PROPERTY(QString socialAcceptText READ socialAcceptText NOTIFY changed)

public:
  explicit RulesScreenState(QObject *parent = nullptr);

  const Json &status() const { return status_; }
  void setStatus(Json status);
  QVariant statusVariant() const { return QVariant::fromValue(status_); }
  void setStatusVariant(const QVariant &status);
  bool needPlatform() const { return need_.platform; }
  bool needSocial() const { return need_.social; }
  void setNeedPlatform(bool on) { setFlag(need_.platform, on); }
  void setNeedSocial(bool on) { setFlag(need_.social, on); }
  bool platformTicked() const { return platformTicked_; }
  bool privacyTicked() const { return privacyTicked_; }
  bool socialTicked() const { return socialTicked_; }
  void setPlatformTicked(bool on) { setFlag(platformTicked_, on); }
  void setPrivacyTicked(bool on) { setFlag(privacyTicked_, on); }
  void setSocialTicked(bool on) { setFlag(socialTicked_, on); }
  bool saving() const { return busy(); }
  bool ready() const;

  QString title() const;
  QString platformIntro() const;
  QVariantList links() const; // [{key, label}] in the links row's order
  QStringList platformPoints() const;
  QStringList socialPoints() const;
  QString platformAcceptText() const;
  QString privacyText() const;
  QString socialAcceptText() const;

  // The address a link button opens: the status's link for the key, made absolute.
  Q_INVOKABLE QString linkAddress(const QString &key) const;
  Q_INVOKABLE void openLink(const QString &key);
  // Sends the open acceptances; finished(true) once all succeeded.
  Q_INVOKABLE void accept();
  QCoro::Task<> acceptSteps();
  // "Not now".
  Q_INVOKABLE void decline() { emit finished(false); }
  // The close button: no result.
  Q_INVOKABLE void dismiss() { emit finished(QVariant()); }

private:
  void setFlag(bool &flag, bool on);
  const Json &part(const char *key) const;

  Json status_ = Json::object();
  RulesNeeded need_;
  bool platformTicked_ = false, privacyTicked_ = false, socialTicked_ = false;
};

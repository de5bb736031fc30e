// The ad form: makes a new ad, boosts one of the user's posts, or changes an ad, and sends it
// for checking. Pushed by the ads page with {calls, me (the ads record), boost, ad}; closes with
// true after a send.
//
// QML:  AdFormScreenState { id: form; calls: page.calls; me: page.me; boost: page.boost; ad: page.ad
//                           Component.onCompleted: start() }
//       form.head = text; form.budget = text ...      // the text fields
//       form.setCategory(key); form.setCta(key); form.tickApp(key, on); form.tickLang(key, on)
//       form.removeKept(i); form.removeFile(i); form.pick(); form.send()
// C++:  co_await state->pickFiles(); co_await state->sendAd();
#pragma once

#include "ads_screen.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class AdFormScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant calls READ calls WRITE setCalls NOTIFY inputChanged)
  Q_PROPERTY(QVariant me READ me WRITE setMe NOTIFY inputChanged)
  Q_PROPERTY(QString boost READ boost WRITE setBoost NOTIFY inputChanged)
  Q_PROPERTY(QVariant ad READ ad WRITE setAd NOTIFY inputChanged)
  Q_PROPERTY(QString head READ head WRITE setHead NOTIFY changed)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
  Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
  Q_PROPERTY(QString budget READ budget WRITE setBudget NOTIFY changed)
  Q_PROPERTY(QString days READ days WRITE setDays NOTIFY changed)
  Q_PROPERTY(bool changing READ changing NOTIFY changed)
  Q_PROPERTY(bool boosting READ boosting NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString remarkLine READ remarkLine NOTIFY changed)
  Q_PROPERTY(bool showActiveNote READ showActiveNote NOTIFY changed)
  Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
  Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY changed)
  Q_PROPERTY(QVariantList ctas READ ctas NOTIFY changed)
  Q_PROPERTY(int ctaIndex READ ctaIndex NOTIFY changed)
  Q_PROPERTY(QString cta READ cta NOTIFY changed)
  Q_PROPERTY(QVariantList apps READ apps NOTIFY changed)
  Q_PROPERTY(QVariantList langs READ langs NOTIFY changed)
  Q_PROPERTY(QStringList keptNames READ keptNames NOTIFY changed)
  Q_PROPERTY(QStringList fileNames READ fileNames NOTIFY changed)
  Q_PROPERTY(bool canAddMedia READ canAddMedia NOTIFY changed)
  Q_PROPERTY(QString estimate READ estimate NOTIFY changed)
  Q_PROPERTY(QString walletLine READ walletLine NOTIFY changed)
  Q_PROPERTY(QString checkLine READ checkLine NOTIFY changed)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)

public:
  static constexpr int maxMedia = 4;
  static constexpr int maxHeadline = 80;
  static constexpr int maxWords = 600;

  explicit AdFormScreenState(QObject *parent = nullptr);

  QVariant calls() const { return QVariant::fromValue(calls_); }
  void setCalls(const QVariant &calls);
  void setAdsCalls(AdsCalls calls) { calls_ = std::move(calls); }
  QVariant me() const { return QVariant::fromValue(AdsRecord{me_}); }
  void setMe(const QVariant &me);
  void setMeRecord(Json me) { me_ = std::move(me); }
  QString boost() const { return boost_; }
  void setBoost(const QString &boost) { boost_ = boost; }
  QVariant ad() const { return ad_ ? QVariant::fromValue(AdsRecord{*ad_}) : QVariant(); }
  void setAd(const QVariant &ad);
  void setAdRecord(std::optional<Json> ad) { ad_ = std::move(ad); }
  // The starting values, once calls, me, boost and ad are set.
  Q_INVOKABLE void start();

  QString head() const { return head_; }
  void setHead(const QString &v) { assign(head_, v); }
  QString text() const { return text_; }
  void setText(const QString &v) { assign(text_, v.left(maxWords)); }
  QString url() const { return url_; }
  void setUrl(const QString &v) { assign(url_, v); }
  QString city() const { return city_; }
  void setCity(const QString &v) { assign(city_, v); }
  QString budget() const { return budget_; }
  void setBudget(const QString &v) { assign(budget_, v); }
  QString days() const { return days_; }
  void setDays(const QString &v) { assign(days_, v); }

  bool changing() const { return ad_.has_value(); }
  bool boosting() const;
  QString title() const;
  QString remarkLine() const;
  bool showActiveNote() const;
  QVariantList categories() const;
  int categoryIndex() const;
  // The button choices: "post" only while boosting.
  QVariantList ctas() const;
  int ctaIndex() const;
  QString cta() const { return cta_; }
  QString category() const { return cat_; }
  // {key, label, ticked}, labels as the server sends them.
  QVariantList apps() const;
  QVariantList langs() const;
  const QStringList &kept() const { return keep_; }
  QStringList keptNames() const;
  const std::vector<UploadFile> &files() const { return files_; }
  QStringList fileNames() const;
  bool canAddMedia() const { return qsizetype(files_.size()) + keep_.size() < maxMedia; }
  QString estimate() const;
  QString walletLine() const;
  QString checkLine() const;
  bool sending() const { return sending_; }

  // What the send puts into the form, in order, and where it goes.
  TextMap sentFields() const;
  QString sendPath() const;

  QCoro::Task<> pickFiles();
  QCoro::Task<> sendAd();

  Q_INVOKABLE void setCategory(const QString &key);
  Q_INVOKABLE void setCta(const QString &key);
  Q_INVOKABLE void tickApp(const QString &key, bool on) { tick(apps_, key, on); }
  Q_INVOKABLE void tickLang(const QString &key, bool on) { tick(langs_, key, on); }
  Q_INVOKABLE void removeKept(int index);
  Q_INVOKABLE void removeFile(int index);
  Q_INVOKABLE void pick() { pickFiles(); }
  Q_INVOKABLE void send() { sendAd(); }

signals:
  void inputChanged();
  void changed();

private:
  const Json &rules() const;
  const Json &biz() const;
  const Json &meList(const char *key) const;
  void assign(QString &field, const QString &value);
  void tick(QStringList &set, const QString &key, bool on);
  QVariantList chips(const char *key, const QStringList &ticked) const;

  AdsCalls calls_;
  Json me_ = Json::object();
  QString boost_;
  std::optional<Json> ad_;
  QString head_, text_, url_, city_, budget_, days_;
  QString cat_, cta_;
  QStringList apps_, langs_; // in the order ticked
  QStringList keep_;
  std::vector<UploadFile> files_;
  bool sending_ = false;
};

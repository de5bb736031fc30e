// The ads manager: the business account and its verification, the ad wallet with top-ups,
// payment references and receipts, the user's ads with their states, and the ad rules.
// Pushed by nav::openAds with {calls: AdsCalls, boost}; every outside step goes through calls.
//
// QML:  AdsScreenState { id: ads; calls: page.calls; boost: page.boost; Component.onCompleted: start() }
//       ads.refresh()                              // pull-to-refresh
//       ads.setField("name", text); ads.setCategory(key); ads.saveBiz(ask)
//       ads.addMoney(); ads.pay(row); ads.receipt(row); ads.changeState(row, "pause"); ads.newAd(row)
//       onDialogAsked: (id, kind, props) => ... ads.answerDialog(id, result)
// C++:  co_await state->load(true); co_await state->saveBusiness(true); co_await state->addMoneyFlow();
//
// A dialog (the top-up amount, the payment and its reference, a receipt, stopping an ad) is
// asked for with dialogAsked and waits for answerDialog; without a view it answers nothing.
#pragma once

#include "api.h"
#include "nav_calls.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

// A JSON object handed from the ads page to the ad form (the ads record, an ad).
struct AdsRecord {
  Json value = Json::object();
};
Q_DECLARE_METATYPE(AdsRecord)

namespace ads_screen {

// 450 → "450", 450.5 → "450.50".
QString rs(double value);
// Always 2 decimals, rounded half up: 1694.915 → "1694.92".
QString twoDecimals(double value);
// A JSON number as it is; else its text form read as a decimal number; 0 when that fails.
double d(const Json &value);
struct Pair {
  QString key;
  QString label;
};
// One (key, label) per object of the list; other elements are skipped.
QList<Pair> pairs(const Json &list);
// The colour of a business, wallet entry or ad status.
QColor tone(const QString &status);
// The starting text of a field that takes digits only: the amount in whole rupees, rounded
// down, so that a decimal point the field cannot hold never makes the amount larger.
QString wholeDigits(double value);
// The text of a JSON value for a digits-only field: digits stay, other values go through d().
QString digitsOf(const Json &value);
// The payment link may be opened: http, https or upi.
bool isPaymentLink(const QString &link);
// Each "%s" of `text` in turn replaced by the next value; inserted values are not searched.
QString fillIn(const QString &text, const QStringList &values);
// "About %s views a day, at most ₹%s in all." for a rate per 1000 views, translated.
QString estimate(double rate1000, const QString &budgetDay, const QString &days);
// The text form of a key ("" when missing or null).
QString text(const Json &object, const char *key);
// The chip of a status: {label, color}.
QVariantMap chip(const QString &label, const QString &status);
// "UTR " + the payment reference: the bank's own name for it, the same in every language.
QString utrLine(const QString &utr);

} // namespace ads_screen

class AdsScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant calls READ calls WRITE setCalls NOTIFY callsChanged)
  Q_PROPERTY(QString boost READ boost WRITE setBoost NOTIFY boostChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(bool adsOff READ adsOff NOTIFY changed)
  Q_PROPERTY(bool hasBusiness READ hasBusiness NOTIFY changed)
  Q_PROPERTY(bool verified READ verified NOTIFY changed)
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(bool showForm READ showForm NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QVariantMap fields READ fields NOTIFY fieldsChanged)
  Q_PROPERTY(QString category READ category NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
  Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantMap business READ business NOTIFY changed)
  Q_PROPERTY(QString balance READ balance NOTIFY changed)
  Q_PROPERTY(QString walletNote READ walletNote NOTIFY changed)
  Q_PROPERTY(QVariantList money READ money NOTIFY changed)
  Q_PROPERTY(QVariantList ads READ ads NOTIFY changed)
  Q_PROPERTY(bool canMakeAd READ canMakeAd NOTIFY changed)
  Q_PROPERTY(QString bannedLine READ bannedLine NOTIFY changed)

public:
  explicit AdsScreenState(QObject *parent = nullptr);
  ~AdsScreenState() override;

  QVariant calls() const { return QVariant::fromValue(calls_); }
  void setCalls(const QVariant &calls);
  void setAdsCalls(AdsCalls calls);
  QString boost() const { return boost_; }
  void setBoost(const QString &boost);

  const std::optional<Json> &data() const { return data_; }
  bool loaded() const { return data_.has_value(); }
  bool reloading() const { return reloads_ > 0; }
  bool adsOff() const;
  bool hasBusiness() const;
  bool verified() const;
  bool editing() const { return editing_; }
  bool showForm() const { return loaded() && (editing_ || !hasBusiness()); }
  bool saving() const { return saving_; }
  QVariantMap fields() const;
  QString field(const QString &key) const { return fields_.value(key); }
  QString category() const { return category_; }
  // {key, label} with the labels translated.
  QVariantList categories() const;
  int categoryIndex() const;
  // name, chip {label, color}, line, remark, canAsk, verifyNote
  QVariantMap business() const;
  QString balance() const;
  QString walletNote() const;
  // Per entry: title, subtitle, action ("utr", "receipt" or "chip"), chip {label, color}.
  QVariantList money() const;
  // Per ad: headline, chip, boosted, numbers, runs, review, remark, canEdit, canPause,
  // canResume, canStop.
  QVariantList ads() const;
  bool canMakeAd() const;
  QString bannedLine() const;

  // The record again; `first` only for the load when the page opens.
  QCoro::Task<> load(bool first = false);
  QCoro::Task<> saveBusiness(bool ask);
  QCoro::Task<> setAdState(int adRow, QString action);
  QCoro::Task<> addMoneyFlow();
  // The payment dialog of a wallet entry with its payment link, then a reload.
  QCoro::Task<> payFlow(Json entry, QString link);
  // The ad form for a new ad (no ad), a change (an ad) or a boost; a reload after a send.
  QCoro::Task<> openForm(std::optional<Json> ad, QString boost);

  Q_INVOKABLE void start() { load(true); }
  Q_INVOKABLE void refresh() { load(false); }
  Q_INVOKABLE void setField(const QString &key, const QString &text);
  Q_INVOKABLE void setCategory(const QString &key);
  Q_INVOKABLE void startEditing();
  Q_INVOKABLE void cancelEditing();
  Q_INVOKABLE void saveBiz(bool ask) { saveBusiness(ask); }
  Q_INVOKABLE void addMoney() { addMoneyFlow(); }
  Q_INVOKABLE void pay(int moneyRow);
  Q_INVOKABLE void receipt(int moneyRow);
  Q_INVOKABLE void changeState(int adRow, const QString &action) { setAdState(adRow, action); }
  // -1 for a new ad.
  Q_INVOKABLE void newAd(int adRow = -1);
  Q_INVOKABLE void openHelp();
  Q_INVOKABLE void openPaymentLink(const QString &link);
  Q_INVOKABLE void answerDialog(int id, const QVariant &result);

signals:
  void callsChanged();
  void boostChanged();
  void changed();
  void fieldsChanged();
  void dialogAsked(int id, const QString &kind, const QVariantMap &props);

private:
  const Json &rules() const;
  const Json &biz() const;
  const Json &listOf(const char *key) const;
  std::optional<Json> row(const char *key, int index) const;
  void take(Json record, bool first);
  void fill();
  void setSaving(bool on);
  void say(const QString &english);
  QCoro::Task<QVariant> ask(QString kind, QVariantMap props);
  QCoro::Task<> fail(std::exception_ptr error);

  AdsCalls calls_;
  QString boost_;
  std::optional<Json> data_;
  bool editing_ = false;
  QHash<QString, QString> fields_;
  QString category_ = QStringLiteral("shop");
  bool saving_ = false;
  int reloads_ = 0;
  quint64 loads_ = 0;
  // The payment link of each top-up made on this page, by entry id, so that a payment dialog
  // closed without paying can be opened again with its link.
  QHash<QString, QString> links_;
  int lastDialog_ = 0;
  std::map<int, std::shared_ptr<QPromise<QVariant>>> dialogs_;
};

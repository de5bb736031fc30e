// The help centre page: topics to search, questions to the help service, support tickets.
#pragma once

#include "zoru_help.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class ZoruHelpScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList topics READ topics NOTIFY topicsChanged) // the shown ones, in order
  Q_PROPERTY(bool offline READ offline NOTIFY topicsChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY topicsChanged)
  Q_PROPERTY(QString openId READ openId NOTIFY topicsChanged)
  Q_PROPERTY(QVariantList chats READ chats NOTIFY chatsChanged) // newest first
  Q_PROPERTY(bool asking READ asking NOTIFY chatsChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
  explicit ZoruHelpScreenState(QObject *parent = nullptr);

  QVariantList topics() const;
  bool offline() const { return offline_; }
  QString query() const { return query_; }
  void setQuery(const QString &query);
  QString openId() const { return openId_; }
  QVariantList chats() const;
  bool asking() const { return asking_; }
  bool sending() const { return sending_; }

  // Shows the saved topics, then the server's when they come.
  Q_INVOKABLE void load();
  // Asks the help service; nothing while a question waits or for a blank question.
  Q_INVOKABLE void ask(const QString &question);
  // Lists every topic again with this one first, open.
  Q_INVOKABLE void openSource(const QString &id);
  // Sends a support ticket after the form's "Send"; the outcome shows in a snack bar.
  Q_INVOKABLE void sendTicket(const QString &name, const QString &contact, const QString &message);
  Q_INVOKABLE void openHelpCenter();

  QCoro::Task<> loaded();
  QCoro::Task<> asked(QString question);
  QCoro::Task<> ticketSent(QString name, QString contact, QString message);

signals:
  void topicsChanged();
  void chatsChanged();
  void sendingChanged();

private:
  struct Chat {
    QString question;
    std::optional<QString> answer;
    QVariantList sources;
  };
  HelpTopics all_;
  bool offline_ = false;
  QString query_;
  QString openId_;
  std::vector<Chat> chats_;
  bool asking_ = false;
  bool sending_ = false;
};

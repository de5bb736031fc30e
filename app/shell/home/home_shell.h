// The frame of the signed-in application: which tab is shown, what the top bar
// and the "More" menu hold at the current width, the badge texts, and the start
// work of a signed-in session after the shell's first frame.
//
// Tab pages: each of the five pages is a QML item with a function `reload()`
// (no arguments, not awaited) that reloads its data; a page with a C++ state
// forwards it to that state's `reload`. The shell calls it whenever its tab is
// selected, also when the tab was already selected.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "models.h"
#include "pelora_service.h"
#include "pelora_state.h"
#include "session.h"

class HomeShellState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Session *session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(PeloraState *pelora READ pelora WRITE setPelora NOTIFY peloraChanged)
  // The shell's item: the context of the dialogs and pages it opens; its first frame starts the session work.
  Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
  Q_PROPERTY(QList<QObject *> pages READ pages WRITE setPages NOTIFY pagesChanged)
  Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
  Q_PROPERTY(bool wide READ wide NOTIFY widthChanged)
  Q_PROPERTY(bool roomy READ roomy NOTIFY widthChanged)
  Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
  Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
  Q_PROPERTY(QString tabLabel READ tabLabel NOTIFY tabChanged)
  Q_PROPERTY(bool postButton READ postButton NOTIFY tabChanged)
  Q_PROPERTY(QStringList badges READ badges NOTIFY countsChanged)
  Q_PROPERTY(bool savedButton READ savedButton NOTIFY widthChanged)
  Q_PROPERTY(bool memoriesButton READ memoriesButton NOTIFY menuChanged)
  Q_PROPERTY(QVariantList moreEntries READ moreEntries NOTIFY menuChanged)

public:
  static constexpr qreal wideWidth = 800;
  static constexpr qreal roomyWidth = 480;
  enum Tab { Feed, Friends, Groups, Notices, Me, TabCount };

  explicit HomeShellState(QObject *parent = nullptr);

  // Hidden (empty) at 0, the count up to 9, then "9+".
  static QString badgeText(qint64 count);

  Session *session() const { return session_; }
  void setSession(Session *session);
  PeloraState *pelora() const { return pelora_; }
  void setPelora(PeloraState *pelora);
  QQuickItem *context() const { return context_; }
  void setContext(QQuickItem *context);
  QList<QObject *> pages() const;
  void setPages(const QList<QObject *> &pages);

  qreal width() const { return width_; }
  void setWidth(qreal width);
  bool wide() const { return width_ >= wideWidth; }
  bool roomy() const { return width_ >= roomyWidth; }

  int tab() const { return tab_; }
  QVariantList tabs() const;
  QString tabLabel() const;
  bool postButton() const { return tab_ == Feed || tab_ == Me; }
  QStringList badges() const;
  bool savedButton() const { return roomy(); }
  bool memoriesButton() const { return roomy() && memories() > 0; }
  QVariantList moreEntries() const;

  // The rail's and the bottom bar's handler: shows the tab, reloads its page, refreshes the badges.
  Q_INVOKABLE void select(int index);
  // A "More" menu entry by its value.
  Q_INVOKABLE void choose(const QString &value);
  // Dark and light; the theme animates the change.
  void flipTheme();
  // "Sign out?" and, when confirmed while the shell is shown, the session's logout.
  QCoro::Task<> askSignOut();
  // What the top bar's buttons open.
  Q_INVOKABLE void openSearch();
  Q_INVOKABLE void openSaved();
  Q_INVOKABLE void openMemories();
  // An empty compose screen: no text, no files.
  Q_INVOKABLE void compose() {
    composeAndReload({{QStringLiteral("initialText"), QString()}, {QStringLiteral("initialFiles"), QVariantList()}});
  }
  // Opens the compose screen with `properties`; after a post: "Posted." and the feed and the own profile reload.
  QCoro::Task<> composeAndReload(QVariantMap properties);

  // An incoming suite link by its action and parameters; malformed ones do nothing.
  Q_INVOKABLE void linked(const QString &action, const QVariantMap &params);
  // A whole number, blanks around it allowed.
  static std::optional<qint64> wholeNumber(const QString &text);
  // The card of a "share" link: absent without a url.
  static std::optional<LinkCard> shareCard(const QVariantMap &params);

  // The session work after the first frame; runs once per shell.
  QCoro::Task<> startWork();
  bool started() const { return started_; }

signals:
  void sessionChanged();
  void peloraChanged();
  void contextChanged();
  void pagesChanged();
  void widthChanged();
  void tabChanged();
  void countsChanged();
  void menuChanged();

private:
  qint64 memories() const;
  void reloadPage(int index);
  void watchFirstFrame();
  void onFirstFrame();
  void shareLink(const QVariantMap &params);

  // Seams for the suite layer's start work; on this build both deliver nothing. Content shared
  // into the program is received the same way once the suite layer offers it.
  struct SuiteLink {
    QString action;
    QVariantMap params;
  };
  void startPush();
  QCoro::Task<SuiteLink> initialLink();

  QPointer<Session> session_;
  QPointer<PeloraState> pelora_;
  QPointer<QQuickItem> context_;
  QList<QPointer<QObject>> pages_;
  qreal width_ = 0;
  int tab_ = Feed;
  bool watching_ = false;
  bool started_ = false;
};

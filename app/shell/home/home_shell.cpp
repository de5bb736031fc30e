/*
 * Keeps the state of the shell around the tab pages and acts on what the user picks. Setting the
 * context item leads to a one-time wait for the first frame of its window; that frame starts the
 * session work: push, then the rules, then the link the program was started with. Screens open
 * through nav over the context item. Counts, width and theme all feed the menu signal, so the
 * "More" entries are read again when one of them changes. Code after an await checks that the
 * shell still exists before using it.
 */
#include "home_shell.h"

#include "zoru_legal_rules.h"
#include "nav.h"
#include "pelora_state.h"
#include "session.h"
#include "theme.h"

#include <QQuickWindow>
#include <QVariantMap>

namespace {

struct TabInfo {
  const char *label;
  const char *icon;
};

// The order must follow the Tab enum, since tab_ indexes this table directly.
constexpr TabInfo kTabs[HomeShellState::TabCount] = {
    {"Home", "home"}, {"Friends", "people"}, {"Groups", "groups"}, {"Notifications", "notifications"}, {"Me", "person"},
};

QVariantMap entry(const char *value, const char *label, const char *icon) {
  return {{QStringLiteral("value"), QString::fromLatin1(value)},
          {QStringLiteral("label"), QString::fromLatin1(label)},
          {QStringLiteral("icon"), QString::fromLatin1(icon)}};
}

QString paramText(const QVariantMap &params, const char *key) {
  return params.value(QString::fromLatin1(key)).toString();
}

} // namespace

HomeShellState::HomeShellState(QObject *parent) : QObject(parent) {
  // The menu entries depend on the width (below 480 or not), the memories count and the dark flag,
  // so each of these three signals is passed on.
  connect(this, &HomeShellState::widthChanged, this, &HomeShellState::menuChanged);
  connect(this, &HomeShellState::countsChanged, this, &HomeShellState::menuChanged);
  connect(HudTheme::instance(), &HudTheme::darkChanged, this, &HomeShellState::menuChanged);
}

QString HomeShellState::badgeText(qint64 count) {
  if (count <= 0)
    return {};
  return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

void HomeShellState::setSession(Session *session) {
  if (session_ == session)
    return;
  session_ = session;
  emit sessionChanged();
}

void HomeShellState::setPelora(PeloraState *pelora) {
  if (pelora_ == pelora)
    return;
  // Without this the former state would go on raising countsChanged here.
  if (pelora_)
    disconnect(pelora_, nullptr, this, nullptr);
  pelora_ = pelora;
  if (pelora_)
    connect(pelora_, &PeloraState::changed, this, &HomeShellState::countsChanged);
  emit peloraChanged();
  // The new state may hold other counts without announcing a change, so badges and menu are told
  // here.
  emit countsChanged();
}

void HomeShellState::setContext(QQuickItem *context) {
  if (context_ == context)
    return;
  context_ = context;
  emit contextChanged();
  watchFirstFrame();
}

QList<QObject *> HomeShellState::pages() const {
  QList<QObject *> result;
  for (const auto &page : pages_)
    result.append(page.data());
  return result;
}

void HomeShellState::setPages(const QList<QObject *> &pages) {
  pages_.clear();
  for (QObject *page : pages)
    pages_.append(page);
  emit pagesChanged();
}

void HomeShellState::setWidth(qreal width) {
  // The signal goes out when a threshold is crossed, not for every pixel: 470 to 490 emits it, 500
  // to 700 does not.
  const bool wasWide = wide(), wasRoomy = roomy();
  width_ = width;
  if (wasWide != wide() || wasRoomy != roomy())
    emit widthChanged();
}

QVariantList HomeShellState::tabs() const {
  QVariantList result;
  for (const TabInfo &info : kTabs)
    result.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(info.label)},
                              {QStringLiteral("icon"), QString::fromLatin1(info.icon)}});
  return result;
}

QString HomeShellState::tabLabel() const { return QString::fromLatin1(kTabs[tab_].label); }

QStringList HomeShellState::badges() const {
  // One text per tab, empty where nothing is counted; the list is indexed by Tab.
  QStringList result(TabCount);
  if (pelora_) {
    result[Friends] = badgeText(pelora_->badges().requests);
    result[Notices] = badgeText(pelora_->badges().notices);
  }
  return result;
}

qint64 HomeShellState::memories() const { return pelora_ ? pelora_->memories() : 0; }

QVariantList HomeShellState::moreEntries() const {
  QVariantList result;
  // Below the roomy width savedButton and memoriesButton are false, so the menu offers these two
  // instead.
  if (!roomy())
    result.append(entry("saved", "Saved", "bookmark"));
  if (!roomy() && memories() > 0)
    result.append(entry("memories", "Memories", "history"));
  result.append(entry("guard", "My posts under review", "pending_actions"));
  result.append(entry("ads", "Ads Manager", "campaign"));
  // The icon shows the mode a tap leads to.
  result.append(entry("theme", "Toggle theme", HudTheme::instance()->dark() ? "light_mode" : "dark_mode"));
  result.append(entry("out", "Sign out", "logout"));
  return result;
}

void HomeShellState::select(int index) {
  if (index < 0 || index >= TabCount)
    return;
  if (tab_ != index) {
    tab_ = index;
    emit tabChanged();
  }
  // Outside the check above, so tapping the current tab reloads it too.
  reloadPage(index);
  if (pelora_)
    pelora_->refreshBadges(); // not awaited; it ignores its own failures
}

void HomeShellState::reloadPage(int index) {
  // There may be fewer pages than tabs, and a destroyed page leaves a null pointer in its place.
  if (index < pages_.size() && pages_[index])
    QMetaObject::invokeMethod(pages_[index], "reload");
}

void HomeShellState::choose(const QString &value) {
  if (value == QLatin1String("theme"))
    flipTheme();
  else if (value == QLatin1String("saved"))
    openSaved();
  else if (value == QLatin1String("memories"))
    openMemories();
  else if (value == QLatin1String("guard"))
    nav::openGuard(context_);
  else if (value == QLatin1String("ads"))
    nav::openAds(context_);
  else if (value == QLatin1String("out"))
    askSignOut();
}

void HomeShellState::flipTheme() {
  HudTheme *theme = HudTheme::instance();
  theme->setDark(!theme->dark());
}

QCoro::Task<> HomeShellState::askSignOut() {
  QPointer self(this);
  const bool yes = co_await nav::confirm(context_, QStringLiteral("Sign out?"), QStringLiteral("Sign out"));
  // The shell or its session may go away while the dialog is open, so everything is checked again;
  // self comes first because the other checks read through it.
  if (yes && self && nav::isShown(self->context_) && self->session_)
    co_await self->session_->logout();
}

void HomeShellState::openSearch() {
  nav::openScreen(context_, QStringLiteral("SearchScreen"), QStringLiteral("Search people and groups"), {});
}

void HomeShellState::openSaved() {
  nav::openScreen(context_, QStringLiteral("SavedScreen"), QStringLiteral("Saved"), {});
}

void HomeShellState::openMemories() {
  nav::openScreen(context_, QStringLiteral("MemoriesScreen"), QStringLiteral("Memories"), {});
}

// The map is taken by value because the coroutine can outlive the caller's argument.
QCoro::Task<> HomeShellState::composeAndReload(QVariantMap properties) {
  QPointer self(this);
  const QVariant posted =
      co_await nav::openScreen(context_, QStringLiteral("ComposeScreen"), QStringLiteral("Post"), properties);
  // Only a bool that is true counts as posted; closing the screen with any other result reloads
  // nothing.
  if (!self || posted.typeId() != QMetaType::Bool || !posted.toBool())
    co_return;
  nav::toast(context_, QStringLiteral("Posted."));
  reloadPage(Feed);
  reloadPage(Me);
}

void HomeShellState::watchFirstFrame() {
  if (watching_ || started_ || !context_)
    return;
  // An item outside a window has no frames yet; this runs again when its window changes. The
  // unique connection keeps repeated calls from adding up.
  if (!context_->window()) {
    connect(context_, &QQuickItem::windowChanged, this, &HomeShellState::watchFirstFrame, Qt::UniqueConnection);
    return;
  }
  // Keeps a later context change from waiting for a second frame.
  watching_ = true;
  // The scene graph may swap frames on its own thread: come back to this one.
  connect(context_->window(), &QQuickWindow::frameSwapped, this, &HomeShellState::onFirstFrame,
          static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void HomeShellState::onFirstFrame() { startWork(); }

QCoro::Task<> HomeShellState::startWork() {
  if (started_)
    co_return;
  // Set before the first await, so a second call made meanwhile returns at once. It also stays set
  // when the checks below end the work.
  started_ = true;
  QPointer self(this);
  if (!nav::isShown(context_) || !session_)
    co_return;
  startPush();
  co_await ensureRules(session_->api(), context_);
  if (!self || !nav::isShown(self->context_))
    co_return;
  const SuiteLink link = co_await self->initialLink();
  if (self && nav::isShown(self->context_))
    self->linked(link.action, link.params);
}

void HomeShellState::startPush() {
  // The suite's push service starts here once it exists; on this build it delivers nothing.
}

QCoro::Task<HomeShellState::SuiteLink> HomeShellState::initialLink() {
  // The link the program was started with comes from the suite layer; on this build there is none.
  co_return SuiteLink{};
}

void HomeShellState::linked(const QString &action, const QVariantMap &params) {
  if (!nav::isShown(context_))
    return;
  const auto text = [&](const char *key) { return paramText(params, key).trimmed(); };
  if (action == QLatin1String("share"))
    shareLink(params);
  else if (action == QLatin1String("post")) {
    if (const auto id = wholeNumber(text("id")))
      nav::openPost(context_, *id);
  } else if (action == QLatin1String("u")) {
    if (!text("name").isEmpty())
      nav::openProfile(context_, text("name"));
  } else if (action == QLatin1String("group")) {
    if (const auto id = wholeNumber(text("id")))
      nav::openGroup(context_, *id);
  } else if (action == QLatin1String("notifications"))
    select(Notices);
  else if (action == QLatin1String("guard"))
    nav::openGuard(context_);
  else if (action == QLatin1String("ads"))
    nav::openAds(context_, text("boost"));
}

// " 42 " gives 42; "abc", "4.5", an empty text or a number beyond 64 bits gives nothing.
std::optional<qint64> HomeShellState::wholeNumber(const QString &text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

std::optional<LinkCard> HomeShellState::shareCard(const QVariantMap &params) {
  const QString url = paramText(params, "url").trimmed();
  if (url.isEmpty())
    return std::nullopt;
  LinkCard card;
  // A kind that is present but empty stays empty; just a missing one becomes "link".
  card.kind = params.contains(QStringLiteral("kind")) ? paramText(params, "kind") : QStringLiteral("link");
  card.url = url;
  card.title = paramText(params, "title");
  card.thumb = paramText(params, "thumb");
  return card;
}

void HomeShellState::shareLink(const QVariantMap &params) {
  const std::optional<LinkCard> card = shareCard(params);
  const QString text = paramText(params, "text").trimmed();
  // A url or a text is enough to compose; blanks alone count as neither.
  if (!card && text.isEmpty())
    return;
  QVariantMap properties{{QStringLiteral("initialText"), text}, {QStringLiteral("initialFiles"), QVariantList()}};
  if (card)
    properties.insert(QStringLiteral("card"), QVariant::fromValue(*card));
  composeAndReload(properties);
}

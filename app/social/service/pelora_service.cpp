/*
 * Holds the reading operations of the service, one GET for each call. A call builds its path and
 * any query, awaits the reply from the shared api_ and turns it into records. Whole pages are read
 * by the record's own fromJson, while small replies are picked apart here. No call keeps anything
 * for the next one, so paging state such as "before" stays with the caller. Nothing is caught, so
 * a failed request or read surfaces where the task is awaited.
 */
#include "pelora_service.h"

#include "json_read.h"
#include "service_paths.h"

using namespace tolerant;
namespace paths = service_paths;

// The parent owns the service, but api is only borrowed: it must outlive the service and its
// running tasks.
PeloraService::PeloraService(Api *api, QObject *parent) : QObject(parent), api_(api) {}

QCoro::Task<Meta> PeloraService::meta()
{
  co_return Meta::fromJson(co_await api_->get(paths::social + QStringLiteral("/meta")));
}

QCoro::Task<Badges> PeloraService::badges()
{
  co_return Badges::fromJson(co_await api_->get(paths::social + QStringLiteral("/badges")));
}

QCoro::Task<QList<Notice>> PeloraService::notifications()
{
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/notifications"));
  co_return listOf<Notice>(reply, "items");
}

QCoro::Task<FeedPage> PeloraService::feed(qint64 before)
{
  co_return FeedPage::fromJson(co_await api_->get(paths::social + QStringLiteral("/feed"), paths::before(before)));
}

QCoro::Task<Thread> PeloraService::post(qint64 id)
{
  co_return Thread::fromJson(co_await api_->get(paths::post(id)));
}

QCoro::Task<QList<Person>> PeloraService::reactions(qint64 postId)
{
  const Json reply = co_await api_->get(paths::post(postId) + QStringLiteral("/reactions"));
  co_return listOf<Person>(reply, "items");
}

QCoro::Task<PostsPage> PeloraService::saved(qint64 before)
{
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/saved"), paths::before(before));
  // The "more" returned here is the next call's "before"; a page with more = 40 is followed by
  // saved(40), and 0 means there is none.
  co_return PostsPage{refsOf<PostRef>(reply, "items"), integer(reply, "more")};
}

QCoro::Task<QList<PostRef>> PeloraService::memories()
{
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/memories"));
  co_return refsOf<PostRef>(reply, "items");
}

// Texts are taken by value here and in the other calls, because a coroutine keeps its own copy of
// such a parameter; a reference could dangle once the task suspends.
QCoro::Task<ProfileData> PeloraService::profile(QString username, qint64 before)
{
  co_return ProfileData::fromJson(co_await api_->get(paths::user(username), paths::before(before)));
}

QCoro::Task<FriendsData> PeloraService::friends()
{
  co_return FriendsData::fromJson(co_await api_->get(paths::social + QStringLiteral("/friends")));
}

QCoro::Task<SearchResults> PeloraService::search(QString text)
{
  const TextMap query{{QStringLiteral("q"), text}};
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/search"), query);
  co_return SearchResults{listOf<Person>(reply, "people"), listOf<Group>(reply, "groups")};
}

QCoro::Task<GroupLists> PeloraService::groups(QString q)
{
  // The entry is put in the query even when q is left at its empty default.
  const TextMap query{{QStringLiteral("q"), q}};
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/groups"), query);
  co_return GroupLists{listOf<Group>(reply, "mine"), listOf<Group>(reply, "others")};
}

QCoro::Task<GroupData> PeloraService::group(qint64 id, qint64 before)
{
  co_return GroupData::fromJson(co_await api_->get(paths::group(id), paths::before(before)));
}

QCoro::Task<QList<Sticker>> PeloraService::stickers()
{
  const Json reply = co_await api_->get(paths::social + QStringLiteral("/stickers"));
  co_return listOf<Sticker>(reply, "items");
}

QCoro::Task<Stories> PeloraService::stories(QString owner)
{
  const QString path = paths::stories + QStringLiteral("/stories/") + paths::segment(owner);
  const Json reply = co_await api_->get(path);
  // The src kept here goes back through storySeen, so the fallback "root" is also what that call
  // sends when the reply names no source.
  co_return Stories{textOr(reply, "src", QStringLiteral("root")), listOf<StoryItem>(reply, "items")};
}

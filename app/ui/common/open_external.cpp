/*
 * Checks an address, hands it to the launcher channel and reports the outcome.
 * ExternalOpener::open starts the coroutine run, which awaits openExternal and turns its result
 * into one of two signals; a text that does not parse ends without either.
 */
#include "open_external.h"

#include "channels.h"
#include "i18n.h"
#include "pelora_plugins.h"

#include <QPointer>

bool isOpenableAddress(const QUrl &url, const QStringList &alsoSchemes) {
  static const QStringList schemes{"http", "https", "tel", "mailto"};
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || !(schemes.contains(scheme) || alsoSchemes.contains(scheme)))
    return false;
  return !scheme.startsWith(QLatin1String("http")) || !url.host().isEmpty();
}

QCoro::Task<bool> openExternal(QString address, QStringList alsoSchemes) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || address.trimmed().isEmpty())
    throw AddressError(url.errorString().toStdString());
  if (!isOpenableAddress(url, alsoSchemes))
    co_return false;
  try {
    nlohmann::json args{{"url", url.toString(QUrl::FullyEncoded).toStdString()}};
    const auto result = co_await callChannel(PELORA_URL_LAUNCHER_CHANNEL, QStringLiteral("launch"), std::move(args));
    // A reply of another type counts as not opened; get<bool> would throw on it.
    co_return result.is_boolean() && result.get<bool>();
  } catch (const ChannelError &) {
    co_return false;
  }
}

bool isYouTubeAddress(const QString &address) {
  return address.contains(QLatin1String("youtube.com"), Qt::CaseInsensitive) ||
         address.contains(QLatin1String("youtu.be"), Qt::CaseInsensitive);
}

// run takes its own copy of the text, because the caller's reference may end before the launch
// does.
void ExternalOpener::open(const QString &address) { run(address); }

QCoro::Task<> ExternalOpener::run(QString address) {
  QPointer<ExternalOpener> self(this);
  bool launched = false;
  try {
    launched = co_await openExternal(address);
  } catch (const AddressError &) {
    co_return; // not an address: nothing to tell the user
  }
  if (!self)
    co_return;
  if (launched)
    emit self->opened();
  else
    emit self->failed(i18n::t(QStringLiteral("Could not open the link.")));
}

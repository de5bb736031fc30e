/*
 * Sends GET, JSON and multipart requests through one QNetworkAccessManager and turns each reply
 * into a JSON object or an exception. The public calls build a URL with uri(), add headers with
 * request() and hand the running reply to finish(), which waits for it and passes it to decode().
 * Base address, token and cookie name are read when a request is built, so a later setToken() does
 * not touch one already sent. The free functions ahead of the class prepare queries and form parts
 * and parse reply bodies.
 */
#include "api.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>
#include <memory>

#include <QCoro/QCoroNetworkReply>

namespace {

// The session cookie is set by hand on each request; nothing the server sends is kept.
class NoCookieJar : public QNetworkCookieJar {
public:
  using QNetworkCookieJar::QNetworkCookieJar;
  // With no cookies offered here, Qt leaves the Cookie header set in request() as it is.
  QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// Uses deleteLater() because finish() may resume from inside the reply's own finished signal,
// where a plain delete would destroy the sender while it is still at work.
struct ReplyDeleter {
  void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Anything but a text keeps its JSON form: a "code" of 42 becomes "42".
QString textOf(const Json &value) {
  if (value.is_string())
    return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// A present, non-null member in its text form.
std::optional<QString> memberText(const Json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return std::nullopt;
  return textOf(*it);
}

// Far beyond any real record; a deeper reply is refused before a tree is built, since
// copying or walking one recurses once per level and would exhaust the stack.
constexpr int maxReplyNesting = 256;

// True when the lists and objects of a JSON text (brackets outside strings) nest deeper than limit.
bool nestsDeeperThan(const QByteArray &text, int limit) {
  // With limit 1, "[1]" passes and "[[1]]" is refused at its second bracket. Kinds of bracket are
  // not matched; malformed text is left for the parser to reject.
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket after it is still not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// As memberText, but a blank text counts as none: it would show an empty message.
std::optional<QString> shownText(const Json &object, const char *key) {
  std::optional<QString> text = memberText(object, key);
  if (text && text->trimmed().isEmpty())
    return std::nullopt;
  return text;
}

// Gives an empty object for a body that is not UTF-8, not JSON or not an object, so decode() can
// look up members without testing the type. Excess nesting throws instead.
Json objectFromBody(const QByteArray &body) {
  if (nestsDeeperThan(body, maxReplyNesting))
    throw ReadError("reply nested too deeply");
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(body);
  if (decoder.hasError())
    return Json::object();
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns parser exceptions off: bad text yields a discarded value, which fails
  // the is_object() test.
  Json value = Json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
  if (!value.is_object())
    return Json::object();
  return value;
}

QByteArray encodePair(const QString &key, const QString &value) {
  return QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
}

// Reads a form-encoded query: "+" stands for a blank, as a server reads it.
TextMap parseQuery(const QByteArray &encoded) {
  TextMap items;
  if (encoded.isEmpty())
    return items;
  for (QByteArray piece : encoded.split('&')) {
    if (piece.isEmpty())
      continue;
    // Must come before percent-decoding, or the real plus in "a%2Bb" would turn into a blank too.
    piece.replace('+', ' ');
    // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty value.
    const qsizetype eq = piece.indexOf('=');
    const QByteArray key = eq < 0 ? piece : piece.left(eq);
    const QByteArray value = eq < 0 ? QByteArray() : piece.mid(eq + 1);
    items.emplace_back(QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value));
  }
  return items;
}

// Replaces the first entry with this key in place, or appends a new one, so the order of the items
// is kept.
void setEntry(TextMap &items, const QString &key, const QString &value) {
  for (auto &entry : items) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  items.emplace_back(key, value);
}

// Quotes, CR and LF inside a form-data name would break the part's header.
QByteArray dispositionParam(const QString &text) {
  QByteArray bytes = text.toUtf8();
  bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  return '"' + bytes + '"';
}

// An empty file name still writes a filename parameter; only an absent one leaves it out.
QByteArray disposition(const QString &name, const std::optional<QString> &fileName = std::nullopt) {
  QByteArray header = "form-data; name=" + dispositionParam(name);
  if (fileName)
    header += "; filename=" + dispositionParam(*fileName);
  return header;
}

QHttpPart textPart(const QString &name, const QString &value) {
  QHttpPart part;
  part.setRawHeader("Content-Disposition", disposition(name));
  part.setBody(value.toUtf8());
  return part;
}

// A file with neither bytes nor a path adds nothing; a path that cannot be read throws.
void addFilePart(QHttpMultiPart *form, const QString &field, const UploadFile &file) {
  QHttpPart part;
  part.setRawHeader("Content-Disposition", disposition(field, file.name));
  // Bytes win when both bytes and a path are set.
  if (file.bytes) {
    part.setBody(*file.bytes);
  } else if (file.path) {
    // The form is the parent, so the device is freed with it when the throw below unwinds
    // upload(), and otherwise stays open for the transfer.
    auto *device = new QFile(*file.path, form);
    if (!device->open(QIODevice::ReadOnly))
      throw NetworkError(QStringLiteral("Cannot read %1: %2").arg(*file.path, device->errorString()).toStdString());
    part.setBodyDevice(device);
  } else {
    return;
  }
  form->append(part);
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
  const QString scheme = a.scheme().toLower();
  const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
  return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(defaultPort) == b.port(defaultPort);
}

} // namespace

// what_ is built from this->message, the member, because the parameter of the same name has
// already been moved from. This relies on what_ being declared after message.
ApiException::ApiException(int status, QString message, QString code)
    : status(status), message(std::move(message)), code(std::move(code)), what_(this->message.toStdString()) {}

Api::Api(QString base, QObject *parent)
    : QObject(parent), base_(std::move(base)), client_(new QNetworkAccessManager(this)) {
  client_->setCookieJar(new NoCookieJar(client_));
  // Qt does not follow a redirect to another origin, so the hand-set Cookie header cannot travel
  // there.
  client_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  client_->setTransferTimeout(inactivityLimitMs); // restarted by every byte sent or received
}

QString Api::defaultBase() {
  QString base = qEnvironmentVariable("PELORA_SERVER");
  if (base.isEmpty())
    base = QStringLiteral(PELORA_DEFAULT_SERVER);
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
  return base;
}

// An empty path stays empty instead of becoming the bare base address. "users" and "/users" both
// give the base plus "/users".
QString Api::abs(const QString &path) const {
  if (path.isEmpty())
    return {};
  if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
    return path;
  return path.startsWith(QLatin1Char('/')) ? base_ + path : base_ + QLatin1Char('/') + path;
}

// Merges the query already in path with the given one, which wins on a shared key: "/x?a=1&b=2"
// with b=3 gives "/x?a=1&b=3".
QUrl Api::uri(const QString &path, const TextMap &query) const {
  QUrl url(abs(path));
  TextMap items = parseQuery(url.query(QUrl::FullyEncoded).toUtf8());
  for (const auto &[key, value] : query)
    setEntry(items, key, value);
  std::erase_if(items, [](const auto &entry) { return entry.second.isEmpty(); });
  if (items.empty())
    return url;
  QByteArray encoded;
  for (const auto &[key, value] : items)
    encoded += (encoded.isEmpty() ? "" : "&") + encodePair(key, value);
  // encodePair() leaves plain ASCII, so the Latin-1 step is exact and strict parsing has nothing
  // to correct.
  url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
  return url;
}

QNetworkRequest Api::request(const QUrl &url) const {
  QNetworkRequest request(url);
  request.setRawHeader("Accept", "application/json");
  // The session cookie goes only to our own server, over its own scheme.
  if (token_ && sameOrigin(url, QUrl(base_)))
    request.setRawHeader("Cookie", (cookieName_ + QLatin1Char('=') + *token_).toUtf8());
  return request;
}

Json Api::decode(QNetworkReply *reply) {
  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
  // Qt reports an error for 4xx and 5xx replies as well, so it is tested only below 400; from 400
  // up the body may carry the server's message. A reply without a status counts as 0, and one
  // broken off after a 200 also throws here.
  if (status < 400 && reply->error() != QNetworkReply::NoError)
    throw NetworkError(reply->errorString().toStdString());
  const Json object = objectFromBody(reply->readAll());
  if (status < 400)
    return object;
  const QString fallback = QStringLiteral("Something went wrong (%1).").arg(status);
  // "error" comes before "detail": a blank "error" with "detail" set to "No access" shows "No
  // access", and a 502 with an HTML body shows "Something went wrong (502)."
  const QString message = shownText(object, "error").value_or(shownText(object, "detail").value_or(fallback));
  throw ApiException(status, message, memberText(object, "code").value_or(QString()));
}

// Takes ownership of the reply. The pointer lives in the coroutine frame, so the reply outlasts
// the wait and is released when decode() throws too.
QCoro::Task<Json> Api::finish(QNetworkReply *sent) {
  ReplyPtr reply(sent);
  co_await reply.get();
  co_return decode(reply.get());
}

QCoro::Task<Json> Api::get(QString path, TextMap query) {
  co_return co_await finish(client_->get(request(uri(path, query))));
}

QCoro::Task<Json> Api::postJson(QString path, JsonBody body, TextMap query) {
  QNetworkRequest req = request(uri(path, query));
  req.setRawHeader("Content-Type", "application/json; charset=utf-8");
  co_return co_await finish(client_->post(req, QByteArray::fromStdString(body.dump())));
}

QCoro::Task<Json> Api::upload(QString path, TextMap fields, UploadFiles files) {
  auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
  for (const auto &[name, value] : fields)
    form->append(textPart(name, value));
  for (const auto &[field, file] : files)
    addFilePart(form.get(), field, file);
  QNetworkReply *reply = client_->post(request(uri(path)), form.get());
  // The transfer reads from the form after post() returns, so the form now lives as long as the
  // reply. Until here the unique_ptr frees it if a file cannot be opened.
  form.release()->setParent(reply);
  co_return co_await finish(reply);
}

/*
 * Answers HTTP requests on the local address from a table of handlers keyed by method and path,
 * and keeps a record of the requests. A request is recorded first, then shown to the observer,
 * then matched to a handler, whose reply is written at once, after a delay or not at all. Fixed
 * replies and routes loaded from a file become handlers too, so they take the same path. Requests
 * arrive through the Qt event loop of the server's thread, so nothing is answered while that
 * thread is blocked.
 */
#include "test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTimer>
#include <QUrl>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
  switch (method) {
  case QHttpServerRequest::Method::Get: return "GET";
  case QHttpServerRequest::Method::Post: return "POST";
  case QHttpServerRequest::Method::Put: return "PUT";
  case QHttpServerRequest::Method::Delete: return "DELETE";
  case QHttpServerRequest::Method::Patch: return "PATCH";
  case QHttpServerRequest::Method::Head: return "HEAD";
  case QHttpServerRequest::Method::Options: return "OPTIONS";
  default: return "OTHER";
  }
}

QByteArray routeKey(const QByteArray &method, const QByteArray &path) { return method + ' ' + path; }

// Gives the value of one header parameter without its quotes: asked for name, form-data; name="a"
// gives a. The case of the name counts, and a missing parameter gives an empty array.
QByteArray headerParam(const QByteArray &header, const QByteArray &name) {
  for (QByteArray piece : header.split(';')) {
    piece = piece.trimmed();
    // Matching from the start of the piece keeps name= from being found inside filename=.
    if (piece.startsWith(name + "=")) {
      QByteArray value = piece.mid(name.size() + 1);
      if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
        value = value.mid(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

MultipartPart readPart(const QByteArray &chunk) {
  MultipartPart part;
  // The first blank line ends the part's headers; without one the whole chunk is read as headers
  // and the data stays empty.
  const int split = chunk.indexOf("\r\n\r\n");
  const QByteArray head = split < 0 ? chunk : chunk.left(split);
  part.data = split < 0 ? QByteArray() : chunk.mid(split + 4);
  for (const QByteArray &line : head.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    // Lower case serves the comparison alone, so the names and file names read from the line keep
    // their case.
    if (trimmed.toLower().startsWith("content-disposition:")) {
      part.name = headerParam(trimmed, "name");
      part.fileName = headerParam(trimmed, "filename");
    } else if (trimmed.toLower().startsWith("content-type:")) {
      part.contentType = trimmed.mid(13).trimmed();
    }
  }
  return part;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const {
  for (const auto &[key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      return value;
  return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const {
  for (const auto &entry : headers)
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

nlohmann::json RecordedRequest::json() const {
  return nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

// Walks the body from delimiter to delimiter. A part counts only when another delimiter follows
// it, so a body that is cut short loses its last part; without a boundary the list is empty.
QList<MultipartPart> RecordedRequest::parts() const {
  const QByteArray boundary = headerParam(header("Content-Type"), "boundary");
  QList<MultipartPart> result;
  if (boundary.isEmpty())
    return result;
  const QByteArray delimiter = "--" + boundary;
  int from = body.indexOf(delimiter);
  while (from >= 0) {
    from += delimiter.size();
    if (body.mid(from, 2) == "--")
      break;
    from += 2; // CRLF after the delimiter
    // The CRLF before a delimiter belongs to the delimiter, so searching for both together keeps
    // it out of the part's data.
    const int next = body.indexOf("\r\n" + delimiter, from);
    if (next < 0)
      break;
    result.append(readPart(body.mid(from, next - from)));
    // Steps over that CRLF alone, so the next round starts on the delimiter itself.
    from = next + 2;
  }
  return result;
}

CannedReply CannedReply::json(const nlohmann::json &value, int status) {
  CannedReply reply;
  reply.status = status;
  reply.body = QByteArray::fromStdString(value.dump());
  return reply;
}

CannedReply CannedReply::raw(const QByteArray &body, int status, const QByteArray &type) {
  CannedReply reply;
  reply.status = status;
  reply.body = body;
  reply.contentType = type;
  return reply;
}

// listen() returns the port in use, or 0 when it fails, so a port() of 0 tells the caller that
// nothing is listening.
TestServer::TestServer(quint16 port) { port_ = listen(QHostAddress::LocalHost, port); }

QString TestServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

// A later handler for the same method and path replaces the earlier one, so the order of
// registration decides which one answers.
void TestServer::route(const QByteArray &method, const QByteArray &path, Handler handler) {
  routes_.insert(routeKey(method, path), std::move(handler));
}

void TestServer::reply(const QByteArray &method, const QByteArray &path, CannedReply reply) {
  route(method, path, [reply](const RecordedRequest &) { return reply; });
}

void TestServer::replyJson(const QByteArray &method, const QByteArray &path, const nlohmann::json &value,
                           int status) {
  reply(method, path, CannedReply::json(value, status));
}

bool TestServer::loadRoutes(const QString &file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  const QByteArray text = in.readAll();
  const auto table = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (!table.is_object())
    return false;
  // An entry whose key has no space or whose value is not an object is skipped, and the load still
  // succeeds. The key "GET /a" splits at 3 into GET and /a.
  for (const auto &[key, entry] : table.items()) {
    const QByteArray methodAndPath = QByteArray::fromStdString(key);
    const int space = methodAndPath.indexOf(' ');
    if (space < 0 || !entry.is_object())
      continue;
    reply(methodAndPath.left(space), methodAndPath.mid(space + 1),
          CannedReply::json(entry.value("body", nlohmann::json::object()), entry.value("status", 200)));
  }
  return true;
}

void TestServer::clearRoutes() { routes_.clear(); }

QList<RecordedRequest> TestServer::requestsTo(const QByteArray &path) const {
  QList<RecordedRequest> result;
  for (const auto &request : requests_)
    if (request.path == path)
      result.append(request);
  return result;
}

// The count covers all requests recorded since the last clearRequests(), not just those that
// arrive during the wait. Running the event loop here lets a server on this thread receive them.
bool TestServer::waitForRequests(int count, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (requests_.size() < count && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return requests_.size() >= count;
}

bool TestServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
  RecordedRequest record;
  record.method = methodName(request.method());
  record.path = request.url().path(QUrl::FullyEncoded).toUtf8();
  record.query = request.url().query(QUrl::FullyEncoded).toUtf8();
  record.headers = request.headers();
  record.body = request.body();
  requests_.append(record);
  if (observer_)
    observer_(record);

  // The query is not part of the key, so /a?x=1 finds the route for /a and the handler reads the
  // query from the record. The path is compared in its percent-encoded form.
  auto it = routes_.find(routeKey(record.method, record.path));
  const CannedReply reply = it == routes_.end()
                                ? CannedReply::json({{"error", "Not found"}}, 404)
                                : it.value()(record);
  send(makeResponder(request, socket), reply);
  // True tells the base class that the request is dealt with, also for the 404 above, so
  // missingHandler() is not called as well.
  return true;
}

void TestServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
  makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void TestServer::send(QHttpServerResponder &&responder, const CannedReply &reply) {
  auto held = std::make_unique<QHttpServerResponder>(std::move(responder));
  // This is checked before the delay, so a reply with both set is never written.
  if (reply.never) {
    parked_.push_back(std::move(held));
    return;
  }
  // The reply is captured by value because a delayed write runs after the caller's reply is gone.
  auto write = [reply](QHttpServerResponder &out) {
    out.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    out.writeHeader("Content-Type", reply.contentType);
    out.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &[key, value] : reply.headers)
      out.writeHeader(key, value);
    out.writeBody(reply.body);
  };
  if (reply.delayMs <= 0) {
    write(*held);
    return;
  }
  // The server keeps the responder, and the timer dies with the server: a reply still due
  // when a test drops its server is never written to a closed connection.
  QHttpServerResponder *late = held.get();
  parked_.push_back(std::move(held));
  QTimer::singleShot(reply.delayMs, this, [late, write] { write(*late); });
}

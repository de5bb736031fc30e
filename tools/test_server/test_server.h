// A small HTTP server for tests and the development server: canned replies
// by method and path, and a record of every request it received.
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerResponder>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

struct MultipartPart {
  QByteArray name, fileName, contentType, data;
};

struct RecordedRequest {
  QByteArray method;  // "GET", "POST", …
  QByteArray path;    // as sent, percent-encoding kept
  QByteArray query;   // as sent, without "?"
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  QByteArray header(const QByteArray &name) const; // case-insensitive; empty when missing
  bool hasHeader(const QByteArray &name) const;
  nlohmann::json json() const;                     // the body as JSON (discarded value when not JSON)
  QList<MultipartPart> parts() const;              // the body as a multipart form, in order
};

struct CannedReply {
  int status = 200;
  QByteArray body = "{}";
  QByteArray contentType = "application/json";
  QList<QPair<QByteArray, QByteArray>> headers;
  bool never = false;  // keep the connection open and never answer
  int delayMs = 0;

  static CannedReply json(const nlohmann::json &value, int status = 200);
  static CannedReply raw(const QByteArray &body, int status = 200, const QByteArray &type = "application/json");
};

class TestServer : public QAbstractHttpServer {
public:
  using Handler = std::function<CannedReply(const RecordedRequest &)>;

  explicit TestServer(quint16 port = 0);
  QString base() const;  // "http://127.0.0.1:PORT"
  quint16 port() const { return port_; }

  void route(const QByteArray &method, const QByteArray &path, Handler handler);
  void reply(const QByteArray &method, const QByteArray &path, CannedReply reply);
  void replyJson(const QByteArray &method, const QByteArray &path, const nlohmann::json &value, int status = 200);
  // Loads "METHOD /path" → {"status": n, "body": json} entries from a JSON file.
  bool loadRoutes(const QString &file);
  void clearRoutes();

  const QList<RecordedRequest> &requests() const { return requests_; }
  RecordedRequest last() const { return requests_.isEmpty() ? RecordedRequest{} : requests_.last(); }
  QList<RecordedRequest> requestsTo(const QByteArray &path) const;
  void clearRequests() { requests_.clear(); }
  // Called with every request as it arrives (a log of a long run, for instance).
  void setRequestObserver(std::function<void(const RecordedRequest &)> observer) { observer_ = std::move(observer); }
  bool waitForRequests(int count, int timeoutMs = 5000);

protected:
  bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
  void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
  void send(QHttpServerResponder &&responder, const CannedReply &reply);

  quint16 port_ = 0;
  QMap<QByteArray, Handler> routes_;
  QList<RecordedRequest> requests_;
  std::vector<std::unique_ptr<QHttpServerResponder>> parked_;
  std::function<void(const RecordedRequest &)> observer_;
};

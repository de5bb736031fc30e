// The one HTTP transport of the social app: JSON and multipart requests,
// the session cookie, and error statuses turned into ApiException.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include "json_meta.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

using Json = nlohmann::json;                 // a reply object, read
using JsonBody = nlohmann::ordered_json;     // a request body, written in field order
using TextMap = std::vector<std::pair<QString, QString>>; // ordered text → text (query, form fields)

// A failed server call: status 400 or more.
class ApiException : public std::exception {
public:
  ApiException(int status, QString message, QString code);
  int status;
  QString message;
  QString code;
  const char *what() const noexcept override { return what_.c_str(); }

private:
  std::string what_;
};

// No reply came: the connection, TLS or the transfer failed, or a file part could not be read.
class NetworkError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A reply came but a record could not be read from it.
class ReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct UploadFile {
  QString name;
  std::optional<QString> path;
  std::optional<QByteArray> bytes;
};

using UploadFiles = std::vector<std::pair<QString, UploadFile>>; // (form-field name, file), in order

class Api : public QObject {
  Q_OBJECT
public:
  // base: "https://host" without a trailing slash.
  explicit Api(QString base, QObject *parent = nullptr);

  // A request on which no byte moves for this long ends as a NetworkError.
  static constexpr int inactivityLimitMs = 30000;

  QCoro::Task<Json> get(QString path, TextMap query = {});
  QCoro::Task<Json> postJson(QString path, JsonBody body = JsonBody::object(), TextMap query = {});
  QCoro::Task<Json> upload(QString path, TextMap fields, UploadFiles files);
  Q_INVOKABLE QString abs(const QString &path) const;

  const QString &base() const { return base_; }
  const std::optional<QString> &token() const { return token_; }
  void setToken(std::optional<QString> token) { token_ = std::move(token); }
  const QString &cookieName() const { return cookieName_; }
  void setCookieName(QString name) { cookieName_ = std::move(name); }
  QNetworkAccessManager *client() const { return client_; }

  // The built-in server address, or PELORA_SERVER from the environment.
  static QString defaultBase();

private:
  QUrl uri(const QString &path, const TextMap &query = {}) const;
  QNetworkRequest request(const QUrl &url) const;
  static Json decode(QNetworkReply *reply);
  static QCoro::Task<Json> finish(QNetworkReply *reply);

  QString base_;
  std::optional<QString> token_;
  QString cookieName_ = QStringLiteral("zoru_session");
  QNetworkAccessManager *client_;
};

// The protected credential store that holds secrets such as the session token.
#pragma once

#include <QMap>
#include <QString>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

// The store could not be reached or refused the operation.
class CredentialStoreError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class CredentialStore {
public:
  virtual ~CredentialStore() = default;
  // Absent when nothing is kept under the key; throws CredentialStoreError on failure.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString secret) = 0;
  // Removing a key that holds nothing is not a failure.
  virtual QCoro::Task<> remove(QString key) = 0;
};

// The platform's store through QtKeychain (Secret Service on Linux, Credential Manager on Windows).
class KeychainStore : public CredentialStore {
public:
  explicit KeychainStore(QString service = QStringLiteral("VELUNA Pelora"));
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString secret) override;
  QCoro::Task<> remove(QString key) override;

private:
  QString service_;
};

// Kept in memory only, for tests.
class MemoryCredentialStore : public CredentialStore {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString secret) override;
  QCoro::Task<> remove(QString key) override;
  const QMap<QString, QString> &entries() const { return entries_; }

private:
  QMap<QString, QString> entries_;
};

/*
 * Keeps secrets in the platform's keychain or in memory behind one coroutine interface. Each
 * keychain call makes a job with makeJob(), fills it in, waits for it in run() and then reads the
 * outcome from it. A missing entry is a normal result for read and remove; other errors become
 * CredentialStoreError through fail().
 */
#include "credential_store.h"

#include <QTimer>
#include <memory>

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// The waiting coroutine may resume inside the job's finished signal, so deletion is left to the
// event loop.
struct JobDeleter {
  void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString &service, const QString &key) {
  std::unique_ptr<JobType, JobDeleter> job(new JobType(service));
  // The caller still reads the error and the text after the job has finished, so the job must not
  // delete itself.
  job->setAutoDelete(false);
  // Never let the library keep the secret in a plain file when no keyring answers.
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

// Starts the job once the caller is waiting, so a quick finish is not missed.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job) {
  // The start waits for the event loop, so one must be running. With job as context, the call is
  // dropped if the job is gone first.
  QTimer::singleShot(0, job, &QKeychain::Job::start);
  co_await qCoro(job, &QKeychain::Job::finished);
  co_return job->error();
}

[[noreturn]] void fail(const char *what, const QKeychain::Job *job) {
  throw CredentialStoreError(std::string(what) + ": " + job->errorString().toStdString());
}

} // namespace

KeychainStore::KeychainStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  const QKeychain::Error error = co_await run(job.get());
  if (error == QKeychain::EntryNotFound)
    co_return std::nullopt;
  if (error != QKeychain::NoError)
    fail("credential read failed", job.get());
  co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString secret) {
  auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  // The secret must be set before run() starts the job.
  job->setTextData(secret);
  if (co_await run(job.get()) != QKeychain::NoError)
    fail("credential write failed", job.get());
}

QCoro::Task<> KeychainStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  const QKeychain::Error error = co_await run(job.get());
  if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
    fail("credential removal failed", job.get());
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
  // Tested first because value() gives an empty text for a missing key, which would look like a
  // stored one.
  if (!entries_.contains(key))
    co_return std::nullopt;
  co_return entries_.value(key);
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString secret) {
  entries_.insert(key, secret);
  // Makes this a coroutine even though it has nothing to wait for.
  co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
  entries_.remove(key);
  co_return;
}

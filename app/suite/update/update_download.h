// Downloading an update archive into the updates folder: to a ".part" file, checked for size
// and digest, then moved over the archive.
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <stdexcept>

struct ZoruUpdate;

class DownloadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct DownloadLimits {
  std::chrono::milliseconds headers{30'000};  // until the reply begins
  std::chrono::milliseconds betweenChunks{60'000};
};

using DownloadProgress = std::function<void(double fraction)>;

// The verified archive's path; throws DownloadError on any failure.
QCoro::Task<QString> downloadZoruUpdate(ZoruUpdate offer, DownloadProgress progress = {}, DownloadLimits limits = {});

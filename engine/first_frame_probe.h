// Start-up benchmark hook (bench/startup): with PELORA_BENCH_FIRST_FRAME=1 a window prints
// "first-frame <ms since process start> <VmHWM kB> <wall clock us>" on its first frame, then
// "settled <VmRSS kB> <VmHWM kB>" PELORA_BENCH_SETTLE_MS later (default 0: not printed), and the
// program ends. Without the variable nothing is connected.
#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pelora_bench {

inline long statusKb(const char *field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0)
      return std::stol(line.substr(std::char_traits<char>::length(field)));
  return -1;
}

inline long peakMemoryKb() { return statusKb("VmHWM:"); }

// Memory once the first screen has settled (late loads, first animations), then the end.
inline void reportSettledAndExit() {
  const int settleMs = qEnvironmentVariableIntValue("PELORA_BENCH_SETTLE_MS");
  const auto finish = [] {
    if (qEnvironmentVariableIntValue("PELORA_BENCH_SETTLE_MS") > 0) {
      std::fprintf(stderr, "settled %ld %ld\n", statusKb("VmRSS:"), peakMemoryKb());
      std::fflush(stderr);
    }
    QCoreApplication::exit(0);
  };
  QTimer::singleShot(settleMs, qApp, finish);
}

// Kernel start time of the process, so dynamic loading counts too; clock-tick resolution.
inline double msSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  const std::string text{std::istreambuf_iterator<char>(stat), {}};
  const auto nameEnd = text.rfind(')'); // the command name may hold blanks
  if (nameEnd == std::string::npos)
    return -1;
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string field;
  for (int index = 3; index <= 22; ++index) // field 22 is starttime
    fields >> field;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6 - std::stod(field) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

inline long long wallClockUs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

inline void reportFirstFrameIfAsked(QQuickWindow *window) {
  if (!window || qgetenv("PELORA_BENCH_FIRST_FRAME") != "1")
    return;
  // Direct: frameSwapped comes from the render thread and the time is taken there.
  QObject::connect(
      window, &QQuickWindow::frameSwapped, qApp,
      [] {
        const long long wall = wallClockUs();
        const double ms = msSinceProcessStart();
        std::fprintf(stderr, "first-frame %.1f %ld %lld\n", ms, peakMemoryKb(), wall);
        std::fflush(stderr);
        QMetaObject::invokeMethod(qApp, &reportSettledAndExit, Qt::QueuedConnection);
      },
      Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace pelora_bench

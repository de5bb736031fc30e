// Start-up benchmark hook (bench/startup): with PELORA_BENCH_FIRST_FRAME=1 a window prints
// "first-frame <ms since process start> <VmHWM kB> <wall clock us>" on its first frame, then the
// program ends. Without the variable nothing is connected.
#pragma once

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pelora_bench {

inline long peakMemoryKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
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
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
      },
      Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace pelora_bench

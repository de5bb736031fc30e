// A local port that nothing listens on, for "connection refused" cases.
#pragma once

#include <QHostAddress>
#include <QTcpServer>

inline quint16 closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

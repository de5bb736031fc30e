// Small text formats shared by screens.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace vformat {

// Media clock: "4:07" under an hour, "1:02:03" from an hour on. Negative durations show "0:00".
QString clock(std::chrono::milliseconds duration);

} // namespace vformat

// QML access: VFormat.clock(milliseconds).
class VFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE QString clock(qint64 milliseconds) const;
};

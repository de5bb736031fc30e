// Screen tests: any warning (QML or otherwise) fails the running test.
#pragma once

#include <QRegularExpression>
#include <QTest>

inline void failOnAnyWarning() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

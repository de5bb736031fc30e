// A file filter's patterns ("*.jpg;*.png") as the platform's file dialog matches them.
#pragma once

#include <QString>

QString dialogPatterns(const QString &patterns);

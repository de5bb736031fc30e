/*
 * Keeps one replaceable pointer that decides which system every caller gets.
 */
#include "suite_system.h"

namespace {
SuiteSystem *chosen = nullptr;
}

SuiteSystem &suiteSystem() { return chosen ? *chosen : platformSuiteSystem(); }

void setSuiteSystem(SuiteSystem *system) { chosen = system; }

// Finds a function the running engine exports, by name; one file per system beside this one.
#pragma once

void *engineSymbol(const char *name);

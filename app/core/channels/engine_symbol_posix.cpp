/*
 * Searches the symbols visible across the process; null when none matches.
 */
#include "engine_symbol.h"

#include <dlfcn.h>

void *engineSymbol(const char *name) {
  return dlsym(RTLD_DEFAULT, name);
}

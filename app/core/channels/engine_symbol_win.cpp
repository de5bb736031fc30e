/*
 * Looks only in an already loaded pelora_engine.dll, without loading it.
 */
#include "engine_symbol.h"

#include <windows.h>

void *engineSymbol(const char *name) {
  HMODULE engine = GetModuleHandleW(L"pelora_engine.dll");
  return engine ? reinterpret_cast<void *>(GetProcAddress(engine, name)) : nullptr;
}

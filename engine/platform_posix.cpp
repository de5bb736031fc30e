/*
 * Loads the application library through the dynamic loader and answers the host-window questions
 * with fixed values, because the view has its own top-level window here.
 */
#include "platform.h"

#include <dlfcn.h>

namespace pelora_platform {

void *openLibrary(const std::string &path, std::string *error) {
  void *library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!library && error) {
    // dlerror clears its message when read, so one call serves both the test and the copy.
    const char *text = dlerror();
    *error = text ? text : "cannot load " + path;
  }
  return library;
}

void *findSymbol(void *library, const char *name) {
  return library ? dlsym(library, name) : nullptr;
}

std::string libraryFile(const std::string &path) {
  return path;
}

bool viewLivesInHostWindow() {
  return false;
}

void *hostWindowOf(void *) {
  return nullptr;
}

void fillHostWindow(void *) {}

// Outside Windows a monitor handle means nothing; the engine asks its screen.
unsigned monitorDpi(void *) {
  return 0;
}

} // namespace pelora_platform

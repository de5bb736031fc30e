// What the engine needs from the operating system: loading the application
// library and a monitor's DPI. One file per system beside this one.
#pragma once

#include <string>

namespace pelora_platform {

// Opens a library by its UTF-8 path; nullptr on failure with *error set.
void *openLibrary(const std::string &path, std::string *error);
void *findSymbol(void *library, const char *name);
// The file the settings' application library names on this system.
std::string libraryFile(const std::string &path);
// On Windows the host embeds the view's native window in its own window.
bool viewLivesInHostWindow();
void *hostWindowOf(void *window); // the native parent of a native window, or nullptr
void fillHostWindow(void *window); // sizes a native child to its parent's client area
// DPI of a monitor (an HMONITOR on Windows); 0 when the system cannot tell.
unsigned monitorDpi(void *monitor);

} // namespace pelora_platform

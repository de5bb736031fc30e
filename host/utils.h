// Console and command-line helpers of the Windows host.
#ifndef PELORA_HOST_UTILS_H
#define PELORA_HOST_UTILS_H

#include <string>
#include <vector>

void openDebugConsole();
std::vector<std::string> commandLineArguments();
std::string toUtf8(const wchar_t *text);

#endif

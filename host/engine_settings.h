// Start-up settings handed to the UI engine.
#ifndef PELORA_HOST_ENGINE_SETTINGS_H
#define PELORA_HOST_ENGINE_SETTINGS_H

#include <string>
#include <vector>

struct EngineSettings {
  std::wstring assetFolder;
  std::wstring icuDataFile;
  std::wstring appLibrary;
  std::string entryPoint;                 // empty: the library's default entry
  std::vector<std::string> entryArguments;  // UTF-8
  int options = 0;                        // engine defaults
};

#endif

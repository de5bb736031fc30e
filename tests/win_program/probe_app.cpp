// A stand-in application library: says what its entry point was given.
#include "pelora_app_entry.h"

#include <cstdio>

extern "C" PELORA_APP_EXPORT int pelora_main(const PeloraAppContext *context) {
  std::printf("entry view %d argc %d arg0 %s\n", context && context->view ? 1 : 0, context ? context->argc : -1,
              context && context->argc > 0 ? context->argv[0] : "");
  std::fflush(stdout);
  return 0;
}

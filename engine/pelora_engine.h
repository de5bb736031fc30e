/* The UI engine's embedding interface.
 *
 * Plain C so the Win32 host, the plug-ins and the test engine can use it
 * without Qt. Texts are UTF-8 unless a field says otherwise; paths are
 * wide on Windows (as the host builds them) and narrow elsewhere. */
#ifndef PELORA_ENGINE_H
#define PELORA_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#  if defined(PELORA_ENGINE_BUILD)
#    define PELORA_ENGINE_API __declspec(dllexport)
#  else
#    define PELORA_ENGINE_API __declspec(dllimport)
#  endif
typedef wchar_t PeloraPathChar;
#else
#  define PELORA_ENGINE_API __attribute__((visibility("default")))
typedef char PeloraPathChar;
#endif

typedef struct PeloraEngine *PeloraEngineRef;
typedef struct PeloraViewController *PeloraViewControllerRef;
typedef struct PeloraView *PeloraViewRef;
typedef struct PeloraRegistrar *PeloraRegistrarRef;
typedef struct PeloraMessenger *PeloraMessengerRef;
typedef struct PeloraResponder *PeloraResponderRef;

/* Start-up settings, in the order the host fills them. */
typedef struct {
  size_t struct_size;                  /* sizeof(PeloraEngineSettings) */
  /* Relative paths are taken from the program's own folder, not the working folder. */
  const PeloraPathChar *asset_folder;  /* e.g. "data/bundle" */
  const PeloraPathChar *icu_data_file; /* may name a missing file */
  const PeloraPathChar *app_library;   /* e.g. "data/app.so" */
  const char *entry_point;             /* NULL or "" = the default entry */
  int entry_argc;
  const char **entry_argv;             /* UTF-8 arguments */
  int options;                         /* further start options; 0 = defaults */
} PeloraEngineSettings;

/* The application library's default entry point name. */
#define PELORA_DEFAULT_ENTRY_POINT "pelora_main"

/* Engine and view controller. A controller owns its engine. */
PELORA_ENGINE_API PeloraEngineRef pelora_engine_create(const PeloraEngineSettings *settings);
PELORA_ENGINE_API void pelora_engine_destroy(PeloraEngineRef engine);
/* Creates the view of the given size and runs the engine (loads the
 * application library, calls its entry point). NULL when that fails;
 * the engine is then destroyed too. */
PELORA_ENGINE_API PeloraViewControllerRef pelora_view_controller_create(int width, int height,
                                                                        PeloraEngineRef engine);
PELORA_ENGINE_API void pelora_view_controller_destroy(PeloraViewControllerRef controller);
PELORA_ENGINE_API PeloraEngineRef pelora_view_controller_engine(PeloraViewControllerRef controller);
PELORA_ENGINE_API PeloraViewRef pelora_view_controller_view(PeloraViewControllerRef controller);
PELORA_ENGINE_API void pelora_view_controller_force_redraw(PeloraViewControllerRef controller);
/* Offers a top-level window message; returns 1 when consumed, with *result set. */
PELORA_ENGINE_API int pelora_view_controller_offer_message(PeloraViewControllerRef controller,
                                                           void *window, unsigned message,
                                                           uintptr_t wparam, intptr_t lparam,
                                                           intptr_t *result);
/* The view's native window (an HWND on Windows, an X11/Wayland id elsewhere). */
PELORA_ENGINE_API void *pelora_view_native_window(PeloraViewRef view);

/* Reads the system's fonts again; the program's own fonts (under the resource folder ":/fonts") stay. */
PELORA_ENGINE_API void pelora_engine_reload_system_fonts(PeloraEngineRef engine);
/* Calls back once, at the engine's next frame. */
PELORA_ENGINE_API void pelora_engine_on_next_frame(PeloraEngineRef engine,
                                                   void (*callback)(void *user), void *user);
PELORA_ENGINE_API PeloraRegistrarRef pelora_engine_registrar(PeloraEngineRef engine,
                                                             const char *plugin_name);
/* A monitor's DPI (an HMONITOR on Windows; NULL = the primary screen). */
PELORA_ENGINE_API unsigned pelora_monitor_dpi(void *monitor);
/* Re-binds the engine's output streams after the host made a console. */
PELORA_ENGINE_API void pelora_engine_resync_output_streams(void);

/* Message channels. A plug-in registers a handler under a channel name;
 * messages and replies are UTF-8 JSON texts. */
typedef void (*PeloraMessageHandler)(const char *channel, const char *message,
                                     PeloraResponderRef responder, void *user);
PELORA_ENGINE_API PeloraMessengerRef pelora_registrar_messenger(PeloraRegistrarRef registrar);
PELORA_ENGINE_API void pelora_messenger_set_handler(PeloraMessengerRef messenger, const char *channel,
                                                    PeloraMessageHandler handler, void *user);
/* Sends a message to the channel's handler; a missing channel gets an error reply. */
PELORA_ENGINE_API void pelora_engine_send(const char *channel, const char *message,
                                          void (*on_reply)(const char *reply, void *user), void *user);
/* Every message gets exactly one reply, now or later, on the UI thread. */
PELORA_ENGINE_API void pelora_responder_reply(PeloraResponderRef responder, const char *reply);

#ifndef _WIN32
/* Outside Windows the engine owns the top-level window and its loop. */
PELORA_ENGINE_API void pelora_view_set_title(PeloraViewRef view, const char *title);
PELORA_ENGINE_API void pelora_view_set_geometry(PeloraViewRef view, int x, int y, int width, int height);
PELORA_ENGINE_API void pelora_view_prepare(PeloraViewRef view); /* mapped but not yet shown */
PELORA_ENGINE_API int pelora_view_reveal(PeloraViewRef view);   /* 1 when it was visible before */
/* Runs the event loop until the view's window is closed; returns the loop's code. */
PELORA_ENGINE_API int pelora_engine_run(PeloraEngineRef engine);
#endif

#ifdef __cplusplus
}
#endif

#endif

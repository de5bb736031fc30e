// The engine on Qt Quick: one application object per process, one view per controller.
#ifndef _WIN32
#include "first_frame_probe.h" // the start-up bench reads /proc: Linux only
#endif
#include "pelora_app_entry.h"
#include "pelora_engine.h"
#include "platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickView>
#include <QScreen>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Maps a channel name to its one handler. The user pointer is handed back untouched on each call,
// so it must stay valid while the handler is registered.
struct PeloraMessenger {
  struct Handler {
    PeloraMessageHandler fn;
    void *user;
  };
  std::map<std::string, Handler> handlers;
};

struct PeloraRegistrar {
  std::string name;
  PeloraMessenger *messenger;
};

// Carries one pending reply. It is allocated for each send and freed by pelora_responder_reply, so
// a handler must answer exactly once, even if the sender gave no callback.
struct PeloraResponder {
  PeloraReplyCallback onReply;
  void *user;
};

// The argv pointers refer to the strings in args, so args must not change once argv is filled. The
// view is a QPointer and turns null if Qt deletes the window first.
struct PeloraEngine {
  std::string assetFolder, icuDataFile, appLibrary, entryPoint;
  std::vector<std::string> args;
  std::vector<const char *> argv;
  std::map<std::string, std::unique_ptr<PeloraRegistrar>> registrars;
  QPointer<QQuickView> view;
};

struct PeloraView {
  QQuickView *window;
  bool prepared = false; // shown transparent, waiting for its first frame
};

// Destroying the controller also destroys its engine. The view is stored inside, so a
// PeloraViewRef is valid only as long as its controller.
struct PeloraViewController {
  PeloraEngine *engine;
  PeloraView view;
};

namespace {

// One instance serves the whole process, so handlers are shared between engines and outlive them.
PeloraMessenger &messenger() {
  static PeloraMessenger instance;
  return instance;
}

void ensureApplication() {
  if (QGuiApplication::instance())
    return;
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all three
  // must be static.
  static int argc = 1;
  static char name[] = "pelora_desktop";
  static char *argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

std::string fromPath(const PeloraPathChar *path) {
  if (!path)
    return {};
#ifdef _WIN32
  return QString::fromWCharArray(path).toStdString();
#else
  return path;
#endif
}

// The host's "data" paths are relative to the program's folder, wherever it was started from.
std::string besideProgram(const std::string &path) {
  // Needs the application object for its folder. With the program in /opt/app, "data" becomes
  // /opt/app/data; empty and absolute paths come back unchanged.
  const QString given = QDir::fromNativeSeparators(QString::fromStdString(path));
  if (given.isEmpty() || QDir::isAbsolutePath(given))
    return path;
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(given).toStdString();
}

void resolvePaths(PeloraEngine *engine) {
  engine->assetFolder = besideProgram(engine->assetFolder);
  engine->icuDataFile = besideProgram(engine->icuDataFile);
  engine->appLibrary = besideProgram(engine->appLibrary);
}

// Succeeds only if the library's entry point is found and returns 0. The view must exist by now,
// because the entry point receives it through the context.
bool runApplication(PeloraEngine *engine) {
  resolvePaths(engine);
  std::string error;
  void *library = pelora_platform::openLibrary(pelora_platform::libraryFile(engine->appLibrary), &error);
  const std::string entryName = engine->entryPoint.empty() ? PELORA_DEFAULT_ENTRY_POINT : engine->entryPoint;
  auto entry = reinterpret_cast<PeloraAppEntry>(pelora_platform::findSymbol(library, entryName.c_str()));
  if (!entry) {
    std::cerr << (library ? "no entry point " + entryName + " in " + engine->appLibrary : error) << std::endl;
    return false;
  }
  // The context lives only during the entry call, while the strings it points to last as long as
  // the engine. The argument list has no closing null, so readers must go by the count.
  const PeloraAppContext context{engine->view, engine->assetFolder.c_str(), int(engine->argv.size()),
                                 engine->argv.data(), &pelora_engine_send,
                                 &pelora_texture_frame, &pelora_texture_watch};
  return entry(&context) == 0;
}

void addProgramFonts() {
  QDirIterator fonts(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (fonts.hasNext())
    QFontDatabase::addApplicationFont(fonts.next());
}

// The host puts the view's window inside its own; Qt must know, or it keeps treating
// the view as a top-level window of its own.
void followHostWindow(QQuickView *view) {
  // An existing parent means that the view was already attached, so callers may repeat this call
  // until the host has placed the window.
  if (!pelora_platform::viewLivesInHostWindow() || !view || view->parent())
    return;
  void *host = pelora_platform::hostWindowOf(reinterpret_cast<void *>(view->winId()));
  if (!host)
    return;
  view->setParent(QWindow::fromWinId(reinterpret_cast<WId>(host)));
  view->show();
  pelora_platform::fillHostWindow(reinterpret_cast<void *>(view->winId()));
}

} // namespace

extern "C" {

// The handler runs inside this call and may reply at once, so onReply can fire before send
// returns. An unknown channel gets an error reply the same way.
void pelora_engine_send(const char *channel, const char *message, PeloraReplyCallback onReply, void *user) {
  auto *responder = new PeloraResponder{onReply, user};
  auto it = messenger().handlers.find(channel ? channel : "");
  if (it == messenger().handlers.end()) {
    pelora_responder_reply(responder, R"({"error":{"code":"no_channel","message":"No such channel"}})");
    return;
  }
  it->second.fn(channel, message ? message : "{}", responder, it->second.user);
}

PeloraEngineRef pelora_engine_create(const PeloraEngineSettings *settings) {
  if (!settings)
    return nullptr;
  auto *engine = new PeloraEngine;
  engine->assetFolder = fromPath(settings->asset_folder);
  engine->icuDataFile = fromPath(settings->icu_data_file);
  engine->appLibrary = fromPath(settings->app_library);
  engine->entryPoint = settings->entry_point ? settings->entry_point : "";
  for (int i = 0; i < settings->entry_argc; ++i)
    engine->args.emplace_back(settings->entry_argv[i] ? settings->entry_argv[i] : "");
  // A second pass, because growing args can move its strings and leave earlier c_str() pointers
  // dangling.
  for (const auto &arg : engine->args)
    engine->argv.push_back(arg.c_str());
  return engine;
}

void pelora_engine_destroy(PeloraEngineRef engine) {
  if (!engine)
    return;
  delete engine->view.data();
  delete engine;
}

// Takes over the engine. If the application fails to start, the engine is destroyed before null is
// returned, so the caller must not use or destroy it again.
PeloraViewControllerRef pelora_view_controller_create(int width, int height, PeloraEngineRef engine) {
  if (!engine)
    return nullptr;
  ensureApplication();
  engine->view = new QQuickView;
  engine->view->setResizeMode(QQuickView::SizeRootObjectToView);
  engine->view->resize(width, height);
#ifndef _WIN32
  pelora_bench::reportFirstFrameIfAsked(engine->view);
#endif
  if (!runApplication(engine)) {
    pelora_engine_destroy(engine);
    return nullptr;
  }
  return new PeloraViewController{engine, {engine->view}};
}

void pelora_view_controller_destroy(PeloraViewControllerRef controller) {
  if (!controller)
    return;
  pelora_engine_destroy(controller->engine);
  delete controller;
}

PeloraEngineRef pelora_view_controller_engine(PeloraViewControllerRef controller) {
  return controller ? controller->engine : nullptr;
}

PeloraViewRef pelora_view_controller_view(PeloraViewControllerRef controller) {
  return controller ? &controller->view : nullptr;
}

void pelora_view_controller_force_redraw(PeloraViewControllerRef controller) {
  if (!controller || !controller->engine->view)
    return;
  followHostWindow(controller->engine->view);
  controller->engine->view->update();
}

int pelora_view_controller_offer_message(PeloraViewControllerRef, void *, unsigned, uintptr_t, intptr_t,
                                         intptr_t *) {
  return 0; // Qt reads its own window messages
}

void *pelora_view_native_window(PeloraViewRef view) {
  return view && view->window ? reinterpret_cast<void *>(view->window->winId()) : nullptr;
}

void pelora_engine_reload_system_fonts(PeloraEngineRef) {
  // Dropping the application fonts is what makes Qt read the system's fonts again;
  // the program's own (its resources' font folder) are added back at once.
  QFontDatabase::removeAllApplicationFonts();
  addProgramFonts();
}

void pelora_engine_on_next_frame(PeloraEngineRef engine, void (*callback)(void *), void *user) {
  if (!engine || !engine->view || !callback)
    return;
  // Comes first because the check below depends on whether the view has a parent.
  followHostWindow(engine->view);
  // A view inside a hidden host window is not exposed and draws nothing until the host shows it.
  if (engine->view->parent() && !engine->view->isExposed()) {
    // Queued rather than called directly, so the callback does not run inside this function on
    // either path.
    QMetaObject::invokeMethod(qApp, [callback, user] { callback(user); }, Qt::QueuedConnection);
    return;
  }
  // The signal can come from the render thread; queueing to qApp moves the callback to the
  // application's thread. It fires once, and no frame is requested here.
  QObject::connect(
      engine->view.data(), &QQuickWindow::frameSwapped, qApp, [callback, user] { callback(user); },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

PeloraRegistrarRef pelora_engine_registrar(PeloraEngineRef engine, const char *plugin_name) {
  if (!engine || !plugin_name)
    return nullptr;
  // A repeated name returns the same registrar. The engine owns it, and the pointer stays valid as
  // the map grows.
  auto &slot = engine->registrars[plugin_name];
  if (!slot)
    slot.reset(new PeloraRegistrar{plugin_name, &messenger()});
  return slot.get();
}

unsigned pelora_monitor_dpi(void *monitor) {
  // Zero from the platform means no answer; the primary screen is asked next, and 96 is the last
  // resort.
  if (const unsigned dpi = pelora_platform::monitorDpi(monitor))
    return dpi;
  ensureApplication();
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? unsigned(screen->logicalDotsPerInch()) : 96u;
}

void pelora_engine_resync_output_streams(void) {
  std::ios::sync_with_stdio(true);
}

PeloraMessengerRef pelora_registrar_messenger(PeloraRegistrarRef registrar) {
  return registrar ? registrar->messenger : nullptr;
}

void pelora_messenger_set_handler(PeloraMessengerRef target, const char *channel, PeloraMessageHandler handler,
                                  void *user) {
  if (!target || !channel)
    return;
  // Setting a handler replaces the channel's previous one; a null handler removes it.
  if (handler)
    target->handlers[channel] = {handler, user};
  else
    target->handlers.erase(channel);
}

void pelora_responder_reply(PeloraResponderRef responder, const char *reply) {
  if (!responder)
    return;
  if (responder->onReply)
    responder->onReply(reply ? reply : "{}", responder->user);
  delete responder;
}

#ifndef _WIN32
void pelora_view_set_title(PeloraViewRef view, const char *title) {
  if (view && view->window)
    view->window->setTitle(QString::fromUtf8(title));
}

void pelora_view_set_geometry(PeloraViewRef view, int x, int y, int width, int height) {
  if (view && view->window)
    view->window->setGeometry(x, y, width, height);
}

void pelora_view_prepare(PeloraViewRef view) {
  // Mapped but transparent, so the first frame is drawn before the user sees anything.
  if (!view || !view->window)
    return;
  view->window->setOpacity(0.0);
  view->window->show();
  // Lets reveal tell a window closed while transparent from one that was never shown.
  view->prepared = true;
}

int pelora_view_reveal(PeloraViewRef view) {
  if (!view || !view->window)
    return 0;
  // Read before the opacity changes below. A prepared window is visible at opacity 0, so its first
  // reveal returns 0 and a second returns 1.
  const bool wasVisible = view->window->isVisible() && view->window->opacity() > 0.0;
  // Closed while still transparent: showing it again would undo the close and keep the run going.
  if (view->prepared && !view->window->isVisible())
    return 0;
  view->window->setOpacity(1.0);
  view->window->showNormal();
  return wasVisible ? 1 : 0;
}

int pelora_engine_run(PeloraEngineRef) {
  return QGuiApplication::exec();
}
#endif
}

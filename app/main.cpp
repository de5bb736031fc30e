// The application library's entry point.
#include "pelora_app.h"

#include "pelora_app_entry.h"

#include <QFontDatabase>
#include <QQuickStyle>
#include <QQuickView>

extern "C" __attribute__((visibility("default"))) int pelora_main(const PeloraAppContext *context) {
  if (!context || !context->view)
    return 1;
  // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
  QQuickStyle::setStyle("Material");
  QFontDatabase::addApplicationFont(":/fonts/MaterialIcons-Regular.ttf");
  // The view is the parent and deletes the root with itself.
  auto *root = new PeloraApp(*context, context->view);
  return root->start() ? 0 : 1;
}

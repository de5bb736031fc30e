// The application library's entry point.
#include "channels.h"
#include "i18n.h"
#include "pelora_app.h"
#include "video_textures.h"

#include "pelora_app_entry.h"

#include <QFontDatabase>
#include <QQuickStyle>
#include <QQuickView>

// The style must be set before any QML importing Quick Controls loads, so start() runs last.
// Returns 1 without a context or view, or when start() fails, else 0. The view, as parent, owns
// the root.
extern "C" PELORA_APP_EXPORT int pelora_main(const PeloraAppContext *context) {
  if (!context || !context->view)
    return 1;
  setChannelSend(context->send);
  setTextureAccess(context->textureFrame, context->watchTexture);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  i18n::initI18n(QString::fromUtf8(context->assetFolder));
  auto *root = new PeloraApp(*context, context->view);
  return root->start() ? 0 : 1;
}

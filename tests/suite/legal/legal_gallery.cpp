// Shows the rules screen or the report sheet with sample data, for looking at them by eye:
//   legal_gallery rules|report [light] [filled]
#include "zoru_legal_report.h"
#include "zoru_legal_rules.h"
#include "test_server.h"
#include "theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

namespace {

// Serves one made-up status from a local test server and opens either the rules screen or the
// report sheet over a blank home page, in a window that stays until it is closed. The command line
// picks the view, the colours and whether some fields are filled in. `main` sets style, icon font
// and theme first, then starts the server, points an Api at it, builds the page frame and asks for
// the view. Server, Api and window are locals of `main`, so they last as long as the event loop.
nlohmann::json sampleStatus() {
  return {{"platform",
           {{"accepted", false},
            {"reason", "reminder"},
            {"points",
             {"Treat everyone with respect: no harassment, threats or hate.",
              "Share only what you have the right to share.", "No fraud, scams or misleading claims.",
              "Content made with AI must carry the AI-made label."}},
            {"accept_text", "I have read and accept the platform rules."},
            {"privacy_text", "I have read the privacy notice and agree to how my data is used."}}},
          {"social",
           {{"accepted", false},
            {"points", {"Post only your own photos and videos.", "No nudity or graphic violence."}},
            {"accept_text", "I accept the rules for sharing posts."}}},
          {"links", {{"guidelines", "/legal/guidelines"}, {"privacy", "/legal/privacy"}}},
          {"report_reasons",
           {{{"key", "spam"}, {"label", "Spam or a scam"}},
            {{"key", "hate"}, {"label", "Hate speech or symbols"}},
            {{"key", "nudity"}, {"label", "Nudity or sexual content"}},
            {{"key", "violence"}, {"label", "Violence or threats"}},
            {{"key", "false"}, {"label", "False information"}},
            {{"key", "other"}, {"label", "Something else"}}}}};
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  // The controls' style has to be chosen before QML that imports Qt Quick Controls is loaded; a
  // later call has no effect.
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
  // Dark unless `light` is given, and set before the window reads its background colour below.
  HudTheme::instance()->setDark(!app.arguments().contains(QStringLiteral("light")));
  TestServer server;
  server.replyJson("GET", "/legal/api/status", sampleStatus());
  Api api(server.base());
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/"));
  // A null object rather than no property: QML that names `session` finds null instead of raising
  // a reference error.
  view.rootContext()->setContextProperty(QStringLiteral("session"), QVariant::fromValue<QObject *>(nullptr));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setColor(HudTheme::instance()->pageBackground());
  QQmlComponent frame(view.engine());
  frame.setData("import QtQuick\nimport QtQuick.Controls.Material\nimport Pelora\n"
                "Item { Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                "  NavHost { anchors.fill: parent; home: HudBackground {} } }",
                QUrl(QStringLiteral("qrc:/gallery/Frame.qml")));
  auto *root = qobject_cast<QQuickItem *>(frame.create());
  if (!root) {
    qWarning().noquote() << frame.errorString();
    return 1;
  }
  view.setContent(QUrl(), &frame, root);
  view.resize(900, 860);
  view.show();
  // The frame's one child is the NavHost; its `home` is the page that plays the calling screen.
  QQuickItem *screen = root->childItems().first()->property("home").value<QQuickItem *>();
  if (app.arguments().contains(QStringLiteral("report")))
    showReportSheet(screen, &api, QStringLiteral("pelora_post"), QStringLiteral("asha"), 42, QStringLiteral("/pelora/p/42"));
  else
    ensureRules(&api, screen);
  // Waits 1.5 seconds because the status request and the opening run in the event loop; a state
  // that does not exist yet would not be found and nothing would be filled.
  if (app.arguments().contains(QStringLiteral("filled")))
    QTimer::singleShot(1500, &view, [&view] {
      for (auto *rules : view.rootObject()->findChildren<RulesScreenState *>()) {
        rules->setPlatformTicked(true);
        rules->setPrivacyTicked(true);
      }
      for (auto *report : view.contentItem()->findChildren<ReportSheetState *>()) {
        // The key of the second reason in the sample status.
        report->setReason(QStringLiteral("hate"));
        report->setNote(QStringLiteral("The comments under this post keep calling names."));
      }
    });
  return app.exec();
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// Asks before an ad is stopped for good: true only from the red button.
AdsDialog {
    id: dialog
    objectName: "stopDialog"
    contentItem: Text {
        objectName: "stopMessage"
        text: I18n.t("Stop this ad for good?")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyLarge
        color: Theme.onSurface
    }
    footer: DialogButtonBox {
        background: null
        HudButton {
            objectName: "stopCancel"
            kind: "text"
            text: I18n.t("Cancel")
            onClicked: dialog.finish(false)
        }
        HudButton {
            objectName: "stopConfirm"
            fill: "#DC2626"
            ink: "white"
            text: I18n.t("Stop for good")
            onClicked: dialog.finish(true)
        }
    }
}

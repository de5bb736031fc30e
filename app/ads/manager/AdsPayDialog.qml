import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// Paying a top-up: the payment link to open (when there is one) and the reference to send.
AdsDialog {
    id: dialog
    objectName: "payDialog"
    signal openLink(string link)
    readonly property string link: props.link || ""
    title: props.title || ""
    contentItem: ColumnLayout {
        spacing: 10
        Text {
            Layout.fillWidth: true
            visible: dialog.link !== ""
            text: I18n.t("Scan with any UPI app (on a phone, press Open UPI app). Pay exactly this amount.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.onSurface
        }
        HudButton {
            objectName: "openUpi"
            visible: dialog.link !== ""
            iconName: "payments"
            text: I18n.t("Open UPI app")
            onClicked: dialog.openLink(dialog.link)
        }
        // The field's label is a sentence: written above the field, so that it is read whole.
        Text {
            Layout.fillWidth: true
            text: I18n.t("After paying, enter the UTR / reference number from your UPI app")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.onSurface
        }
        AdsField {
            id: utr
            objectName: "utrField"
            maximumLength: 22
            Accessible.name: I18n.t("After paying, enter the UTR / reference number from your UPI app")
        }
    }
    footer: DialogButtonBox {
        background: null
        HudButton {
            objectName: "payCancel"
            kind: "text"
            text: I18n.t("Cancel")
            onClicked: dialog.finish(undefined)
        }
        HudButton {
            objectName: "paySend"
            text: I18n.t("Send")
            onClicked: dialog.finish(utr.text.trim())
        }
    }
}

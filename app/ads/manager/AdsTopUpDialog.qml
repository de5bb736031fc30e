import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// "Add money": the amount in whole rupees; answers the typed digits.
AdsDialog {
    id: dialog
    objectName: "topupDialog"
    title: "➕ " + I18n.t("Add money")
    contentItem: ColumnLayout {
        spacing: 6
        AdsField {
            id: amount
            objectName: "amountField"
            label: I18n.t("Amount") + " (₹)"
            text: dialog.props.amount || ""
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            focus: true
            Component.onCompleted: forceActiveFocus()
        }
        AdsNote { text: I18n.t("Prices include 18% GST.") }
    }
    footer: DialogButtonBox {
        background: null
        HudButton {
            objectName: "topupCancel"
            kind: "text"
            text: I18n.t("Cancel")
            onClicked: dialog.finish(undefined)
        }
        HudButton {
            objectName: "topupAdd"
            text: I18n.t("Add money")
            onClicked: dialog.finish(amount.text.trim())
        }
    }
}

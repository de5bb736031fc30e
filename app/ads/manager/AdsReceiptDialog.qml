import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The receipt of a paid top-up.
AdsDialog {
    id: dialog
    objectName: "receiptDialog"
    title: props.title || ""
    contentItem: ColumnLayout {
        spacing: 6
        AdsNote { text: dialog.props.when || "" }
        AdsNote { text: I18n.t("Advertising on VELUNA apps (Ad Wallet)"); color: Theme.onSurface }
        HudDivider { Layout.fillWidth: true }
        AdsNote { objectName: "receiptTaxable"; text: dialog.props.taxable || ""; color: Theme.onSurface }
        AdsNote { objectName: "receiptGst"; text: dialog.props.gst || ""; color: Theme.onSurface }
        AdsNote { objectName: "receiptTotal"; text: dialog.props.total || ""; color: Theme.onSurface; font.bold: true }
        AdsNote { visible: text !== ""; text: dialog.props.utr || "" }
    }
    footer: DialogButtonBox {
        background: null
        HudButton {
            objectName: "receiptOk"
            kind: "text"
            text: I18n.t("OK")
            onClicked: dialog.finish(true)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The ad wallet: the balance, "Add money" and one row per payment or charge.
AdsSection {
    id: part
    property AdsScreenState adsState
    title: "2. 👛 " + I18n.t("Ad Wallet")

    Text {
        objectName: "balance"
        text: adsState.balance
        textFormat: Text.PlainText
        font.pixelSize: Theme.headlineLarge.pixelSize
        font.weight: Font.ExtraBold
        color: Theme.onSurface
    }
    AdsNote { text: adsState.walletNote }
    AdsNote {
        objectName: "needBusiness"
        visible: !adsState.hasBusiness
        text: I18n.t("Please make your business account first.")
    }
    HudButton {
        objectName: "addMoney"
        visible: adsState.hasBusiness
        iconName: "add"
        text: I18n.t("Add money")
        onClicked: adsState.addMoney()
    }
    Repeater {
        model: adsState.money
        delegate: RowLayout {
            objectName: "money-" + index
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "moneyTitle"
                    Layout.fillWidth: true
                    text: modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
                AdsNote { text: modelData.subtitle }
            }
            HudButton {
                objectName: "payButton"
                visible: modelData.action === "utr"
                kind: "text"
                text: I18n.t("Pay / send UTR")
                onClicked: adsState.pay(index)
            }
            HudButton {
                objectName: "receiptButton"
                visible: modelData.action === "receipt"
                kind: "text"
                text: I18n.t("Receipt")
                onClicked: adsState.receipt(index)
            }
            AdsChip {
                objectName: "moneyChip"
                visible: modelData.action === "chip"
                label: modelData.chip.label
                tone: modelData.chip.color
            }
        }
    }
}

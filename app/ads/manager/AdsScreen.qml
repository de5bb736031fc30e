import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The ads manager: business account, ad wallet, the user's ads and the ad rules.
// Pushed by Nav.openAds with {calls, boost}; pull down to refresh.
Page {
    id: page
    objectName: "adsScreen"
    property var calls
    property string boost: ""
    readonly property alias adsState: ads
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: "📣 " + I18n.t("Ads Manager")
        HudIconButton {
            objectName: "helpButton"
            iconName: "help_outline"
            ToolTip.text: I18n.t("How ads work")
            onClicked: ads.openHelp()
        }
    }
    background: HudBackground {}

    AdsScreenState {
        id: ads
        calls: page.calls
        boost: page.boost
        Component.onCompleted: start()
        onDialogAsked: (id, kind, props) => {
            const made = dialogs[kind].createObject(page, { request: id, props: props })
            made.open()
        }
    }
    readonly property var dialogs: ({ topup: topupDialog, pay: payDialog, receipt: receiptDialog, stop: stopDialog })

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !ads.loaded
    }

    RefreshList {
        id: list
        objectName: "adsList"
        anchors.fill: parent
        visible: ads.loaded
        model: 0
        topMargin: 12
        refreshing: ads.reloading
        onRefresh: ads.refresh()
        header: ColumnLayout {
            x: (list.width - width) / 2
            width: page.columnWidth
            spacing: 12

            Text {
                objectName: "adsOff"
                Layout.fillWidth: true
                visible: ads.adsOff
                text: I18n.t("Ads are switched off for now.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: "#DC2626"
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("Show your business to people on VELUNA Pelora, Glimvo and Moskel. Every ad is checked by our team before it runs.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
            AdsBusinessPart { Layout.fillWidth: true; adsState: ads }
            AdsWalletPart { Layout.fillWidth: true; adsState: ads }
            AdsListPart { Layout.fillWidth: true; adsState: ads }
            AdsSection {
                Layout.fillWidth: true
                title: I18n.t("Ad rules")
                AdsNote { text: "• " + I18n.t("Every ad shows the word Sponsored and your business name.") }
                AdsNote { text: "• " + I18n.t("Ads must be true and fair (ASCI code). No false claims, no fake prices.") }
                AdsNote { text: "• " + I18n.t("Ads are never shown to people under 18.") }
                AdsNote { text: "• " + I18n.t("We show ads by app, city and language only — never by religion, caste, health or other private details.") }
                AdsNote { objectName: "bannedLine"; text: ads.bannedLine }
            }
            Item { implicitHeight: 60 }
        }
    }

    Component {
        id: topupDialog
        AdsTopUpDialog { onAnswered: (request, result) => ads.answerDialog(request, result) }
    }
    Component {
        id: payDialog
        AdsPayDialog {
            onAnswered: (request, result) => ads.answerDialog(request, result)
            onOpenLink: (link) => ads.openPaymentLink(link)
        }
    }
    Component {
        id: receiptDialog
        AdsReceiptDialog { onAnswered: (request, result) => ads.answerDialog(request, result) }
    }
    Component {
        id: stopDialog
        AdsStopDialog { onAnswered: (request, result) => ads.answerDialog(request, result) }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The user's ads, each with its state, numbers and actions, and the button that makes one.
AdsSection {
    id: part
    property AdsScreenState adsState
    title: "3. 📣 " + I18n.t("My ads")
    control: HudButton {
        objectName: "makeAd"
        visible: adsState.canMakeAd
        iconName: "add"
        text: I18n.t("Make an ad")
        onClicked: adsState.newAd(-1)
    }

    AdsNote {
        objectName: "boostTip"
        visible: adsState.verified
        text: I18n.t("Tip: open your own post or video and press 🚀 Boost to show it to more people.")
    }
    AdsNote {
        objectName: "noAds"
        visible: adsState.ads.length === 0
        text: I18n.t("No ads yet.")
    }
    Repeater {
        model: adsState.ads
        delegate: HudCard {
            objectName: "ad-" + index
            Layout.fillWidth: true
            implicitHeight: adColumn.implicitHeight + 24
            ColumnLayout {
                id: adColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: modelData.headline
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: Theme.bodyLarge.pixelSize
                        color: Theme.onSurface
                    }
                    AdsChip {
                        id: adChip
                        objectName: "adChip"
                        label: modelData.chip.label
                        tone: modelData.chip.color
                    }
                    AdsNote {
                        objectName: "boostMark"
                        visible: modelData.boosted
                        height: adChip.height // centred beside the chip
                        verticalAlignment: Text.AlignVCenter
                        text: "🚀 " + I18n.t("Boost")
                    }
                }
                AdsNote { objectName: "adNumbers"; text: modelData.numbers }
                AdsNote { visible: modelData.runs !== ""; text: modelData.runs }
                AdsNote {
                    objectName: "reviewLine"
                    visible: modelData.review
                    text: "🛡️ " + I18n.t("Our team is checking this ad. It runs once approved.")
                }
                Text {
                    Layout.fillWidth: true
                    visible: modelData.remark !== ""
                    text: modelData.remark
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    HudButton {
                        objectName: "adChange"
                        visible: modelData.canEdit
                        kind: "outlined"
                        text: "✏️ " + I18n.t("Change")
                        onClicked: adsState.newAd(index)
                    }
                    HudButton {
                        objectName: "adPause"
                        visible: modelData.canPause
                        kind: "outlined"
                        text: I18n.t("Pause")
                        onClicked: adsState.changeState(index, "pause")
                    }
                    HudButton {
                        objectName: "adResume"
                        visible: modelData.canResume
                        kind: "tonal"
                        text: I18n.t("Resume")
                        onClicked: adsState.changeState(index, "resume")
                    }
                    HudButton {
                        objectName: "adStop"
                        visible: modelData.canStop
                        kind: "text"
                        ink: "#DC2626"
                        text: I18n.t("Stop for good")
                        onClicked: adsState.changeState(index, "stop")
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// One paid ad among the feed's posts.
//   SponsoredAdCard {
//       ad: model.ad                 // a FeedAd
//       hidden: model.hidden         // kept by the owner: delegates come and go
//       onHiddenByUser: feedItems.hideAd(ad.id)
//   }
Item {
    id: card
    property var ad
    property bool hidden: false
    readonly property alias adState: adState
    signal hiddenByUser()

    readonly property color amber: "#F59E0B"

    implicitHeight: adState.hidden ? note.implicitHeight + 16 : frame.implicitHeight

    SponsoredAdCardState {
        id: adState
        ad: card.ad
        hidden: card.hidden
        onHiddenByUser: card.hiddenByUser()
        onWhyAsked: whyComponent.createObject(card).open()
    }

    Text {
        id: note
        objectName: "hiddenNote"
        visible: adState.hidden
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.t("Hidden. You will not see this ad again.")
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }

    Pane {
        id: frame
        objectName: "adFrame"
        visible: !adState.hidden
        width: parent.width
        padding: 14
        Material.elevation: 0
        background: Rectangle {
            color: Theme.cardColor
            radius: 14
            border.width: 1
            border.color: Theme.alpha(card.amber, 0.5)
        }

        contentItem: ColumnLayout {
            spacing: 10
            // The feed draws the card through a layer.
            opacity: Theme.layerContentOpacity

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 20
                    color: Theme.alpha(card.amber, 0.15)
                    Text {
                        anchors.centerIn: parent
                        visible: logo.status !== Image.Ready
                        text: "🏪"
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                    }
                    Image {
                        id: logo
                        objectName: "adAvatar"
                        anchors.fill: parent
                        visible: status === Image.Ready
                        source: RoundedPictures.source(adState.avatarUrl, 0.5)
                        sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                            Math.ceil(height * Screen.devicePixelRatio))
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        cache: true
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Row {
                        id: nameLine
                        Layout.fillWidth: true
                        Text {
                            objectName: "adName"
                            width: Math.min(implicitWidth, nameLine.width - (verifiedMark.visible ? verifiedMark.width : 0))
                            text: adState.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: Theme.bodyMedium.pixelSize
                            font.weight: Font.DemiBold
                            color: Theme.onSurface
                        }
                        Text {
                            id: verifiedMark
                            objectName: "adVerified"
                            visible: adState.verified
                            text: " ✔"
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.bodyMedium.pixelSize
                            color: "#0284C7"
                        }
                    }
                    Text {
                        objectName: "adSponsored"
                        Layout.fillWidth: true
                        text: adState.sponsoredLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }

                HudIconButton {
                    id: moreButton
                    objectName: "adMenuButton"
                    iconName: "more_horiz"
                    ToolTip.text: I18n.t("More")
                    onClicked: menuComponent.createObject(moreButton).popup()
                }
            }

            Text {
                objectName: "adHeadline"
                Layout.fillWidth: true
                text: adState.headline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.weight: Font.Bold
                color: Theme.onSurface
            }

            Text {
                objectName: "adText"
                Layout.fillWidth: true
                visible: adState.text !== ""
                text: adState.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }

            Rectangle {
                id: mediaBox
                objectName: "adMedia"
                Layout.fillWidth: true
                Layout.preferredHeight: width * 3 / 4
                visible: adState.hasMedia
                radius: 10
                clip: true
                color: adState.mediaVideo ? "black" : "#11000000"

                Image {
                    objectName: "adPicture"
                    anchors.fill: parent
                    visible: !adState.mediaVideo && status === Image.Ready
                    source: mediaBox.visible && width > 0 ? adState.mediaUrl : ""
                    sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                        Math.ceil(height * Screen.devicePixelRatio))
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: true
                }
                HudIcon {
                    anchors.centerIn: parent
                    visible: adState.mediaVideo
                    name: "play_circle"
                    size: 64
                    color: "white"
                }
                TapHandler { onTapped: adState.open() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }

            HudButton {
                objectName: "adCta"
                Layout.fillWidth: true
                text: adState.ctaLabel
                fill: card.amber
                ink: "white"
                onClicked: adState.open()
            }
        }
    }

    Component {
        id: menuComponent
        HudMenu {
            id: menu
            objectName: "adMenu"
            width: 280
            onClosed: destroy()
            Instantiator {
                model: adState.menuEntries
                delegate: MenuItem {
                    required property var modelData
                    objectName: "adMenu-" + modelData.value
                    text: modelData.label
                    onTriggered: adState.choose(modelData.value)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }

    Component {
        id: whyComponent
        HudDialog {
            id: dialog
            objectName: "whyDialog"
            parent: Overlay.overlay
            title: I18n.t("Why am I seeing this?")
            width: Math.min(440, (parent ? parent.width : 440) - 48)
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            padding: 24
            onClosed: destroy()

            contentItem: Text {
                objectName: "whyText"
                text: adState.whyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }

            footer: Item {
                implicitHeight: buttons.implicitHeight + 16
                RowLayout {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.top: parent.top
                    spacing: 8
                    HudButton {
                        objectName: "whyLearnMore"
                        kind: "text"
                        text: I18n.t("Learn more")
                        onClicked: {
                            dialog.close()
                            adState.learnMore()
                        }
                    }
                    HudButton {
                        objectName: "whyOk"
                        text: I18n.t("OK")
                        onClicked: dialog.close()
                    }
                }
            }
        }
    }
}

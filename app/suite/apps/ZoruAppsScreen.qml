import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The suite's apps: connect my apps, updates, and the other apps by section.
Page {
    id: page
    objectName: "appsScreen"
    readonly property alias appsState: apps

    header: PageTopBar {
        page: page
        title: ZoruText.rt("VELUNA apps")
    }
    background: HudBackground {}

    ZoruAppsScreenState {
        id: apps
        Component.onCompleted: load()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: !apps.ready
        running: visible
    }

    component CardTitle: RowLayout {
        id: cardTitle
        property string icon
        property string title
        Layout.fillWidth: true
        spacing: 8
        HudIcon { name: cardTitle.icon; color: Theme.primary }
        Text {
            Layout.fillWidth: true
            text: ZoruText.rt(cardTitle.title)
            textFormat: Text.PlainText
            font: Theme.titleMedium
            color: Theme.onSurface
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        visible: apps.ready
        contentWidth: width
        contentHeight: appsColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: appsColumn
            x: 16
            width: scroll.width - 32
            spacing: 0

            Item { Layout.preferredHeight: 16 }

            HudCard {
                objectName: "connectCard"
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    CardTitle { icon: "hub"; title: "Connect my VELUNA apps" }
                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        text: ZoruText.rt("Shares these details with every VELUNA app on this device, so you enter them once.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                    Flow {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 6
                        visible: apps.chips.length > 0
                        Repeater {
                            model: apps.chips
                            HudChip {
                                required property var modelData
                                objectName: "chip-" + modelData.key
                                text: ZoruText.rt(modelData.label) + ": " + modelData.value
                            }
                        }
                    }
                    Text {
                        objectName: "nothingToShare"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: apps.chips.length === 0
                        text: ZoruText.rt("Nothing to share yet — fill in your details in this app first.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                    HudButton {
                        objectName: "connectButton"
                        Layout.topMargin: 10
                        iconName: apps.connecting ? "" : "link"
                        text: ZoruText.rt("Connect")
                        enabled: !apps.connecting && apps.chips.length > 0
                        onClicked: apps.connectApps()
                    }
                }
            }

            HudCard {
                objectName: "updatesCard"
                Layout.fillWidth: true
                Layout.topMargin: 12
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        CardTitle { icon: "system_update"; title: "Updates" }
                        HudSpinner {
                            objectName: "checkSpinner"
                            visible: apps.checking
                            running: visible
                            implicitWidth: 18
                            implicitHeight: 18
                            padding: 0
                        }
                        HudIconButton {
                            objectName: "checkAgain"
                            visible: !apps.checking
                            iconName: "refresh"
                            ToolTip.text: ZoruText.rt("Check again")
                            onClicked: apps.checkUpdates()
                        }
                    }
                    RowLayout {
                        objectName: "ownRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 16
                        Text {
                            Layout.preferredWidth: 32
                            horizontalAlignment: Text.AlignHCenter
                            text: apps.own.emoji
                            font.pixelSize: 24
                            textFormat: Text.PlainText
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: ZoruText.rt("This app")
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.bodyLarge.pixelSize
                                font.weight: 600
                                color: Theme.onSurface
                            }
                            Text {
                                objectName: "ownStatus"
                                Layout.fillWidth: true
                                text: apps.own.offer ? ZoruText.rt("Released") + " " + apps.own.date
                                                     : ZoruText.rt("Up to date")
                                textFormat: Text.PlainText
                                font: Theme.bodyMedium
                                color: Theme.muted
                            }
                        }
                        HudIcon {
                            visible: !apps.own.offer
                            name: "check_circle"
                            color: "#2E7D32"
                        }
                        HudButton {
                            objectName: "updateButton"
                            visible: apps.own.offer === true
                            text: ZoruText.rt("Update")
                            onClicked: apps.update()
                        }
                    }
                    Text {
                        objectName: "allUpToDate"
                        visible: apps.upToDate
                        Layout.topMargin: 4
                        text: ZoruText.rt("All your VELUNA apps are up to date.")
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
            }

            Item { Layout.preferredHeight: 12 }

            Repeater {
                model: apps.sections
                ColumnLayout {
                    id: group
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 0

                    ColumnLayout {
                        objectName: "sectionHeader"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 6
                        spacing: 2
                        RowLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            Text { text: group.modelData.icon; font.pixelSize: 20; textFormat: Text.PlainText }
                            Text {
                                Layout.fillWidth: true
                                text: ZoruText.rt(group.modelData.title)
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.titleMedium.pixelSize
                                font.weight: Font.Bold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 11
                                color: Theme.onSurface
                            }
                            Rectangle {
                                radius: 10
                                color: Theme.primaryContainer
                                implicitWidth: countText.implicitWidth + 16
                                implicitHeight: countText.implicitHeight + 2
                                Text {
                                    id: countText
                                    anchors.centerIn: parent
                                    text: group.modelData.count
                                    font.pixelSize: 12
                                    color: Theme.onPrimaryContainer
                                }
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.leftMargin: 28
                            Layout.topMargin: 2
                            text: ZoruText.rt(group.modelData.blurb)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.bodySmall
                            color: Theme.muted
                        }
                    }

                    Repeater {
                        model: group.modelData.apps
                        HudCard {
                            id: appCard
                            required property var modelData
                            objectName: "app-" + modelData.id
                            Layout.fillWidth: true
                            Layout.bottomMargin: 6
                            ItemDelegate {
                                width: parent.width
                                onClicked: apps.openApp(appCard.modelData.id)
                                contentItem: RowLayout {
                                    spacing: 16
                                    Text {
                                        // One column for every icon, whatever the emoji's own width.
                                        Layout.preferredWidth: 36
                                        horizontalAlignment: Text.AlignHCenter
                                        text: appCard.modelData.emoji
                                        font.pixelSize: 28
                                        textFormat: Text.PlainText
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            Layout.fillWidth: true
                                            text: appCard.modelData.name
                                            textFormat: Text.PlainText
                                            font.pixelSize: Theme.bodyLarge.pixelSize
                                            font.weight: Font.Bold
                                            color: Theme.onSurface
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            text: appCard.modelData.about
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            font: Theme.bodyMedium
                                            color: Theme.muted
                                        }
                                    }
                                    HudIcon { name: "open_in_new"; color: Theme.muted }
                                }
                            }
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }

    Popup {
        id: progress
        objectName: "updateProgress"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: ZoruUpdates.downloading
        width: Math.min(400, page.width - 32)
        padding: 24
        background: Rectangle {
            radius: Theme.dialogRadius
            color: Theme.surface
            border.width: 1
            border.color: Theme.dialogBorder
        }
        ColumnLayout {
            width: parent.width
            spacing: 12
            Text {
                text: ZoruUpdates.downloadTitle
                textFormat: Text.PlainText
                font: Theme.titleLarge
                color: Theme.onSurface
            }
            Text {
                text: ZoruText.rt("Downloading…") + (ZoruUpdates.progress >= 0 ? "  " + Math.round(ZoruUpdates.progress * 100) + "%" : "")
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
            ProgressBar {
                Layout.fillWidth: true
                indeterminate: ZoruUpdates.progress < 0
                value: Math.max(0, ZoruUpdates.progress)
            }
        }
    }
}

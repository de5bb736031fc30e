import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The sticker sheet: the server's stickers to choose and unchoose, and one's own picture.
HudSheet {
    id: sheet
    objectName: "stickerSheet"
    property MediaToolsState toolsState
    property MediaToolsController controller

    parent: Overlay.overlay
    modal: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    height: parent ? parent.height * 0.7 : 0

    contentItem: Column {
        padding: 16
        spacing: 8

        SheetHeader {
            width: sheet.width - 32
            title: I18n.t("Sticker")
            onDone: sheet.close()
        }

        HudButton {
            objectName: "ownSticker"
            kind: "text"
            iconName: "add_photo_alternate"
            text: I18n.t("Your own sticker")
            onClicked: sheet.toolsState.requestOwnSticker()
        }

        Item {
            width: sheet.width - 32
            height: sheet.height - 140

            HudSpinner {
                objectName: "stickerSpinner"
                anchors.centerIn: parent
                running: sheet.toolsState && sheet.toolsState.stickersLoading
                visible: running
            }
            Text {
                objectName: "stickerError"
                anchors.centerIn: parent
                width: parent.width
                visible: sheet.toolsState && sheet.toolsState.stickersFailed
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.t("Something went wrong. Please try again.")
                textFormat: Text.PlainText
                color: Theme.onSurface
                font: Theme.bodyMedium
            }
            GridView {
                id: grid
                objectName: "stickerGrid"
                anchors.fill: parent
                visible: sheet.toolsState && !sheet.toolsState.stickersLoading && !sheet.toolsState.stickersFailed
                // Tiles of at most 76 across, 6 apart.
                readonly property int columns: Math.max(1, Math.ceil((width + 6) / (76 + 6)))
                cellWidth: width / columns
                cellHeight: cellWidth
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: sheet.toolsState ? sheet.toolsState.stickers : []
                delegate: Item {
                    id: tile
                    required property var modelData
                    readonly property bool chosen: sheet.controller !== null && sheet.controller.count >= 0
                                                   && sheet.controller.isChosen(modelData.url)
                    objectName: "stickerTile"
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title
                    Accessible.selected: chosen

                    Rectangle {
                        objectName: "stickerFrame"
                        anchors.fill: parent
                        anchors.margins: 3
                        radius: 10
                        color: "transparent"
                        border.width: 3
                        border.color: tile.chosen ? Theme.accent : "transparent"
                        Image {
                            id: picture
                            anchors.fill: parent
                            anchors.margins: 4
                            source: api ? api.abs(tile.modelData.url) : ""
                            sourceSize: Qt.size(152, 152)
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        HudIcon {
                            anchors.centerIn: parent
                            visible: picture.status === Image.Error
                            name: "broken_image"
                            color: Theme.muted
                        }
                    }
                    TapHandler {
                        onTapped: if (sheet.controller) sheet.controller.toggleSticker(tile.modelData.url)
                    }
                }
            }
        }
    }
}

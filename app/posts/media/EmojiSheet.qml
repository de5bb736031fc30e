import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The emoji sheet: 8 columns of emoji; picked(emoji) on a tap, the sheet stays open.
HudSheet {
    id: sheet
    objectName: "emojiSheet"
    property var emoji: []
    signal picked(string emoji)

    parent: Overlay.overlay
    modal: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    height: Math.min(implicitContentHeight + topPadding + bottomPadding, parent ? parent.height * 0.6 : 0)

    contentItem: Column {
        padding: 16
        spacing: 8

        SheetHeader {
            width: sheet.width - 32
            title: I18n.t("Add an emoji")
            onDone: sheet.close()
        }

        GridView {
            id: grid
            objectName: "emojiGrid"
            width: sheet.width - 32
            height: Math.min(contentHeight, (sheet.parent ? sheet.parent.height * 0.6 : 400) - 90)
            cellWidth: width / 8
            cellHeight: 44
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: sheet.emoji
            delegate: ItemDelegate {
                required property string modelData
                objectName: "emoji"
                width: grid.cellWidth
                height: grid.cellHeight
                contentItem: Text {
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: sheet.picked(modelData)
            }
        }
    }
}

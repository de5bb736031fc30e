import QtQuick
import Pelora

// The message in place of an empty list: a glowing accent icon over the text (already translated).
Item {
    id: empty
    property string icon
    property string text

    // From the text's own width, not the column's: the column follows the item's width, so a
    // layout sizing the item by it would go round in a loop.
    implicitWidth: Math.max(40, message.implicitWidth + 32)
    implicitHeight: column.implicitHeight + 56

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, empty.width > 0 ? empty.width : implicitWidth)
        spacing: 10

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            HudIcon {
                id: glyph
                anchors.fill: parent
                name: empty.icon
                size: 40
                color: Theme.alpha(Theme.accent, 0.7)
                visible: false
            }
            HudTextGlow {
                anchors.fill: glyph
                anchors.margins: -radius
                text: glyph.text
                font: glyph.font
                radius: 16
                color: Theme.alpha(Theme.accent, 0.6)
            }
            HudIcon {
                anchors.fill: parent
                name: empty.icon
                size: 40
                color: Theme.alpha(Theme.accent, 0.7)
            }
        }
        Text {
            id: message
            width: Math.min(implicitWidth, empty.width > 0 ? empty.width - 32 : implicitWidth)
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.bodyMedium
            color: Theme.muted
        }
    }
}

import QtQuick
import Pelora

// An outlined toolbox button: an emoji (size 18) before its label.
HudButton {
    id: button
    property string emoji
    kind: "outlined"
    contentItem: Row {
        spacing: 6
        opacity: button.enabled ? 1 : 0.38
        // A fixed line: emoji fonts differ in height, and the buttons of a row stay even.
        Text {
            anchors.verticalCenter: parent.verticalCenter
            height: 22
            verticalAlignment: Text.AlignVCenter
            text: button.emoji
            textFormat: Text.PlainText
            font.pixelSize: 18
            color: button.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.ink
        }
    }
}

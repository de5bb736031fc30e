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
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.emoji
            textFormat: Text.PlainText
            font.pixelSize: 18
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

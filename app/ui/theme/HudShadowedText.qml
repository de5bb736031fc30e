import QtQuick
import Pelora

// White text over pictures and video: a blurred dark shadow keeps it legible. The text
// styles cannot draw colour emoji (they overrun the glyph buffer), and captions carry them.
Text {
    id: label
    property color shadowColor: Qt.rgba(0, 0, 0, 0.7)

    textFormat: Text.PlainText
    color: "white"

    HudTextGlow {
        z: -1
        anchors.fill: parent
        anchors.margins: -radius
        text: label.text
        font: label.font
        radius: 6
        color: label.shadowColor
    }
}

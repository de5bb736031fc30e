import QtQuick
import Pelora

// A tinted note above the moderation list: the colour at 12 % inside a half-strength border.
Rectangle {
    id: banner
    property color tint
    property string text

    implicitHeight: label.implicitHeight + 20
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)

    Text {
        id: label
        objectName: "bannerText"
        x: 10
        y: 10
        width: parent.width - 20
        text: banner.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.onSurface
    }
}

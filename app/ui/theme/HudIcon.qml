import QtQuick
import Pelora

// A Material Icons glyph by ligature name: HudIcon { name: "favorite"; size: 20 }.
Text {
    property string name
    property real size: 24
    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    color: Theme.onSurface
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}

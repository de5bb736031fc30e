import QtQuick
import Pelora

// A banner's button: filled when primary (white with dark text on a coloured banner), else
// outlined; disabled without an address, and opens it through ZoruPlaces.open.
HudButton {
    property string label
    property string url
    property bool primary: true
    property bool onColour: false
    text: label
    kind: primary ? "filled" : "outlined"
    fill: primary && onColour ? "white" : Theme.primary
    ink: primary ? (onColour ? Qt.rgba(0, 0, 0, 0.87) : Theme.onPrimary) : Theme.primary
    enabled: url !== ""
    onClicked: ZoruPlaces.open(url)
}

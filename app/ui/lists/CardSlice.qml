import QtQuick
import Pelora

// A horizontal slice of a card's look, so that a card can span a list's header, rows and
// footer while the rows stay virtualised. part: "top", "middle" or "bottom".
Item {
    id: slice
    property string part: "middle"
    clip: true

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: slice.part === "top" ? 0 : -radius
        anchors.bottomMargin: slice.part === "bottom" ? 0 : -radius
        radius: Theme.cardRadius
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.cardBorder
    }
}

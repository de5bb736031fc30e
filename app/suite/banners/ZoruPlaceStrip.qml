import QtQuick
import QtQuick.Controls
import Pelora

// One edge's banners: a raised surface at most `maxHeight` high that scrolls.
Rectangle {
    id: strip
    property var items: []
    property real maxHeight: 200
    height: visible ? Math.min(column.implicitHeight, maxHeight) : 0
    color: Theme.surface
    z: 2

    Rectangle { // the elevation's edge line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: column.implicitHeight > strip.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        Column {
            id: column
            width: parent.width
            Repeater {
                model: strip.items
                ZoruPlaceItem {
                    width: column.width
                    item: modelData
                    compact: true
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Pelora

// The pop-up: a dark backdrop that takes every tap, and the item in a box at most 520 wide.
Rectangle {
    id: popup
    property var item: ({})
    color: Qt.rgba(0, 0, 0, 0.54)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(520, popup.width - 36)
        height: Math.min(body.implicitHeight, popup.height - 36)
        radius: 16
        color: Theme.surface
        clip: true

        Flickable {
            anchors.fill: parent
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ZoruPlaceItem {
                id: body
                width: parent.width
                item: popup.item
                compact: false
            }
        }
    }
}

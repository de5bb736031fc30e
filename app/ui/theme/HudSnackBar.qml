import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A floating snack bar at the bottom of the window: show(text) shows it for four seconds.
Popup {
    id: snack
    function show(message) {
        label.text = message
        open()
        timer.restart()
    }

    parent: Overlay.overlay
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 14
    leftPadding: 16
    rightPadding: 16

    contentItem: Text {
        id: label
        color: Theme.snackText
        font: Theme.bodyMedium
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    background: Rectangle {
        radius: Theme.snackRadius
        color: Theme.snackBackground
        border.width: 1
        border.color: Theme.snackBorder
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    Timer {
        id: timer
        interval: 4000
        onTriggered: snack.close()
    }
}

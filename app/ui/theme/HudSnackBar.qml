import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A floating snack bar at the bottom of the window: show(text) shows it for four seconds;
// showAction(text, action, ms) shows it with an action button for `ms`, and `actionTaken` fires
// when the button is pressed.
Popup {
    id: snack
    property string actionText: ""
    signal actionTaken()

    function show(message) {
        showFor(message, "", 4000)
    }
    function showAction(message, action, ms) {
        showFor(message, action, ms)
    }
    function showFor(message, action, ms) {
        label.text = message
        actionText = action
        timer.interval = ms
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
    rightPadding: actionText === "" ? 16 : actionButton.width + 24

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

        Button {
            id: actionButton
            objectName: "snackAction"
            visible: snack.actionText !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: snack.actionText
            Material.foreground: Theme.accent
            onClicked: {
                snack.close()
                snack.actionTaken()
            }
        }
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    Timer {
        id: timer
        interval: 4000
        onTriggered: snack.close()
    }
}

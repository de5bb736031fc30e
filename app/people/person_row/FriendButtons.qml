import QtQuick
import Pelora

// The friend buttons of one person:
//   FriendButtons { username: "ravi"; friendState: "received"; onReported: (state) => ... }
// The owner keeps the state; `reported` gives it the one the server answered.
Flow {
    id: buttons
    property string username
    property string friendState
    readonly property alias buttonsState: fb
    signal reported(string state)

    spacing: 6
    // The width that holds every button on one line (a Flow's own implicit width follows the
    // width it was given, so it cannot say).
    readonly property real lineWidth: {
        let sum = 0
        for (let i = 0; i < buttonRepeater.count; ++i)
            sum += buttonRepeater.itemAt(i) ? buttonRepeater.itemAt(i).implicitWidth : 0
        return sum + Math.max(0, buttonRepeater.count - 1) * spacing
    }

    FriendButtonsState {
        id: fb
        pelora: peloraState
        username: buttons.username
        state: buttons.friendState
        onReported: (state) => buttons.reported(state)
    }

    Repeater {
        id: buttonRepeater
        model: fb.buttons
        HudButton {
            required property var modelData
            objectName: "friend-" + modelData.action
            kind: modelData.filled ? "filled" : "outlined"
            iconName: modelData.icon
            text: modelData.label
            enabled: !fb.busy
            onClicked: fb.run(modelData.action)
        }
    }
}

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

    FriendButtonsState {
        id: fb
        pelora: peloraState
        username: buttons.username
        state: buttons.friendState
        onReported: (state) => buttons.reported(state)
    }

    Repeater {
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

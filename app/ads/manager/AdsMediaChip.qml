import QtQuick
import QtQuick.Controls
import Pelora

// A kept medium or a new file of the ad form, with a delete button.
Rectangle {
    id: chip
    property string iconName: ""
    property string text
    signal remove()
    implicitWidth: Math.min(220, row.implicitWidth + 16)
    implicitHeight: 32
    radius: Theme.chipRadius
    color: Theme.chipBackground
    border.width: 1
    border.color: Theme.line
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        HudIcon {
            visible: chip.iconName !== ""
            name: chip.iconName
            size: 18
            color: Theme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: Math.min(implicitWidth, 150)
            text: chip.text
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Theme.labelLarge
            color: Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
        HudIconButton {
            objectName: "removeMedia"
            width: 28
            height: 28
            iconName: "close"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: chip.remove()
        }
    }
}

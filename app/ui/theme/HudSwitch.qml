import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A switch: thumb primary when on, muted when off; track primary at 35 % or the line colour.
Switch {
    id: control
    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.text !== "" && control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? Theme.switchTrackOn : Theme.line
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            readonly property real side: control.checked ? 24 : 16
            width: side
            height: side
            radius: side / 2
            x: control.checked ? parent.width - width - 4 : 8
            anchors.verticalCenter: parent.verticalCenter
            color: control.checked ? Theme.primary : Theme.switchThumbOff
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}

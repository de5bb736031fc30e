import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// Floating action button: primary fill, on-primary glyph, corners 16.
RoundButton {
    id: control
    property string iconName: "add"
    implicitWidth: 56
    implicitHeight: 56
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    Material.elevation: 6

    contentItem: HudIcon {
        name: control.iconName
        color: Theme.onPrimary
    }
    background: Rectangle {
        radius: 16
        color: Theme.primary
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onPrimary
            opacity: control.down ? 0.14 : control.hovered ? 0.08 : 0
        }
    }
}

import QtQuick
import QtQuick.Controls.Material
import Pelora

// The theme's text field with a leading icon and an optional trailing control (an eye button, say).
HudTextField {
    id: field
    property string icon
    property Item trailing: null

    leftPadding: icon.length > 0 ? 46 : Theme.fieldPadding
    rightPadding: trailing ? 44 : Theme.fieldPadding
    selectByMouse: true
    Binding {
        target: field.background
        property: "labelX"
        value: field.leftPadding
    }

    HudIcon {
        visible: field.icon.length > 0
        name: field.icon
        size: 22
        color: field.activeFocus ? Theme.primary : Theme.muted
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
    }

    onTrailingChanged: if (trailing) {
        trailing.parent = field
        trailing.anchors.right = field.right
        trailing.anchors.rightMargin = 2
        trailing.anchors.verticalCenter = field.verticalCenter
    }
}

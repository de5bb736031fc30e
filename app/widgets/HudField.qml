import QtQuick
import QtQuick.Controls.Material
import Pelora

// A filled text field of the theme with a label, a leading icon and an optional trailing control.
TextField {
    id: field
    property string label
    property string icon
    property Item trailing: null

    placeholderText: label
    Material.containerStyle: Material.Filled
    Material.accent: Theme.primary
    font: Theme.bodyLarge
    color: Theme.onSurface
    leftPadding: icon.length > 0 ? 48 : Theme.fieldPadding
    rightPadding: trailing ? 48 : Theme.fieldPadding
    selectByMouse: true

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: field.activeFocus ? Theme.fieldFocusBorder : 1
        border.color: field.activeFocus ? Theme.primary : Theme.line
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
        trailing.anchors.rightMargin = 4
        trailing.anchors.verticalCenter = field.verticalCenter
    }
}

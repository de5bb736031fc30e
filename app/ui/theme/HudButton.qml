import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The theme's buttons. kind: "filled" (default), "outlined" or "text".
// iconName: an optional Material Icons glyph before the label.
Button {
    id: control
    property string kind: "filled"
    property string iconName: ""
    readonly property bool filled: kind === "filled"
    property color fill: Theme.primary
    property color ink: filled ? Theme.onPrimary : Theme.primary
    property color iconInk: ink

    topInset: 0
    bottomInset: 0
    leftPadding: filled ? Theme.buttonPaddingH : 16
    rightPadding: filled ? Theme.buttonPaddingH : 16
    topPadding: filled ? Theme.buttonPaddingV : 10
    bottomPadding: filled ? Theme.buttonPaddingV : 10
    font: filled ? Theme.filledButtonLabel : kind === "outlined" ? Theme.outlinedButtonLabel : Theme.labelLarge
    Material.elevation: 0

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        opacity: control.enabled ? 1 : 0.38
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            HudIcon {
                visible: control.iconName !== ""
                name: control.iconName
                size: 18
                color: control.iconInk
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                font: control.font
                color: control.ink
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: Theme.buttonRadius
        color: control.filled ? (control.enabled ? control.fill : Theme.disabled) : "transparent"
        opacity: control.filled && !control.enabled ? 0.5 : 1
        border.width: control.kind === "outlined" ? 1 : 0
        border.color: control.enabled ? Theme.outlinedBorder : Theme.disabled
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.ink
            opacity: control.down ? 0.14 : control.hovered || control.visualFocus ? 0.08 : 0
        }
    }
}

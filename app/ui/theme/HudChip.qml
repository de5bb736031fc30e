import QtQuick
import QtQuick.Controls
import Pelora

// A chip: chip background, corners 20, a line border; checked ones take the primary tint.
AbstractButton {
    id: chip
    property string iconName: ""
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font: Theme.labelLarge

    contentItem: Row {
        spacing: 6
        HudIcon {
            visible: chip.iconName !== ""
            name: chip.iconName
            size: 18
            color: chip.checked ? Theme.primary : Theme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.text
            font: chip.font
            color: chip.checked ? Theme.primary : Theme.onSurface
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        implicitHeight: 32
        radius: Theme.chipRadius
        color: chip.checked ? Theme.segmentedSelected : Theme.chipBackground
        border.width: 1
        border.color: chip.checked ? Theme.segmentedBorder : Theme.line
        opacity: chip.enabled ? 1 : 0.5
    }
}

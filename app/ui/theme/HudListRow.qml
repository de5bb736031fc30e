import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A list row: optional leading icon (muted), text; `selected` tints it with primary.
ItemDelegate {
    id: row
    property string iconName: ""
    property bool selected: false
    property string subtitle: ""
    readonly property color ink: selected ? Theme.primary : Theme.onSurface

    contentItem: Row {
        spacing: 16
        HudIcon {
            visible: row.iconName !== ""
            name: row.iconName
            color: row.selected ? Theme.primary : Theme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: row.text
                font: Theme.bodyLarge
                color: row.ink
                textFormat: Text.PlainText
            }
            Text {
                visible: row.subtitle !== ""
                text: row.subtitle
                font: Theme.bodyMedium
                color: Theme.muted
                textFormat: Text.PlainText
            }
        }
    }
    background: Rectangle {
        color: row.selected ? Theme.rowSelectedBackground : "transparent"
        Rectangle {
            anchors.fill: parent
            color: Theme.onSurface
            opacity: row.down ? 0.10 : row.hovered ? 0.05 : 0
        }
    }
}

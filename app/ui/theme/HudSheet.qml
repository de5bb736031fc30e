import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A bottom sheet: surface, top corners 22, a primary border.
Drawer {
    id: sheet
    edge: Qt.BottomEdge
    // A pop-up takes its colours from the theme itself: entries made apart from it
    // (an Instantiator's, a card's menu) would otherwise keep the light defaults.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.onSurface
    width: parent ? parent.width : 0
    Material.background: Theme.surface

    background: Item {
        clip: true
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: Theme.sheetRadius
            color: Theme.surface
            border.width: 1
            border.color: Theme.dialogBorder
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A pop-up menu: surface, corners 12, a line border.
Menu {
    // A pop-up takes its colours from the theme itself: entries made apart from it
    // (an Instantiator's, a card's menu) would otherwise keep the light defaults.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.onSurface
    Material.background: Theme.surface
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: Theme.menuRadius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The side drawer on the drawer background.
Drawer {
    // A pop-up takes its colours from the theme itself: entries made apart from it
    // (an Instantiator's, a card's menu) would otherwise keep the light defaults.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.onSurface
    background: Rectangle { color: Theme.drawerBackground }
}

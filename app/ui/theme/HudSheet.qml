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
    // The toolkit's dark scrim is a light wash; both themes darken what lies behind.
    Overlay.modal: Rectangle { color: "#80000000" }

    // The toolkit puts a bottom sheet at the window's bottom edge; when the page area ends higher
    // (banners below it), the sheet grows by that much and leaves the part under the page empty.
    bottomPadding: Theme.popupBottomMargin

    background: Item {
        Item {
            clip: true
            width: parent.width
            height: parent.height - Theme.popupBottomMargin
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
}

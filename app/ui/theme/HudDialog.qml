import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A dialog: surface, corners 18, a primary border, centred over the window.
Dialog {
    id: dialog
    modal: true
    // A pop-up takes its colours from the theme itself: entries made apart from it
    // (an Instantiator's, a card's menu) would otherwise keep the light defaults.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.onSurface
    anchors.centerIn: Overlay.overlay
    Material.background: Theme.surface
    Material.accent: Theme.primary
    // The toolkit's dark scrim is a light wash; both themes darken what lies behind.
    Overlay.modal: Rectangle { color: "#80000000" }

    header: Text {
        visible: dialog.title !== ""
        text: dialog.title
        font: Theme.titleLarge
        color: Theme.onSurface
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 0
    }
    footer: DialogButtonBox {
        visible: count > 0
        standardButtons: dialog.standardButtons
        font: Theme.labelLarge
        background: null
    }
    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surface
        border.width: 1
        border.color: Theme.dialogBorder
    }
}

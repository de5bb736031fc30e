import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A dialog: surface, corners 18, a primary border, centred over the window.
Dialog {
    id: dialog
    modal: true
    anchors.centerIn: Overlay.overlay
    Material.background: Theme.surface
    Material.accent: Theme.primary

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

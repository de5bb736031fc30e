import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A card: surface (translucent in dark), no elevation or margin, corners 16, a primary border.
Pane {
    padding: 0
    Material.elevation: 0
    background: Rectangle {
        color: Theme.cardColor
        radius: Theme.cardRadius
        border.width: 1
        border.color: Theme.cardBorder
    }
}

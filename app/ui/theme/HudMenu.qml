import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A pop-up menu: surface, corners 12, a line border.
Menu {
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

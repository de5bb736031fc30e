import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A glowing panel: rounded, a diagonal tint, a thin primary border and the glow
// (dark) or one faint shadow (light, where strength is not used). Children go inside, padded.
Pane {
    id: panel
    property real strength: 1.0
    padding: 0
    Material.elevation: 0

    background: Item {
        NeonGlow {
            anchors.fill: parent
            radius: Theme.panelRadius
            shadows: Theme.panelShadows(Theme.dark, Theme.primary, panel.strength)
        }
        HudPanelFrame {
            anchors.fill: parent
            radius: Theme.panelRadius
            topColor: Theme.panelTop
            bottomColor: Theme.panelBottom
            borderColor: Theme.panelBorder
        }
    }
}

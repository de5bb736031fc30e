import QtQuick
import Pelora

// Soft glow shadows around the box it fills (anchor it to the glowing item and put it
// below). By default the two shadows of Theme.neonGlow(color, strength).
Item {
    id: glow
    property color color: Theme.accent
    property real strength: 1.0
    property real radius: 0
    property var shadows: Theme.neonGlow(color, strength)

    Repeater {
        model: glow.shadows
        HudBoxGlow {
            required property var modelData
            anchors.fill: parent
            anchors.margins: -modelData.spread
            blur: modelData.blur
            color: modelData.color
            cornerRadius: Math.max(0, glow.radius + modelData.spread)
        }
    }
}

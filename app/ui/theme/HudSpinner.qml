import QtQuick
import QtQuick.Controls.Material
import Pelora

// A busy spinner with the look of the style's own, drawn without a picture per frame.
Item {
    id: spinner
    property bool running: true
    property real padding: 6

    implicitWidth: 48 + 2 * padding
    implicitHeight: 48 + 2 * padding

    HudSpinnerArc {
        anchors.fill: parent
        anchors.margins: spinner.padding
        color: spinner.Material.accentColor
        running: spinner.running
        opacity: spinner.running ? 1 : 0
        Behavior on opacity { OpacityAnimator { duration: 250 } }
    }
}

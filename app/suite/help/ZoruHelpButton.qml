import QtQuick
import QtQuick.Controls
import Pelora

// The life-buoy button in front of the apps icon: opens the help centre.
ToolButton {
    id: button
    objectName: "helpButton"
    text: "🛟"
    font.pixelSize: 20
    ToolTip.visible: hovered
    ToolTip.text: ZoruText.rt("Help & support")
    onClicked: Nav.push(button, Qt.resolvedUrl("ZoruHelpScreen.qml"))
}

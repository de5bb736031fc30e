import QtQuick
import Pelora

// A status chip: the label in its tone's colour on the same colour at 12 %, fully rounded.
Rectangle {
    id: chip
    property string label
    property color tone: "grey"
    implicitWidth: chipText.implicitWidth + 20
    implicitHeight: chipText.implicitHeight + 8
    radius: 20
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    Text {
        id: chipText
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        color: chip.tone
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}

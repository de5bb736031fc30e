import QtQuick
import Pelora

// Large centred text on the post's coloured gradient.
Item {
    id: root
    property string text
    property string css
    property bool dark: false

    implicitHeight: Math.max(180, label.implicitHeight + 48)

    BgGradient {
        anchors.fill: parent
        css: root.css
        radius: 12
    }

    Text {
        id: label
        objectName: "bgTextLabel"
        anchors.centerIn: parent
        width: parent.width - 40
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        lineHeight: 1.3
        color: root.dark ? "#1F2937" : "white"
    }
}

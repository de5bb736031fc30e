import QtQuick
import QtQuick.Layouts
import Pelora

// One audio file of a post. Playing it comes with the audio player; until then the
// row shows the file's name.
Rectangle {
    id: root
    property string url
    property string name

    objectName: "audioEntry"
    implicitHeight: 52
    radius: 12
    color: Theme.alpha(Theme.accent, 0.08)
    border.width: 1
    border.color: Theme.line

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        HudIcon {
            name: "audiotrack"
            size: 22
            color: Theme.accent
        }
        Text {
            Layout.fillWidth: true
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Theme.bodyMedium
            color: Theme.onSurface
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pelora

// A box listing rules, one bulleted point a row; still shown when the list is empty.
Rectangle {
    id: box
    property var points: []

    radius: 14
    color: Theme.surfaceHighest
    implicitHeight: list.implicitHeight + 28

    ColumnLayout {
        id: list
        x: 14
        y: 14
        width: box.width - 28
        spacing: 0
        Repeater {
            model: box.points
            delegate: RowLayout {
                required property string modelData
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                spacing: 0
                Text {
                    Layout.alignment: Qt.AlignTop
                    text: "•  "
                    textFormat: Text.PlainText
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
            }
        }
    }
}

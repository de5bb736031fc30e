import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The top bar: bar background, no elevation, a primary bottom border, the title at the start.
// `leading` holds a back or menu button; children are the actions at the end.
ToolBar {
    id: bar
    property string title
    property alias leading: leadingRow.data
    default property alias actions: actionRow.data

    implicitHeight: 56
    Material.elevation: 0
    Material.foreground: Theme.onSurface
    leftPadding: 16
    rightPadding: 8

    background: Rectangle {
        color: Theme.barBackground
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.topBarBorder
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8
        Row {
            id: leadingRow
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            text: bar.title
            font: Theme.topBarTitle
            color: Theme.onSurface
            elide: Text.ElideRight
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter
        }
    }
}

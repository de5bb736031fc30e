import QtQuick
import QtQuick.Layouts
import Pelora

// One card of the ads page: its title with an optional control at the right, then its lines.
HudCard {
    id: section
    property string title
    property alias control: controlSlot.data
    default property alias lines: body.data

    ColumnLayout {
        width: section.width
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 8
            Text {
                Layout.fillWidth: true
                text: section.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.titleMedium
                color: Theme.onSurface
            }
            Item {
                id: controlSlot
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            spacing: 8
        }
    }
}

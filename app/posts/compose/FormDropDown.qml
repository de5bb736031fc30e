import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// A labelled drop-down of rows {label, icon}. `current` is -1 when the value the form holds
// is not among the rows: nothing is shown as chosen and the form keeps its value.
ColumnLayout {
    id: root
    property string label
    property var rows: []
    property int current: -1
    signal chosen(int index)

    spacing: 4

    Text {
        text: root.label
        textFormat: Text.PlainText
        font: Theme.labelLarge
        color: Theme.muted
    }

    ComboBox {
        id: box
        objectName: "dropDown"
        Layout.fillWidth: true
        model: root.rows
        textRole: "label"
        currentIndex: root.current
        displayText: currentIndex >= 0 ? root.rows[currentIndex].label : ""
        onActivated: (index) => root.chosen(index)
        font: Theme.bodyLarge
        Material.foreground: Theme.onSurface
        Material.background: Theme.fieldFill
        Material.accent: Theme.primary

        contentItem: RowLayout {
            spacing: 10
            HudIcon {
                id: currentIcon
                Layout.leftMargin: 12
                visible: box.currentIndex >= 0 && (root.rows[box.currentIndex].icon || "") !== ""
                name: box.currentIndex >= 0 ? (root.rows[box.currentIndex].icon || "") : ""
                size: 18
                color: Theme.onSurface
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: currentIcon.visible ? 0 : 12
                text: box.displayText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: box.font
                color: Theme.onSurface
                verticalAlignment: Text.AlignVCenter
            }
        }

        delegate: ItemDelegate {
            required property var modelData
            required property int index
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: RowLayout {
                spacing: 10
                HudIcon {
                    visible: (modelData.icon || "") !== ""
                    name: modelData.icon || ""
                    size: 18
                    color: Theme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
            }
        }
    }
}

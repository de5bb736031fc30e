import QtQuick
import QtQuick.Layouts
import Pelora

// The row of background swatches: none first, then the server's backgrounds in order; the
// chosen one has an accent ring. Under it a small note.
ColumnLayout {
    id: root
    property PostFormState form

    spacing: 4

    ListView {
        objectName: "swatches"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: [{ key: "", css: "", dark: false }].concat(root.form.backgrounds)
        delegate: Item {
            required property var modelData
            readonly property bool chosen: root.form.bg === modelData.key
            objectName: "swatch_" + modelData.key
            width: 34
            height: 40

            BgGradient {
                anchors.centerIn: parent
                width: 34
                height: 34
                radius: 17
                css: parent.modelData.css
            }
            HudIcon {
                anchors.centerIn: parent
                visible: parent.modelData.key === ""
                name: "block"
                size: 18
                color: Theme.muted
            }
            Rectangle {
                anchors.centerIn: parent
                width: 34
                height: 34
                radius: 17
                color: "transparent"
                border.width: parent.chosen ? 3 : 1
                border.color: parent.chosen ? Theme.accent : Theme.alpha("grey", 0.5)
            }
            TapHandler { onTapped: root.form.chooseBackground(parent.modelData.key) }
        }
    }

    Text {
        text: I18n.t("For short words without photos")
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }
}

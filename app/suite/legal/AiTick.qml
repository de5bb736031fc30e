import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The author's switch that declares a post made or changed with AI. It keeps no state of its
// own; the caller stores the new value:
//   AiTick { value: state.aiMade; onChanged: (value) => state.aiMade = value }
Item {
    id: root

    property bool value
    signal changed(bool value)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // A tap anywhere on the row flips it, as on the switch itself.
    MouseArea {
        anchors.fill: parent
        onClicked: root.changed(!root.value)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 16

        Text {
            text: "🤖"
            textFormat: Text.PlainText
            font.pixelSize: 22
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: I18n.t("Made or changed with AI")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("It will be shown with an AI-made label, as the law requires.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.muted
            }
        }

        HudSwitch {
            objectName: "aiSwitch"
            checked: root.value
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => root.value)
                root.changed(wanted)
            }
        }
    }
}

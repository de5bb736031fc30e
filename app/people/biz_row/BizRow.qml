import QtQuick
import QtQuick.Layouts
import Pelora

// The business box of a profile: BizRow { info: profile.biz } (a BizInfo).
Rectangle {
    id: box
    property var info
    readonly property alias bizState: biz
    readonly property color amber: "#F59E0B"

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(amber.r, amber.g, amber.b, 0.08)
    border.width: 1
    border.color: Qt.rgba(amber.r, amber.g, amber.b, 0.4)

    BizRowState {
        id: biz
        info: box.info
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: box.width - 24
        spacing: 4

        Flow {
            Layout.fillWidth: true
            Text {
                objectName: "bizName"
                text: biz.title
                textFormat: Text.PlainText
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.weight: Font.Bold
                color: Theme.onSurface
            }
            Text {
                objectName: "bizVerified"
                visible: biz.verified
                text: "  ✔ " + I18n.t("Verified business")
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: "#0284C7"
            }
        }
        Text {
            objectName: "bizSecondLine"
            Layout.fillWidth: true
            text: biz.secondLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.onSurface
        }
        Text {
            objectName: "bizAbout"
            Layout.fillWidth: true
            visible: biz.about !== ""
            text: biz.about
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.onSurface
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            Repeater {
                model: biz.buttons
                HudButton {
                    required property var modelData
                    objectName: "biz-" + modelData.action
                    kind: "outlined"
                    text: modelData.label
                    onClicked: biz.press(modelData.action)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One item under review. The row's texts come composed and translated from GuardItemsModel.
Rectangle {
    id: card
    required property int index
    required property string key
    required property string appLabel
    required property string kindLabel
    required property string stateLabel
    required property color tone
    required property string when
    required property string text
    required property string reasonsLine
    required property string remarkLine
    required property string changeByLine
    required property string appealByLine
    required property string appealLine
    required property bool canEdit
    required property bool canView
    required property bool canDelete
    required property bool canAppeal

    signal edit(int row)
    signal view(int row)
    signal remove(int row)
    signal appeal(int row)

    objectName: key
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.cardColor
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.6)

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 0

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: card.appLabel
                textFormat: Text.PlainText
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.weight: 800
                color: Theme.onSurface
            }
            Text {
                height: parent.children[0].height
                verticalAlignment: Text.AlignVCenter
                text: card.kindLabel
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
            Rectangle {
                objectName: "statePill"
                width: pill.implicitWidth + 16
                height: pill.implicitHeight + 4
                radius: 20
                color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.15)
                Text {
                    id: pill
                    objectName: "stateLabel"
                    anchors.centerIn: parent
                    text: card.stateLabel
                    textFormat: Text.PlainText
                    font.family: Theme.bodySmall.family
                    font.pixelSize: 12
                    font.weight: 700
                    color: card.tone
                }
            }
            Text {
                text: card.when
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
        }

        Text {
            objectName: "reasonsLine"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: text !== ""
            text: card.reasonsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.onSurface
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: card.remarkLine !== ""
            implicitHeight: remark.implicitHeight + 16
            radius: 10
            color: Qt.rgba(0.055, 0.647, 0.914, 0.10)
            Text {
                id: remark
                objectName: "remarkLine"
                x: 8
                y: 8
                width: parent.width - 16
                text: card.remarkLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
        }
        Text {
            objectName: "itemText"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: text !== ""
            text: card.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font: Theme.bodySmall
            color: Theme.onSurface
        }
        Text {
            objectName: "changeByLine"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: text !== ""
            text: card.changeByLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.bodySmall.family
            font.pixelSize: 12
            color: "#EF4444"
        }
        Text {
            objectName: "appealByLine"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: text !== ""
            text: card.appealByLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.muted
        }
        Text {
            objectName: "appealLine"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: text !== ""
            text: card.appealLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.muted
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            HudButton {
                objectName: "changeButton"
                visible: card.canEdit
                iconName: "edit"
                text: I18n.t("Change it")
                onClicked: card.edit(card.index)
            }
            HudButton {
                objectName: "viewButton"
                visible: card.canView
                kind: "outlined"
                text: I18n.t("View")
                onClicked: card.view(card.index)
            }
            HudButton {
                objectName: "deleteButton"
                visible: card.canDelete
                kind: "outlined"
                iconName: "delete"
                ink: "#EF4444"
                text: I18n.t("Delete")
                onClicked: card.remove(card.index)
            }
            HudButton {
                objectName: "appealButton"
                visible: card.canAppeal
                kind: "outlined"
                text: I18n.t("Appeal — ask our team to look again")
                onClicked: card.appeal(card.index)
            }
        }
    }
}

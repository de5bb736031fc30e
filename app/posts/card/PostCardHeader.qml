import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The post card's head: author, group, what happened, feeling, tags, status, time,
// audience, marks and the ⋯ button.
RowLayout {
    id: header
    property PostCardState cardState
    signal menuAsked(Item button)

    spacing: 10

    Avatar {
        objectName: "authorAvatar"
        Layout.alignment: Qt.AlignTop
        size: 42
        url: header.cardState.authorAvatar
        name: header.cardState.authorName
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: header.cardState.openAuthor()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3

        Flow {
            id: headLine
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "authorName"
                width: Math.min(implicitWidth, headLine.width)
                text: header.cardState.authorName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.bodyMedium.pixelSize
                font.weight: Font.Bold
                color: Theme.onSurface
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: header.cardState.openAuthor()
                }
            }
            HudIcon {
                visible: header.cardState.groupId !== 0
                name: "arrow_right"
                size: 18
                height: groupName.height
                color: Theme.muted
            }
            Text {
                id: groupName
                objectName: "groupName"
                visible: header.cardState.groupId !== 0
                width: Math.min(implicitWidth, headLine.width)
                text: header.cardState.groupName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.bodyMedium.pixelSize
                font.weight: Font.Bold
                color: Theme.onSurface
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: header.cardState.openGroup()
                }
            }
            Repeater {
                model: [header.cardState.whatLine, header.cardState.feelingLine, header.cardState.tagLine]
                delegate: Text {
                    required property string modelData
                    visible: modelData !== ""
                    width: Math.min(implicitWidth, headLine.width)
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyMedium
                    color: Theme.muted
                }
            }
        }

        Text {
            objectName: "statusLine"
            Layout.fillWidth: true
            visible: text !== ""
            text: header.cardState.statusText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodySmall.pixelSize
            font.weight: Font.Bold
            color: header.cardState.status === "held" ? "#F59E0B" : "#FFA63D"
            MouseArea {
                anchors.fill: parent
                enabled: header.cardState.status === "held"
                cursorShape: Qt.PointingHandCursor
                onClicked: header.cardState.openGuard()
            }
        }

        Flow {
            id: detailLine
            objectName: "detailLine"
            Layout.fillWidth: true
            spacing: 4

            Text {
                visible: header.cardState.pinned
                text: "📌 " + I18n.t("Pinned") + " ·"
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySmall.pixelSize
                font.weight: Font.Bold
                color: Theme.muted
            }
            Text {
                text: header.cardState.when
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
            HudIcon {
                objectName: "audienceIcon"
                name: header.cardState.audienceIcon
                size: 14
                height: 16
                color: Theme.muted
            }
            Text {
                visible: header.cardState.edited
                text: "· " + I18n.t("edited")
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
            Text {
                visible: header.cardState.suggested
                text: "· " + I18n.t("Suggested for you")
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: "#FFA63D"
            }
            AiBadge {
                objectName: "aiBadge"
                visible: header.cardState.aiMade
            }
        }
    }

    ToolButton {
        id: menuButton
        objectName: "menuButton"
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: I18n.t("More")
        contentItem: HudIcon {
            name: "more_horiz"
            size: 22
        }
        onClicked: header.menuAsked(menuButton)
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One comment of a thread inside the comments card: the owner's picture, a bubble with the
// name, the text and the reactions, and the actions under it. A reply is indented.
// Everything shown comes from the row's roles (CommentListModel), so a recycled delegate
// shows the same.
Item {
    id: row
    required property var commentId
    required property bool reply
    required property string username
    required property string name
    required property string avatar
    required property string text
    required property string when
    required property bool mine
    required property string reactionsLine
    required property string reactText
    required property bool deleting

    property PostScreenState postState
    property real columnWidth: width
    // The comment field should take the focus (after Reply); the reaction sheet should open.
    signal replyAsked()
    signal pickAsked()

    objectName: "comment-" + commentId
    implicitHeight: content.implicitHeight + 12
    readonly property real indent: reply ? 44 : 0
    readonly property real avatarSize: reply ? 28 : 34
    // The widest the bubble may grow: the card's width less its padding, the indent and the picture.
    readonly property real bubbleMax: Math.max(0, columnWidth - 28 - indent - avatarSize - 8)

    component Action: AbstractButton {
        id: action
        property color ink: Theme.muted
        padding: 4
        font: Theme.labelMedium
        ToolTip.visible: hovered && ToolTip.text !== ""
        ToolTip.delay: 600
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Text {
            text: action.text
            textFormat: Text.PlainText
            font: action.font
            color: action.ink
            opacity: action.enabled ? 1 : 0.45
        }
        background: Rectangle {
            radius: 6
            color: action.hovered ? Theme.alpha(Theme.onSurface, 0.06) : "transparent"
        }
    }

    CardSlice {
        x: (row.width - row.columnWidth) / 2
        width: row.columnWidth
        height: row.height
    }

    RowLayout {
        id: content
        x: (row.width - row.columnWidth) / 2 + 14 + row.indent
        y: 6
        width: row.columnWidth - 28 - row.indent
        spacing: 8

        Avatar {
            objectName: "commentAvatar"
            Layout.alignment: Qt.AlignTop
            url: row.avatar
            name: row.name
            size: row.avatarSize
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: row.postState.openProfile(row.username) }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Rectangle {
                objectName: "bubble"
                implicitWidth: Math.min(row.bubbleMax, bubbleColumn.implicitWidth + 24)
                implicitHeight: bubbleColumn.implicitHeight + 14
                radius: 14
                color: Theme.alpha(Theme.onSurface, 0.06)

                Column {
                    id: bubbleColumn
                    x: 12
                    y: 7
                    spacing: 2
                    Text {
                        objectName: "commentName"
                        width: Math.min(implicitWidth, row.bubbleMax - 24)
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: Theme.onSurface
                    }
                    ZoruTapText {
                        objectName: "commentText"
                        width: Math.min(implicitWidth, row.bubbleMax - 24)
                        text: row.text
                    }
                    Text {
                        objectName: "commentReactions"
                        visible: text !== ""
                        text: row.reactionsLine
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "commentWhen"
                    height: reactButton.height
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 4
                    text: row.when
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.muted
                }
                Action {
                    id: reactButton
                    objectName: "c-like-" + row.commentId
                    text: row.reactText
                    onClicked: row.postState.reactButton(row.commentId)
                    onPressAndHold: row.pickAsked()
                }
                Action {
                    objectName: "pickReaction"
                    text: "😊"
                    ToolTip.text: I18n.t("Choose a reaction")
                    onClicked: row.pickAsked()
                }
                Action {
                    objectName: "replyButton"
                    text: I18n.t("Reply")
                    onClicked: {
                        row.postState.replyTo(row.commentId)
                        row.replyAsked()
                    }
                }
                Action {
                    objectName: row.mine ? "deleteButton" : "reportButton"
                    text: row.mine ? I18n.t("Delete") : I18n.t("Report")
                    ink: row.mine ? Theme.alert : Theme.muted
                    enabled: !row.deleting
                    onClicked: row.mine ? row.postState.requestRemove(row.commentId) : row.postState.report(row.commentId)
                }
            }
        }
    }
}

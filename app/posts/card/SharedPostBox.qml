import QtQuick
import QtQuick.Layouts
import Pelora

// The post that a post shares, in a bordered box that opens its thread; or a note
// that it is gone.
Item {
    id: root
    property PostCardState cardState

    implicitHeight: cardState.sharedGone ? goneBox.implicitHeight : box.implicitHeight

    Rectangle {
        id: goneBox
        objectName: "sharedGone"
        visible: root.cardState.sharedGone
        width: root.width
        implicitHeight: goneText.implicitHeight + 24
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.line
        Text {
            id: goneText
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.t("This post is no longer available.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.muted
        }
    }

    Rectangle {
        id: box
        objectName: "sharedBox"
        visible: !root.cardState.sharedGone
        width: root.width
        implicitHeight: column.implicitHeight + 24
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.line

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8

            RowLayout {
                width: parent.width
                spacing: 8
                Avatar {
                    size: 28
                    url: root.cardState.sharedOwnerAvatar
                    name: root.cardState.sharedOwnerName
                }
                Text {
                    Layout.fillWidth: true
                    text: root.cardState.sharedOwnerName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    font.weight: Font.Bold
                    color: Theme.onSurface
                }
                Text {
                    text: root.cardState.sharedWhen
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.muted
                }
            }

            PostBody {
                objectName: "sharedBody"
                width: parent.width
                text: root.cardState.sharedText
                bgCss: root.cardState.sharedBgCss
                bgDark: root.cardState.sharedBgDark
                media: root.cardState.sharedMedia
                card: root.cardState.sharedCard
                maxLines: 8
            }
        }

        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.cardState.openShared()
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pelora

// A post's link card, or its life-event card.
Item {
    id: root
    property var card

    implicitHeight: cardState.life ? lifeBox.implicitHeight : linkRow.implicitHeight

    CardViewState {
        id: cardState
        card: root.card
    }

    Rectangle {
        id: lifeBox
        objectName: "lifeCard"
        visible: cardState.life
        width: root.width
        implicitHeight: lifeColumn.implicitHeight + 32
        radius: 12
        color: Theme.alpha(Theme.accent, 0.10)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.35)

        Column {
            id: lifeColumn
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 6
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: cardState.lifeEmoji
                textFormat: Text.PlainText
                font.pixelSize: 34
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: cardState.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.titleMedium
                color: Theme.onSurface
            }
            Text {
                objectName: "lifeDetail"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                text: cardState.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }
        }
    }

    Rectangle {
        id: linkRow
        objectName: "linkCard"
        visible: !cardState.life
        width: root.width
        implicitHeight: 72 + 2 * 8
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.line

        RowLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 12

            Item {
                Layout.preferredWidth: cardState.thumb !== "" ? 96 : 72
                Layout.preferredHeight: 72
                Image {
                    id: thumb
                    objectName: "cardThumb"
                    anchors.fill: parent
                    visible: cardState.thumb !== "" && status === Image.Ready
                    source: cardState.thumb !== "" ? api.abs(cardState.thumb) : ""
                    sourceSize: Qt.size(192, 144)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: true
                    clip: true
                }
                Rectangle {
                    anchors.fill: parent
                    visible: cardState.thumb === ""
                    radius: 8
                    color: Theme.surfaceHighest
                    Text {
                        anchors.centerIn: parent
                        text: cardState.initial
                        textFormat: Text.PlainText
                        font.pixelSize: 28
                        color: Theme.onSurface
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: cardState.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.labelSmall
                    color: Theme.muted
                }
                Text {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: cardState.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    font.weight: Font.Bold
                    color: Theme.onSurface
                }
            }

            HudIcon {
                name: "open_in_new"
                size: 20
                color: Theme.muted
            }
        }

        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: cardState.open()
        }
    }
}

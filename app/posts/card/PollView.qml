import QtQuick
import Pelora

// A post's poll: one row per answer, the results after a vote, and the vote count.
// voting: false leaves the rows still (a post waiting for a group admin).
Column {
    id: root
    property var poll
    property bool voting: true
    signal vote(var optionId)

    spacing: 8

    PollViewState {
        id: pollState
        poll: root.poll
    }

    Repeater {
        model: pollState.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            objectName: "poll-" + modelData.id
            width: root.width
            height: Math.max(44, answer.implicitHeight + 20)
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: modelData.mine ? Theme.accent : Theme.outlinedBorder
            clip: true

            Rectangle {
                objectName: "pollBar"
                visible: pollState.voted
                width: parent.width * row.modelData.fill
                height: parent.height
                radius: 10
                color: Theme.alpha(Theme.accent, 0.18)
            }
            Text {
                id: answer
                anchors.left: parent.left
                anchors.right: percent.left
                anchors.leftMargin: 12
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: (row.modelData.mine ? "✓ " : "") + row.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
            Text {
                id: percent
                objectName: "pollPct"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: pollState.voted
                width: pollState.voted ? implicitWidth : 0
                text: row.modelData.pct
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyMedium.pixelSize
                font.weight: Font.Bold
                color: Theme.onSurface
            }
            HoverHandler {
                enabled: root.voting
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: root.voting
                onTapped: root.vote(row.modelData.id)
            }
        }
    }

    Text {
        objectName: "pollFooter"
        width: root.width
        text: pollState.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodySmall
        color: Theme.muted
    }
}

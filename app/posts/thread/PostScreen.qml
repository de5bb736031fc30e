import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// One post with its comments: the post's card, the comments card with one level of replies,
// and the bar to write a comment or a reply. Pushed with {postId}; closes with "deleted" when
// its card reports the post gone. Pull down to refresh.
Page {
    id: page
    objectName: "postScreen"
    property var postId: 0
    readonly property alias threadState: thread
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: thread.title
    }
    background: HudBackground {}

    PostScreenState {
        id: thread
        pelora: peloraState
        postId: page.postId
        Component.onCompleted: requestLoad()
    }

    function focusField() {
        bar.focusField()
    }

    function pickReaction(commentId) {
        const choices = thread.reactionChoices()
        if (choices.length === 0)
            return
        pickerComponent.createObject(page, { choices: choices, commentId: commentId }).open()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !thread.loaded && !thread.failed
    }

    // The first load failed, whatever the cause.
    Flickable {
        objectName: "unavailableState"
        anchors.fill: parent
        visible: thread.failed
        contentHeight: unavailableColumn.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: unavailableColumn
            width: page.columnWidth
            x: (page.width - width) / 2
            y: 60
            spacing: 4
            EmptyState {
                Layout.fillWidth: true
                icon: "visibility_off"
                text: I18n.t("This is not available")
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("It may have been deleted, or only some people can see it.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.bodyMedium
                color: Theme.muted
            }
        }
    }

    RefreshList {
        id: list
        objectName: "threadList"
        anchors.fill: parent
        visible: thread.loaded
        model: thread.comments
        topMargin: 12
        refreshing: thread.reloading
        onRefresh: thread.requestLoad()

        header: Column {
            width: list.width
            spacing: 10
            bottomPadding: 0

            PostCard {
                objectName: "threadCard"
                x: (list.width - width) / 2
                width: page.columnWidth
                post: thread.post
                inThread: true
                handlesComment: true
                onGone: Nav.close(page, "deleted")
                onComment: page.focusField()
            }

            CardSlice {
                part: "top"
                x: (list.width - width) / 2
                width: page.columnWidth
                height: commentsTitle.implicitHeight
                ColumnLayout {
                    id: commentsTitle
                    x: 14
                    width: parent.width - 28
                    spacing: 8
                    Text {
                        Layout.topMargin: 14
                        Layout.bottomMargin: thread.empty ? 0 : 6
                        text: "💬 " + I18n.t("Comments")
                        textFormat: Text.PlainText
                        font: Theme.titleMedium
                        color: Theme.onSurface
                    }
                    Text {
                        objectName: "noComments"
                        Layout.fillWidth: true
                        visible: thread.empty
                        text: I18n.t("No comments yet. Be the first.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodyMedium
                        color: Theme.muted
                    }
                }
            }
        }

        delegate: CommentRow {
            width: list.width
            columnWidth: page.columnWidth
            postState: thread
            onReplyAsked: page.focusField()
            onPickAsked: page.pickReaction(commentId)
        }

        footer: Column {
            width: list.width
            CardSlice {
                part: "bottom"
                x: (list.width - width) / 2
                width: page.columnWidth
                height: 14
            }
            Item {
                width: 1
                height: 80
            }
        }
    }

    footer: CommentBar {
        id: bar
        visible: thread.loaded
        postState: thread
    }

    Component {
        id: pickerComponent
        ReactionPicker {
            property var commentId
            title: ""
            onPicked: (kind) => thread.requestReact(commentId, kind)
            onClosed: destroy()
        }
    }
}

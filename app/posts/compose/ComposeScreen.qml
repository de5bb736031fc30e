import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// Writes a new post, or shares a post or a link. Pushed with any of {sharePost, card,
// groupId, initialText, initialFiles}; closes with true once the post was made.
Page {
    id: page
    objectName: "composeScreen"
    property var sharePost
    property var card
    property var groupId: 0
    property string initialText: ""
    property var initialFiles: []
    readonly property alias composeState: compose
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 28))

    header: PageTopBar {
        page: page
        title: compose.title
        HudButton {
            objectName: "sendButton"
            text: compose.actionLabel
            enabled: !compose.busy
            onClicked: compose.requestSend()
        }
    }
    background: HudBackground {}

    ComposeScreenState {
        id: compose
        pelora: peloraState
        sharePost: page.sharePost
        card: page.card
        groupId: page.groupId
        initialText: page.initialText
        initialFiles: page.initialFiles
        Component.onCompleted: start()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: page.columnWidth
            x: (page.width - width) / 2
            y: 14
            spacing: 14

            RowLayout {
                spacing: 10
                Avatar {
                    size: 40
                    url: compose.meAvatar
                    name: compose.meName
                }
                Text {
                    objectName: "authorName"
                    Layout.fillWidth: true
                    text: compose.meName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    color: Theme.onSurface
                }
            }

            PostTextEditor {
                id: editor
                Layout.fillWidth: true
                form: compose
                hint: compose.hint
                maxLines: 12
                colouredHeight: 180
            }

            BackgroundSwatches {
                objectName: "backgroundRow"
                Layout.fillWidth: true
                visible: compose.showBackgrounds
                form: compose
            }

            Rectangle {
                objectName: "sharedPreview"
                Layout.fillWidth: true
                visible: compose.hasPreview
                implicitHeight: previewColumn.implicitHeight + 24
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.line

                Column {
                    id: previewColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    Text {
                        width: parent.width
                        text: compose.previewOwner
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: 14
                        color: Theme.onSurface
                    }
                    PostBody {
                        width: parent.width
                        text: compose.previewText
                        bgCss: compose.previewBgCss
                        bgDark: compose.previewBgDark
                        media: compose.previewMedia
                        card: compose.previewCard
                        maxLines: 6
                    }
                }
            }

            CardView {
                objectName: "linkCard"
                Layout.fillWidth: true
                visible: compose.hasLinkCard
                card: compose.linkCard
            }

            RowLayout {
                visible: !compose.sharing
                spacing: 8
                HudButton {
                    objectName: "addMedia"
                    kind: "outlined"
                    iconName: "photo_library"
                    text: I18n.t("Photo/video")
                    onClicked: compose.addMedia()
                }
                HudButton {
                    objectName: "pollButton"
                    kind: "outlined"
                    iconName: compose.poll ? "close" : "poll"
                    text: I18n.t("Poll")
                    onClicked: compose.togglePoll()
                }
            }

            MediaTools {
                Layout.fillWidth: true
                controller: compose.tools
                text: editor.field
                full: !compose.sharing
                onFiles: (files) => compose.takeFiles(files)
            }

            PollEditor {
                objectName: "pollEditor"
                Layout.fillWidth: true
                visible: !compose.sharing && compose.poll
                composeState: compose
            }

            Flow {
                objectName: "pickedFiles"
                Layout.fillWidth: true
                visible: !compose.sharing && compose.files.length > 0
                spacing: 8
                Repeater {
                    model: compose.files
                    delegate: PickedThumb {
                        required property var modelData
                        required property int index
                        file: modelData
                        size: 84
                        onRemove: compose.removeFile(index)
                    }
                }
            }

            HudButton {
                objectName: "tagButton"
                visible: compose.hasFriends
                kind: "outlined"
                iconName: "person_add"
                text: compose.tagLabel
                onClicked: tagSheet.createObject(page, { compose: compose }).open()
            }

            FeelingField {
                Layout.fillWidth: true
                form: compose
            }

            FormDropDown {
                objectName: "groupChoice"
                Layout.fillWidth: true
                visible: compose.showGroups
                label: I18n.t("Post in")
                rows: compose.groupRows
                current: compose.groupIndex
                onChosen: (index) => compose.chooseGroup(index)
            }

            FormDropDown {
                objectName: "audienceChoice"
                Layout.fillWidth: true
                visible: compose.showAudience
                label: I18n.t("Who can see posts")
                rows: compose.audiences
                current: compose.audienceIndex
                onChosen: (index) => compose.chooseAudience(index)
            }

            Text {
                objectName: "groupNote"
                Layout.fillWidth: true
                visible: compose.group > 0
                text: I18n.t("Posts of a private group stay in the group.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }

            AiTick {
                objectName: "aiTick"
                Layout.fillWidth: true
                visible: !compose.sharing
                value: compose.aiMade
                onChanged: (value) => compose.aiMade = value
            }
        }
    }

    Component {
        id: tagSheet
        TagSheet {
            onClosed: destroy()
        }
    }
}

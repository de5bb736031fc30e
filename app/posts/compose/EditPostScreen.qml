import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// Changes a post the user made. Pushed with {post}; closes with the saved post.
Page {
    id: page
    objectName: "editPostScreen"
    property var post
    readonly property alias editState: edit
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 28))

    header: PageTopBar {
        page: page
        title: I18n.t("Edit post")
        HudButton {
            objectName: "saveButton"
            text: I18n.t("Save")
            enabled: !edit.busy
            onClicked: edit.requestSave()
        }
    }
    background: HudBackground {}

    EditPostScreenState {
        id: edit
        pelora: peloraState
        post: page.post
    }

    Flickable {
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

            Rectangle {
                objectName: "heldBanner"
                Layout.fillWidth: true
                visible: edit.held
                implicitHeight: heldText.implicitHeight + 24
                radius: 10
                color: Theme.alpha("#FFC107", 0.12)
                Text {
                    id: heldText
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: "🛡️ " + I18n.t("Our team is checking this post. Change what was asked and save — it goes back to the team.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
            }

            PostTextEditor {
                id: editor
                Layout.fillWidth: true
                form: edit
                hint: I18n.t("What is on your mind?")
                maxLines: 14
                colouredHeight: 160
            }

            BackgroundSwatches {
                objectName: "backgroundRow"
                Layout.fillWidth: true
                visible: edit.showBackgrounds
                form: edit
            }

            ColumnLayout {
                objectName: "mediaRow"
                Layout.fillWidth: true
                visible: edit.showMedia
                spacing: 6
                Text {
                    text: I18n.t("Photos and videos")
                    textFormat: Text.PlainText
                    font: Theme.titleSmall
                    color: Theme.onSurface
                }
                Text {
                    text: I18n.t("tap ✕ to take one out")
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.muted
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: edit.kept
                        delegate: KeptThumb {
                            required property var modelData
                            required property int index
                            objectName: "kept_" + index
                            item: modelData
                            onRemove: edit.removeKept(index)
                        }
                    }
                    Repeater {
                        model: edit.files
                        delegate: PickedThumb {
                            required property var modelData
                            required property int index
                            file: modelData
                            size: 84
                            onRemove: edit.removeFile(index)
                        }
                    }
                }
            }

            HudButton {
                objectName: "addMedia"
                visible: edit.mediaOk
                kind: "outlined"
                iconName: "add_photo_alternate"
                text: I18n.t("Add photo/video")
                onClicked: edit.addMedia()
            }

            MediaTools {
                Layout.fillWidth: true
                controller: edit.tools
                text: editor.field
                full: edit.mediaOk
                onFiles: (files) => edit.takeFiles(files)
            }

            FeelingField {
                Layout.fillWidth: true
                form: edit
            }

            FormDropDown {
                objectName: "audienceChoice"
                Layout.fillWidth: true
                visible: edit.showAudience
                label: I18n.t("Who can see posts")
                rows: edit.audiences
                current: edit.audienceIndex
                onChosen: (index) => edit.chooseAudience(index)
            }
        }
    }
}

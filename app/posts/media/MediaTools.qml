import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The attachment toolbox under a post's text (see media_tools.h):
//   MediaTools { controller: state.tools; text: postField; full: true; onFiles: (files) => ... }
ColumnLayout {
    id: tools
    property MediaToolsController controller
    // The page's text field (TextArea or TextField) the emoji go into.
    property Item text
    property bool full: true
    signal files(var files)
    readonly property alias toolsState: toolsState

    // A field never focused has no cursor yet: emoji go to its end.
    property bool textTouched: false

    objectName: "mediaTools"
    spacing: 10

    function openEmoji() { emojiSheet.open() }
    // After the tap is handled: the chip goes with its item, and a handler whose item left the
    // window in the middle of its event makes Qt warn.
    function removeLater(entry) {
        const kind = entry.kind
        const index = entry.index
        Qt.callLater(() => { if (tools.controller) tools.controller.removeItem(kind, index) })
    }
    function openStickers() {
        toolsState.requestStickers()
        stickerSheet.open()
    }

    MediaToolsState {
        id: toolsState
        pelora: peloraState
        controller: tools.controller
        onFiles: (files) => tools.files(files)
        onOwnStickerAdded: if (stickerSheet.opened) stickerSheet.close()
    }

    Connections {
        target: tools.text
        ignoreUnknownSignals: true
        function onActiveFocusChanged() {
            if (tools.text.activeFocus)
                tools.textTouched = true
        }
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        ToolButtonLabel {
            objectName: "emojiButton"
            emoji: "😊"
            text: I18n.t("Add an emoji")
            onClicked: tools.openEmoji()
        }
        ToolButtonLabel {
            objectName: "audioButton"
            visible: tools.full
            emoji: "🎵"
            text: I18n.t("Audio")
            onClicked: toolsState.requestAudio()
        }
        ToolButtonLabel {
            objectName: "recordButton"
            visible: tools.full && !toolsState.recording
            emoji: "🎙️"
            text: I18n.t("Record voice")
            onClicked: toolsState.requestRecord()
        }
        HudButton {
            objectName: "stopButton"
            visible: tools.full && toolsState.recording
            iconName: "stop"
            text: toolsState.recordLabel
            fill: Material.color(Material.Red, Material.Shade700)
            ink: "white"
            // As tall as the outlined buttons beside it.
            topPadding: 10
            bottomPadding: 10
            onClicked: toolsState.requestStop(true)
        }
        HudIconButton {
            objectName: "cancelRecording"
            visible: tools.full && toolsState.recording
            iconName: "delete"
            ToolTip.text: I18n.t("Cancel")
            onClicked: toolsState.requestStop(false)
        }
        ToolButtonLabel {
            objectName: "stickerButton"
            visible: tools.full
            emoji: "🏷️"
            text: I18n.t("Sticker")
            onClicked: tools.openStickers()
        }
        ToolButtonLabel {
            objectName: "flierButton"
            visible: tools.full
            emoji: "📰"
            text: I18n.t("Flier / banner")
            onClicked: toolsState.requestFlier()
        }
    }

    // What the controller holds, each with its remove button.
    Flow {
        objectName: "mediaItems"
        Layout.fillWidth: true
        visible: tools.controller && tools.controller.count > 0
        spacing: 8

        Repeater {
            model: tools.controller ? tools.controller.items : []
            delegate: Loader {
                required property var modelData
                sourceComponent: modelData.kind === "voice" ? voiceChip
                               : modelData.kind === "stickerFile" ? ownSticker : netThumb
                property var entry: modelData
            }
        }
    }

    Component {
        id: voiceChip
        HudChip {
            objectName: "voiceChip"
            text: "🎙️ " + I18n.t("Voice note")
            iconName: ""
            rightPadding: 34
            HudIconButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                iconName: "close"
                Accessible.name: I18n.t("Remove")
                onClicked: tools.removeLater(parent.parent.entry)
            }
        }
    }
    Component {
        id: ownSticker
        PickedThumb {
            objectName: "ownSticker"
            size: 72
            file: parent.entry.file
            onRemove: tools.removeLater(parent.entry)
        }
    }
    Component {
        id: netThumb
        NetThumb {
            objectName: parent.entry.kind === "sticker" ? "stickerThumb" : "madeThumb"
            url: parent.entry.url
            contain: parent.entry.kind === "sticker"
            onRemove: tools.removeLater(parent.entry)
        }
    }

    EmojiSheet {
        id: emojiSheet
        emoji: toolsState.emoji
        onPicked: (emoji) => {
            if (tools.text)
                toolsState.insertInto(tools.text, emoji, tools.textTouched)
        }
    }

    StickerSheet {
        id: stickerSheet
        toolsState: toolsState
        controller: tools.controller
    }
}

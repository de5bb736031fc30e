import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The player row of one audio file of a post: AudioTile { url: item.url } (the post's own
// address; the tile makes it absolute).
Rectangle {
    id: tile
    property string url
    readonly property alias audio: audio

    objectName: "audioTile"
    implicitHeight: 52
    radius: 12
    color: Theme.alpha(Theme.surfaceHighest, 0.6)

    AudioTileState {
        id: audio
        url: api ? api.abs(tile.url) : tile.url
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        Text {
            text: "🎵"
            textFormat: Text.PlainText
            font.pixelSize: 18
        }

        ToolButton {
            id: button
            objectName: "audioButton"
            enabled: !audio.failed
            Accessible.name: ToolTip.text
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: audio.playing ? I18n.t("Pause") : I18n.t("Play")
            contentItem: Item {
                implicitWidth: 30
                implicitHeight: 30
                HudSpinner {
                    objectName: "audioSpinner"
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    running: audio.loading
                    visible: running
                    Material.accent: Theme.accent
                }
                HudIcon {
                    objectName: "audioIcon"
                    anchors.centerIn: parent
                    visible: !audio.loading
                    name: audio.failed ? "error" : audio.playing ? "pause" : "play_arrow"
                    size: 30
                    color: Theme.accent
                    opacity: button.enabled ? 1 : 0.5
                }
            }
            onClicked: audio.toggle()
        }

        Slider {
            id: slider
            objectName: "audioSlider"
            Layout.fillWidth: true
            from: 0
            to: 1
            enabled: audio.hasPlayer
            value: audio.fraction
            Material.accent: Theme.accent
            onMoved: audio.seekTo(value)
        }

        Text {
            objectName: "audioClock"
            text: audio.clock
            textFormat: Text.PlainText
            color: Theme.onSurface
            font: Theme.labelMedium
        }
    }
}

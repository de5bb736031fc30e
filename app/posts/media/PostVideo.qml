import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// One video in a black box. In a post's media strip:
//   PostVideo { url: api.abs(item.url) }
// in the story viewer, playing at once without controls:
//   PostVideo { url: ...; autoplay: true; controls: false; onEnd: viewer.next() }
Rectangle {
    id: root
    property string url
    property bool autoplay: false
    property bool loop: false
    property bool controls: true
    signal end()
    readonly property alias video: video

    objectName: "postVideo"
    color: "black"
    clip: true

    PostVideoState {
        id: video
        url: root.url
        autoplay: root.autoplay
        loop: root.loop
        controls: root.controls
        onEnd: root.end()
    }

    // Opened here it cannot be: watch it outside.
    OpenExternalPanel {
        objectName: "videoFailed"
        anchors.fill: parent
        visible: video.failed
        url: root.url
        Text {
            anchors.top: parent.top
            anchors.topMargin: 12
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: I18n.t("Could not play here.")
            textFormat: Text.PlainText
            color: Theme.alpha("white", 0.7)
            font: Theme.bodyMedium
        }
    }

    HudSpinner {
        objectName: "videoSpinner"
        anchors.centerIn: parent
        visible: running
        running: !video.failed && !video.dropped && !video.ready
        Material.accent: Theme.accent
    }

    Item {
        id: picture
        anchors.fill: parent
        visible: video.ready && !video.failed

        VideoView {
            objectName: "videoView"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height * video.aspect)
            height: width / video.aspect
            texture: video.texture
        }

        HudSpinner {
            objectName: "bufferSpinner"
            anchors.centerIn: parent
            width: 44
            height: 44
            visible: running
            running: video.buffering && video.playing && !video.dropped
            Material.accent: Theme.accent
        }

        // Playing: a tap anywhere pauses.
        MouseArea {
            objectName: "pauseTarget"
            anchors.fill: parent
            visible: root.controls && video.playing && !video.dropped
            onClicked: video.pause()
        }

        Item {
            anchors.centerIn: parent
            width: 60
            height: 60
            visible: root.controls && !video.playing && !video.dropped
            NeonGlow {
                anchors.fill: parent
                radius: 30
                color: Theme.accent
            }
            RoundButton {
                objectName: "playButton"
                anchors.fill: parent
                padding: 0
                Accessible.name: I18n.t("Play")
                background: Rectangle {
                    radius: 30
                    color: Theme.alpha(Theme.accent, 0.25)
                    border.width: 2
                    border.color: Theme.accent
                }
                contentItem: HudIcon { name: "play_arrow"; size: 36; color: "white" }
                onClicked: video.play()
            }
        }

        VideoControls {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: root.controls && !video.dropped
            video: root.video
        }
    }

    // Lost after the start: say so and offer to open it again where it was.
    Column {
        objectName: "videoDropped"
        anchors.centerIn: parent
        visible: video.dropped
        spacing: 12
        HudShadowedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: I18n.t("Connection dropped.")
            font: Theme.titleMedium
            shadowColor: Theme.alpha("black", 0.8)
        }
        HudButton {
            objectName: "tryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "refresh"
            text: I18n.t("Try again")
            fill: Theme.accent
            ink: "black"
            onClicked: video.tryAgain()
        }
    }
}

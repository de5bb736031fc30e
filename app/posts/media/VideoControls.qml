import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The bottom row of a video with controls: the position clock, the progress bar (drag to
// seek) and the mute button.
Rectangle {
    id: bar
    property PostVideoState video

    implicitHeight: 36
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 1; color: Theme.alpha("black", 0.6) }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 8

        Text {
            objectName: "videoClock"
            text: bar.video ? bar.video.clock : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
        }

        VideoProgress {
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            video: bar.video
        }

        HudIconButton {
            objectName: "muteButton"
            iconName: bar.video && bar.video.muted ? "volume_off" : "volume_up"
            ink: "white"
            ToolTip.text: bar.video && bar.video.muted ? I18n.t("Unmute") : I18n.t("Mute")
            onClicked: bar.video.toggleMute()
        }
    }
}

import QtQuick
import Pelora

// A video's progress bar: the played part in the accent, the buffered part at 30 %, the rest
// white at 24 %. Pressing or dragging seeks.
Item {
    id: progress
    property PostVideoState video
    readonly property real duration: video ? video.duration : 0
    readonly property real played: duration > 0 ? Math.min(1, video.position / duration) : 0
    readonly property real buffered: duration > 0 ? Math.min(1, video.buffered / duration) : 0

    objectName: "videoProgress"

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: Theme.alpha("white", 0.24)
        Rectangle {
            width: parent.width * Math.max(progress.buffered, progress.played)
            height: parent.height
            radius: 2
            color: Theme.alpha(Theme.accent, 0.3)
        }
        Rectangle {
            objectName: "played"
            width: parent.width * progress.played
            height: parent.height
            radius: 2
            color: Theme.accent
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: progress.duration > 0
        function seekAt(x) {
            progress.video.seek(Math.round(Math.max(0, Math.min(1, x / width)) * progress.duration))
        }
        onPressed: (mouse) => seekAt(mouse.x)
        onPositionChanged: (mouse) => { if (pressed) seekAt(mouse.x) }
    }
}

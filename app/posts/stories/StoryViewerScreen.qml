import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One person's stories, full screen on black: pictures stay 5 seconds, videos to their end;
// a tap in the left third goes back, anywhere else on. Pushed with {ring}.
Page {
    id: page
    objectName: "storyViewerScreen"
    property var ring
    readonly property alias viewerState: viewer

    background: Rectangle { color: "black" }
    header: ToolBar {
        background: Rectangle { color: "black" }
        RowLayout {
            anchors.fill: parent
            spacing: 8
            HudIconButton {
                objectName: "back"
                iconName: "arrow_back"
                ink: "white"
                onClicked: Nav.close(page)
            }
            Avatar {
                size: 32
                url: viewer.avatar
                name: viewer.name
            }
            Text {
                Layout.fillWidth: true
                text: viewer.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.titleMedium
                color: "white"
            }
        }
    }

    StoryViewerScreenState {
        id: viewer
        pelora: peloraState
        ring: page.ring
        Component.onCompleted: requestLoad()
    }

    HudSpinner {
        objectName: "storySpinner"
        anchors.centerIn: parent
        running: !viewer.loaded
        visible: running
    }

    Item {
        id: stage
        objectName: "storyStage"
        anchors.fill: parent
        visible: viewer.loaded

        Image {
            id: picture
            objectName: "storyPicture"
            anchors.fill: parent
            visible: viewer.story !== undefined && !viewer.story.video
            source: visible ? viewer.address : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        HudIcon {
            objectName: "storyBroken"
            anchors.centerIn: parent
            visible: picture.visible && picture.status === Image.Error
            name: "broken_image"
            size: 48
            color: Qt.rgba(1, 1, 1, 0.54)
        }

        // Keyed by the story: each video story gets a fresh player.
        Repeater {
            model: viewer.story !== undefined && viewer.story.video ? [viewer.story.id] : []
            delegate: PostVideo {
                objectName: "storyVideo"
                width: stage.width
                height: stage.height
                url: viewer.address
                autoplay: true
                controls: false
                onEnd: viewer.next()
            }
        }

        Row {
            objectName: "storyBars"
            x: 8
            y: 6
            width: parent.width - 16
            spacing: 4
            Repeater {
                model: viewer.count
                delegate: Rectangle {
                    required property int index
                    width: (parent.width - (viewer.count - 1) * 4) / Math.max(1, viewer.count)
                    height: 3
                    radius: 1.5
                    color: index <= viewer.index ? "white" : Qt.rgba(1, 1, 1, 0.3)
                }
            }
        }

        HudShadowedText {
            objectName: "storyCaption"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 40
            x: 24
            width: parent.width - 48
            visible: text !== ""
            text: viewer.story !== undefined ? viewer.story.caption : ""
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 17
        }

        TapHandler {
            onTapped: (point) => viewer.tap(point.position.x, stage.width)
        }
    }
}

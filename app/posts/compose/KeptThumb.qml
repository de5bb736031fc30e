import QtQuick
import Pelora

// One medium a post already has, with a remove button: an audio or video tile, or the
// picture (whole for a sticker). item: {url, video, audio, sticker, address}.
Item {
    id: root
    property var item
    signal remove()

    width: 84
    height: 84

    Rectangle {
        anchors.fill: parent
        radius: 10
        visible: root.item.audio
        color: Theme.primaryContainer
        Accessible.name: I18n.t("Audio")
        HudIcon {
            anchors.centerIn: parent
            name: "music_note"
            size: 34
            color: Theme.onPrimaryContainer
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        visible: root.item.video && !root.item.audio
        color: Qt.rgba(0, 0, 0, 0.87)
        HudIcon {
            anchors.centerIn: parent
            name: "play_arrow"
            size: 34
            color: "white"
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        clip: true
        visible: !root.item.video && !root.item.audio
        color: Theme.surfaceHighest

        Image {
            id: picture
            anchors.fill: parent
            source: parent.visible ? root.item.address : ""
            sourceSize: Qt.size(84 * Screen.devicePixelRatio, 84 * Screen.devicePixelRatio)
            fillMode: root.item.sticker ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            asynchronous: true
        }
        HudIcon {
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            name: "broken_image"
            color: Theme.muted
        }
    }

    Rectangle {
        objectName: "keptRemove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2
        width: 20
        height: 20
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.54)
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("Remove")
        HudIcon {
            anchors.centerIn: parent
            name: "close"
            size: 16
            color: "white"
        }
        TapHandler { onTapped: root.remove() }
    }
}

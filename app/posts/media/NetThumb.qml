import QtQuick
import Pelora

// A 72 px square of a picture on the server with a remove button. contain: the whole picture
// (stickers), else it fills the square (made fliers).
Item {
    id: thumb
    property string url
    property bool contain: false
    signal remove()

    width: 72
    height: 72

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.surfaceHighest
        clip: true
        Image {
            id: picture
            anchors.fill: parent
            source: thumb.url !== "" && api ? api.abs(thumb.url) : ""
            sourceSize: Qt.size(144, 144)
            fillMode: thumb.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            asynchronous: true
        }
        HudIcon {
            objectName: "thumbBroken"
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            name: "image"
            color: Theme.muted
        }
    }

    Rectangle {
        objectName: "thumbRemove"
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
        TapHandler { onTapped: thumb.remove() }
    }
}

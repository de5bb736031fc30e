import QtQuick
import Pelora

// A group's small square picture with rounded corners: its cover, or the groups icon on a
// primary tint when it has none (the icon alone when the cover cannot be loaded).
Item {
    id: thumb
    property string cover
    property real size: 48
    readonly property bool showsIcon: cover === "" || picture.status === Image.Error

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: 12
        visible: thumb.cover === ""
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
    }
    Image {
        id: picture
        objectName: "groupCover"
        anchors.fill: parent
        visible: status === Image.Ready
        source: thumb.cover === "" ? "" : RoundedPictures.source(api.abs(thumb.cover), 12 / thumb.size)
        sourceSize: Qt.size(Math.ceil(thumb.size * Math.max(1, Screen.devicePixelRatio)), Math.ceil(thumb.size * Math.max(1, Screen.devicePixelRatio)))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    HudIcon {
        objectName: "groupIcon"
        anchors.centerIn: parent
        visible: thumb.showsIcon
        name: "groups"
        size: thumb.size / 2
        color: Theme.primary
    }
}

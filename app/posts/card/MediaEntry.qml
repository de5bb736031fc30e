import QtQuick
import Pelora

// One picture, sticker or video of a post's media strip. item: {url, video, sticker}.
// Pictures load from the server at the size they are shown, off the UI thread.
Item {
    id: root
    property var item
    readonly property bool video: !!item && item.video
    readonly property bool sticker: !!item && item.sticker && !video

    Image {
        id: picture
        objectName: root.sticker ? "sticker" : "picture"
        anchors.fill: parent
        visible: !root.video && status === Image.Ready
        source: !root.video && root.item && width > 0 ? api.abs(root.item.url) : ""
        sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
        fillMode: root.sticker ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        Accessible.name: root.sticker ? I18n.t("Sticker") : ""
    }

    HudIcon {
        objectName: "brokenImage"
        anchors.centerIn: parent
        visible: !root.video && picture.status === Image.Error
        name: "broken_image"
        size: 40
        color: Theme.muted
    }

    Loader {
        anchors.fill: parent
        active: root.video
        sourceComponent: PostVideo {
            url: api.abs(root.item.url)
        }
    }
}

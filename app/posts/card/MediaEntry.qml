import QtQuick
import Pelora

// One picture, sticker or video of a post's media strip. item: {url, video, sticker}.
// Pictures load from the server at the size they are shown, off the UI thread, and a
// picture or video with a radius has its corners cut round (a sticker never).
Item {
    id: root
    property var item
    property real radius: 0
    readonly property bool video: !!item && item.video
    readonly property bool sticker: !!item && item.sticker && !video

    Image {
        id: picture
        objectName: root.sticker ? "sticker" : "picture"
        anchors.fill: parent
        visible: !root.video && status === Image.Ready
        source: root.video || !root.item || width <= 0 ? ""
              : root.sticker || root.radius <= 0 ? api.abs(root.item.url)
              : RoundedPictures.source(api.abs(root.item.url), root.radius / width)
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
            radius: root.radius
        }
    }
}

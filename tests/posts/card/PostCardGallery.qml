import QtQuick
import QtQuick.Controls
import Pelora

// The feed's posts as cards; PostCardGallery.qml is loaded by post_card_gallery.
HudRoot {
    HudBackground { anchors.fill: parent }

    ListView {
        id: list
        objectName: "galleryList"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        model: galleryPosts
        Component.onCompleted: positionViewAtIndex(galleryFrom, ListView.Beginning)
        delegate: PostCard {
            required property var modelData
            width: list.width
            post: modelData
        }
    }
}

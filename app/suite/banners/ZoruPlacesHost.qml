import QtQuick
import Pelora

// Wraps the whole page stack: the server's banner strips at the top and the bottom, the page
// area between them, and the first pop-up over everything. Banners are never zoomed.
Item {
    id: host
    default property alias child: pageArea.data
    readonly property var topItems: ZoruPlaces.top
    readonly property var bottomItems: ZoruPlaces.bottom
    readonly property var popupItems: ZoruPlaces.popups

    // Started once the host lies in its window, so the fetch can wait for the first frame.
    readonly property var shownIn: Window.window
    onShownInChanged: if (shownIn) ZoruPlaces.start(shownIn)
    Component.onCompleted: if (shownIn) ZoruPlaces.start(shownIn)

    // The banners' types are loaded by address, once there is something to show: most of the
    // start has none yet, and the first frame needs none of them.
    Loader {
        id: topStrip
        objectName: "zoru-places-top"
        active: host.topItems.length > 0
        visible: active
        anchors.top: parent.top
        width: parent.width
        source: "ZoruPlaceStrip.qml"
        onLoaded: host.feedStrip(item, () => host.topItems)
    }

    Item {
        id: pageArea
        anchors.top: topStrip.visible ? topStrip.bottom : parent.top
        anchors.bottom: bottomStrip.visible ? bottomStrip.top : parent.bottom
        width: parent.width
    }

    Loader {
        id: bottomStrip
        objectName: "zoru-places-bottom"
        active: host.bottomItems.length > 0
        visible: active
        anchors.bottom: parent.bottom
        width: parent.width
        source: "ZoruPlaceStrip.qml"
        onLoaded: host.feedStrip(item, () => host.bottomItems)
    }

    // Made only while there is a pop-up: most runs never show one.
    Loader {
        objectName: "zoru-places-popup"
        active: host.popupItems.length > 0
        visible: active
        anchors.fill: parent
        source: "ZoruPlacePopup.qml"
        onLoaded: item.item = Qt.binding(() => host.popupItems.length > 0 ? host.popupItems[0] : ({}))
    }

    function feedStrip(strip, items) {
        strip.items = Qt.binding(items)
        strip.maxHeight = Qt.binding(() => host.height * 0.3)
    }
}

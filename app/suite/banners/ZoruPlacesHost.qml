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

    ZoruPlaceStrip {
        id: topStrip
        objectName: "zoru-places-top"
        visible: host.topItems.length > 0
        items: host.topItems
        anchors.top: parent.top
        width: parent.width
        maxHeight: host.height * 0.3
    }

    Item {
        id: pageArea
        anchors.top: topStrip.visible ? topStrip.bottom : parent.top
        anchors.bottom: bottomStrip.visible ? bottomStrip.top : parent.bottom
        width: parent.width
    }

    ZoruPlaceStrip {
        id: bottomStrip
        objectName: "zoru-places-bottom"
        visible: host.bottomItems.length > 0
        items: host.bottomItems
        anchors.bottom: parent.bottom
        width: parent.width
        maxHeight: host.height * 0.3
    }

    // Made only while there is a pop-up: most runs never show one.
    Loader {
        objectName: "zoru-places-popup"
        active: host.popupItems.length > 0
        visible: active
        anchors.fill: parent
        sourceComponent: ZoruPlacePopup {
            item: host.popupItems.length > 0 ? host.popupItems[0] : ({})
        }
    }
}

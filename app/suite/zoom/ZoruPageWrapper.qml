import QtQuick
import Pelora

// ZoruZoom.builder: the root's wrapper around its page stack, the banners host holding the zoom
// that holds the stack, so banners are never zoomed.
ZoruPlacesHost {
    id: wrapper
    default property alias child: zoom.child
    readonly property alias zoom: zoom

    ZoruZoom {
        id: zoom
        anchors.fill: parent
        maxScale: 4.0
    }
}

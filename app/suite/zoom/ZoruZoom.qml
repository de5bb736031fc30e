import QtQuick
import QtQuick.Templates as T
import Pelora

// The zoom of the whole page stack (dialogs, sheets and snack bars included): Ctrl+wheel or a
// pinch zooms from 1× to maxScale, a drag pans while zoomed, and the pill sets it back to 100 %.
// At 1× drags and wheels go to the page underneath.
Item {
    id: zoom
    default property alias child: content.data
    property real maxScale: 4.0
    readonly property alias controller: zoomState
    property real topInset: 0

    ZoruZoomState {
        id: zoomState
        maxScale: zoom.maxScale
        viewportWidth: zoom.width
        viewportHeight: zoom.height
    }

    Item {
        id: viewer
        objectName: "zoru-zoom"
        anchors.fill: parent
        clip: true

        Item {
            id: content
            width: viewer.width
            height: viewer.height
            transform: Matrix4x4 { matrix: zoomState.matrix }

            // The window's popups live here, inside the zoom, over the page area only.
            ZoruPopupLayer {
                anchors.fill: parent
                z: 1000001
                overlay: T.Overlay.overlay
            }
        }

        // Above the page: takes only Ctrl+wheel, pinches and, while zoomed, drags.
        Item {
            anchors.fill: parent
            z: 1000002

            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: (event) => zoomState.zoomBy(Math.pow(2, event.angleDelta.y / 480), point.position)
            }
            PinchHandler {
                property real last: 1
                target: null
                onActiveChanged: last = 1
                onUpdated: {
                    zoomState.zoomBy(activeScale / last, centroid.position)
                    last = activeScale
                }
            }
            DragHandler {
                property point last
                target: null
                enabled: zoomState.zoomed
                onActiveChanged: last = Qt.point(0, 0)
                onTranslationChanged: {
                    zoomState.panBy(Qt.point(translation.x - last.x, translation.y - last.y))
                    last = translation
                }
            }
        }
    }

    // The pill is made the first time the page is zoomed: most runs never zoom, and its text
    // would be laid out before the first frame.
    property bool pillWanted: false
    readonly property bool zoomed: zoomState.zoomed
    onZoomedChanged: if (zoomed) pillWanted = true

    Loader {
        active: zoom.pillWanted
        z: 1000003
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: zoom.topInset + 6
        anchors.rightMargin: 10
        sourceComponent: Rectangle {
            objectName: "zoru-zoom-reset"
            visible: zoomState.zoomed
            width: pill.implicitWidth + 24
            height: pill.implicitHeight + 14
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.72)
            Behavior on width { NumberAnimation { duration: 200 } }

            Row {
                id: pill
                anchors.centerIn: parent
                spacing: 6
                LayoutMirroring.enabled: false
                HudIcon {
                    name: "zoom_out_map"
                    size: 18
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "zoru-zoom-text"
                    text: zoomState.pillText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: 600
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            TapHandler { onTapped: zoomState.reset() }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Pelora

// A list that reloads when its top is pulled down far enough:
//   RefreshList { model: ...; delegate: ...; refreshing: state.reloading; onRefresh: state.requestReload() }
// The indicator shows while pulling and for the reload a pull started; reloads started
// elsewhere (a tab selected again) run without it.
Item {
    id: root
    property bool refreshing: false
    readonly property alias view: list
    property alias model: list.model
    property alias delegate: list.delegate
    property alias header: list.header
    property alias footer: list.footer
    property alias spacing: list.spacing
    property alias topMargin: list.topMargin
    property alias bottomMargin: list.bottomMargin
    property bool pulled: false
    readonly property real pullDistance: 72
    // True until the reader scrolls away from the top: a header that grows after the view
    // showed it (its parts load later) must not push the top out of sight.
    property bool keptAtTop: true

    signal refresh()

    onRefreshingChanged: if (!refreshing) pulled = false

    ListView {
        id: list
        objectName: root.objectName + "View"
        anchors.fill: parent
        reuseItems: true
        cacheBuffer: 600
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: root.keptAtTop = atYBeginning
        onOriginYChanged: if (root.keptAtTop) contentY = originY - topMargin
        onDragEnded: {
            if (verticalOvershoot < -root.pullDistance) {
                root.pulled = true
                root.refresh()
            }
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 40
        height: 40
        visible: (root.pulled && root.refreshing) || list.verticalOvershoot < -8
        HudIcon {
            anchors.centerIn: parent
            visible: !(root.pulled && root.refreshing)
            name: "refresh"
            rotation: Math.min(1, -list.verticalOvershoot / root.pullDistance) * 270
            opacity: Math.min(1, -list.verticalOvershoot / root.pullDistance)
            color: Theme.primary
        }
        HudSpinner {
            objectName: "refreshSpinner"
            anchors.fill: parent
            visible: running
            running: root.pulled && root.refreshing
        }
    }
}

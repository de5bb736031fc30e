import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Pelora

// The Home tab: stories, the composer bar, birthdays, the memories hint, then the posts
// with the paid ads among them and a button for older posts. Pull down to refresh.
Item {
    id: screen
    objectName: "feedScreen"
    readonly property alias feedState: feed
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    // The shell's tab-page interface.
    function reload() {
        feed.requestReload()
    }

    FeedScreenState {
        id: feed
        pelora: peloraState
        Component.onCompleted: requestReload()
    }

    HudSpinner {
        objectName: "firstLoadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !feed.loaded && !feed.failed
    }

    // The first load failed: the message and "Try again" (no pull-to-refresh here).
    Flickable {
        objectName: "failedState"
        anchors.fill: parent
        visible: !feed.loaded && feed.failed
        contentHeight: Math.max(height, failedColumn.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: failedColumn
            width: screen.columnWidth
            x: (screen.width - width) / 2
            y: 24
            spacing: 12
            EmptyState {
                Layout.fillWidth: true
                icon: "cloud_off"
                text: I18n.t("Could not reach the server. Check your internet connection.")
            }
            HudButton {
                objectName: "tryAgain"
                Layout.alignment: Qt.AlignHCenter
                kind: "outlined"
                text: I18n.t("Try again")
                enabled: !feed.reloading
                onClicked: feed.requestReload()
            }
        }
    }

    ListView {
        id: list
        objectName: "feedList"
        anchors.fill: parent
        visible: feed.loaded
        model: feed.items
        spacing: 10
        topMargin: 12
        bottomMargin: 90
        reuseItems: true
        // Half a screen ahead: every card kept beyond the view is walked again in each scrolled frame.
        cacheBuffer: 300
        // No current row: the view must not scroll to one when the first rows arrive.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // The head grows upwards when birthdays or the memories hint arrive: a feed that
        // was at its top stays there.
        readonly property real headHeight: headerItem ? headerItem.height : 0
        property real shownHeadHeight: 0
        onHeadHeightChanged: {
            const wasAtTop = contentY <= -shownHeadHeight - topMargin + 1
            shownHeadHeight = headHeight
            if (wasAtTop)
                contentY = originY - topMargin
        }

        // Pull-to-refresh: a drag that pulls the top down far enough reloads.
        readonly property real pullDistance: 72
        onDragEnded: if (verticalOvershoot < -pullDistance) feed.requestReload()

        header: FeedHeader {
            width: list.width
            columnWidth: screen.columnWidth
            feed: screen.feedState
        }

        footer: Item {
            width: list.width
            implicitHeight: feed.more === 0 ? 0 : 10 + Math.max(olderButton.implicitHeight, olderSpinner.implicitHeight)
            HudSpinner {
                id: olderSpinner
                objectName: "olderSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: running
                running: feed.more !== 0 && feed.loadingOlder
            }
            HudButton {
                id: olderButton
                objectName: "olderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: feed.more !== 0 && !feed.loadingOlder
                kind: "outlined"
                text: I18n.t("Older posts")
                onClicked: feed.requestOlder()
            }
        }

        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "post"
                PostCard {
                    required post
                    // Drawn once into its own layer: scrolling moves pictures of the cards
                    // instead of drawing every card again (the software renderer's cost).
                    // The layer's picture is an item beside the card that the list does not
                    // hide when it sets the card aside for reuse, so a card set aside drops it.
                    property bool setAside: false
                    ListView.onPooled: setAside = true
                    ListView.onReused: setAside = false
                    layer.enabled: !setAside
                    contentItem.opacity: Theme.layerContentOpacity
                    Component.onCompleted: Layers.follow(this)
                    x: Math.round((list.width - width) / 2)
                    width: screen.columnWidth
                }
            }
            DelegateChoice {
                roleValue: "ad"
                SponsoredAdCard {
                    required ad
                    required hidden
                    property bool setAside: false
                    ListView.onPooled: setAside = true
                    ListView.onReused: setAside = false
                    layer.enabled: !setAside
                    Component.onCompleted: Layers.follow(this)
                    x: Math.round((list.width - width) / 2)
                    width: screen.columnWidth
                    onHiddenByUser: feed.items.hideAd(ad.id)
                }
            }
        }
    }

    // While pulling, then while any reload runs over a shown feed.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 40
        height: 40
        visible: feed.loaded && (feed.reloading || list.verticalOvershoot < -8)
        HudIcon {
            anchors.centerIn: parent
            visible: !feed.reloading
            name: "refresh"
            rotation: Math.min(1, -list.verticalOvershoot / list.pullDistance) * 270
            opacity: Math.min(1, -list.verticalOvershoot / list.pullDistance)
            color: Theme.primary
        }
        HudSpinner {
            objectName: "reloadSpinner"
            anchors.fill: parent
            visible: running
            running: feed.loaded && feed.reloading
        }
    }
}

import QtQuick
import QtQuick.Controls
import Pelora

// A post's pictures, videos and stickers: one alone, or a pager with a page counter.
// items: [{url, video, sticker}] (never audio). `page` is the page shown.
Item {
    id: root
    property var items: []
    property int page: 0

    readonly property bool single: items.length === 1
    readonly property bool lone: single && items[0].sticker

    implicitHeight: lone ? 200 : 320

    // Rounded corners for everything but a lone sticker; each entry rounds its own picture.
    readonly property real radius: lone ? 0 : 12

    Loader {
        anchors.fill: parent
        active: root.single
        sourceComponent: MediaEntry {
            item: root.items[0]
            radius: root.radius
        }
    }

    ListView {
        id: pager
        objectName: "mediaPager"
        anchors.fill: parent
        visible: !root.single
        // Filled once it has a width: a pager laid out at width 0 settles on its last page.
        model: root.single || width <= 0 ? 0 : root.items
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: Theme.animationMs
        clip: true
        onCurrentIndexChanged: root.page = currentIndex
        delegate: MediaEntry {
            required property var modelData
            width: pager.width
            height: pager.height
            item: modelData
            radius: root.radius
        }

        HoverHandler { id: pagerHover }
    }

    Rectangle {
        objectName: "pageCounter"
        visible: !root.single
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: counter.implicitWidth + 16
        height: counter.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.54)
        Text {
            id: counter
            anchors.centerIn: parent
            text: (root.page + 1) + "/" + root.items.length
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "white"
        }
    }

    // A desktop pointer gets arrows besides the swipe.
    Repeater {
        model: root.single ? [] : [-1, 1]
        delegate: RoundButton {
            required property int modelData
            visible: pagerHover.hovered && root.page + modelData >= 0 && root.page + modelData < root.items.length
            anchors.verticalCenter: parent.verticalCenter
            x: modelData < 0 ? 8 : root.width - width - 8
            width: 36
            height: 36
            padding: 0
            flat: true
            background: Rectangle { radius: width / 2; color: Qt.rgba(0, 0, 0, 0.54) }
            contentItem: HudIcon { name: modelData < 0 ? "chevron_left" : "chevron_right"; color: "white"; size: 22 }
            onClicked: pager.currentIndex = root.page + modelData
        }
    }
}

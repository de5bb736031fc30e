import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The Notifications tab: who did what, unread ones tinted; a tap opens what it concerns.
// Pull down to refresh.
Item {
    id: screen
    objectName: "notificationsScreen"
    readonly property alias noticesState: notices
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    // The shell's tab-page interface.
    function reload() {
        notices.requestReload()
    }

    NotificationsScreenState {
        id: notices
        pelora: peloraState
        Component.onCompleted: requestReload()
    }

    HudSpinner {
        objectName: "firstLoadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !notices.loaded
    }

    RefreshList {
        id: list
        objectName: "noticeList"
        anchors.fill: parent
        visible: notices.loaded
        model: notices.items
        topMargin: 12
        bottomMargin: 24
        refreshing: notices.reloading
        onRefresh: notices.requestReload()

        header: Item {
            width: list.width
            height: notices.empty ? empty.implicitHeight : 0
            EmptyState {
                id: empty
                objectName: "emptyState"
                visible: notices.empty
                width: screen.columnWidth
                x: (parent.width - width) / 2
                icon: "notifications_off"
                text: I18n.t("No notifications yet.")
            }
        }

        delegate: ItemDelegate {
            id: row
            required property int index
            required property string name
            required property string avatar
            required property string title
            required property string when
            required property bool unread
            objectName: "noticeRow"
            x: (list.width - width) / 2
            width: screen.columnWidth
            padding: 12
            onClicked: notices.open(index)

            background: Rectangle {
                color: row.unread ? Theme.alpha(Theme.accent, 0.07) : "transparent"
                Rectangle {
                    anchors.fill: parent
                    color: Theme.onSurface
                    opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
                }
                HudDivider {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    visible: row.index < list.view.count - 1
                }
            }

            contentItem: Item {
                implicitHeight: Math.max(44, texts.implicitHeight)
                Avatar {
                    anchors.verticalCenter: parent.verticalCenter
                    url: row.avatar
                    name: row.name
                    size: 44
                }
                Column {
                    id: texts
                    x: 56
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "noticeTitle"
                        width: parent.width
                        text: row.title // rich text built with every piece escaped
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        width: parent.width
                        text: row.when
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
            }
        }
    }
}

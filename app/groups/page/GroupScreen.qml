import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// One group's page, pushed by Nav.openGroup with {groupId}: the header, the tab chips and the
// selected tab; the Posts tab and the waiting posts list their cards. Pull down to refresh.
Page {
    id: page
    objectName: "groupScreen"
    property double groupId
    readonly property alias groupState: groupPage
    readonly property real columnWidth: Math.max(0, Math.min(760, width - 24))

    header: PageTopBar {
        page: page
        title: groupPage.loaded ? groupPage.name : ""

        HudIconButton {
            objectName: "groupSettings"
            visible: groupPage.loaded && groupPage.role === "admin"
            iconName: "settings"
            ToolTip.text: I18n.t("Group settings")
            onClicked: groupPage.openSettings()
        }
        HudIconButton {
            objectName: "groupMenuButton"
            visible: groupPage.loaded
            iconName: "more_vert"
            ToolTip.text: I18n.t("More")
            onClicked: groupMenu.popup()
            HudMenu {
                id: groupMenu
                objectName: "groupMenu"
                MenuItem {
                    objectName: "leaveGroup"
                    visible: groupPage.canLeave
                    height: visible ? implicitHeight : 0
                    text: I18n.t("Leave group")
                    onTriggered: groupPage.leave()
                }
                MenuItem {
                    objectName: "reportGroup"
                    text: I18n.t("Report")
                    onTriggered: groupPage.report()
                }
            }
        }
    }
    background: HudBackground {}

    GroupScreenState {
        id: groupPage
        pelora: peloraState
        groupId: page.groupId
        Component.onCompleted: requestLoad()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !groupPage.loaded && !groupPage.notFound
    }

    EmptyState {
        objectName: "notFound"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 48
        width: page.columnWidth
        visible: groupPage.notFound
        icon: "group_off"
        text: I18n.t("This group cannot be found.")
    }

    RefreshList {
        id: list
        objectName: "groupList"
        anchors.fill: parent
        visible: groupPage.loaded
        model: groupPage.tab === 0 && groupPage.canSee ? groupPage.posts : groupPage.tab === 4 ? groupPage.waiting : null
        spacing: 10
        topMargin: 12
        bottomMargin: 24
        refreshing: groupPage.reloading
        onRefresh: groupPage.requestLoad()

        header: Item {
            width: list.width
            implicitHeight: headColumn.implicitHeight + 10
            ColumnLayout {
                id: headColumn
                width: page.columnWidth
                x: (parent.width - width) / 2
                spacing: 12
                GroupHeader {
                    Layout.fillWidth: true
                    group: groupPage
                }
                GroupTabBody {
                    Layout.fillWidth: true
                    group: groupPage
                }
            }
        }

        delegate: Column {
            id: row
            required property var post
            required property string key
            readonly property bool waitingRow: groupPage.tab === 4
            objectName: waitingRow ? "w" + card.cardState.postId : key
            x: (list.width - width) / 2
            width: page.columnWidth
            spacing: 8

            PostCard {
                id: card
                objectName: "postCard"
                width: parent.width
                post: row.post
                onGone: if (row.waitingRow) groupPage.requestLoad()
            }
            Row {
                visible: row.waitingRow && groupPage.role === "admin"
                spacing: 8
                HudButton {
                    objectName: "let-in-" + card.cardState.postId
                    iconName: "check"
                    text: I18n.t("Let it in")
                    enabled: !groupPage.busy
                    onClicked: groupPage.reviewPost(card.cardState.postId, true)
                }
                HudButton {
                    objectName: "turnDown"
                    kind: "outlined"
                    iconName: "close"
                    text: I18n.t("Turn down")
                    enabled: !groupPage.busy
                    onClicked: groupPage.reviewPost(card.cardState.postId, false)
                }
            }
        }

        footer: Item {
            width: list.width
            implicitHeight: olderButton.visible ? 10 + olderButton.implicitHeight : 0
            HudButton {
                id: olderButton
                objectName: "olderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: groupPage.tab === 0 && groupPage.canSee && groupPage.cursor > 0
                enabled: !groupPage.loadingOlder
                kind: "outlined"
                text: I18n.t("Older posts")
                onClicked: groupPage.requestOlder()
            }
        }
    }
}

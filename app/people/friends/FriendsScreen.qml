import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The friends tab of the home shell: six sub-tabs of people. Each list pulls down to refresh.
Item {
    id: screen
    objectName: "friendsScreen"
    readonly property alias friendsState: friends
    readonly property alias currentTab: tabs.currentIndex

    // The shell's tab-page interface.
    function reload() { friends.requestReload() }

    FriendsScreenState {
        id: friends
        pelora: peloraState
        Component.onCompleted: requestReload()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !friends.hasData
    }

    // One sub-tab's rows, or its empty state.
    component PeopleList: RefreshList {
        id: list
        property string emptyIcon
        property string emptyText
        property string kind // "buttons", "friends" or "muted"
        refreshing: friends.reloading
        onRefresh: friends.requestReload()
        bottomMargin: 90
        // Components spelt out: inside an inline component they are not made implicitly.
        header: Component {
            EmptyState {
                objectName: "emptyState"
                width: list.width
                height: visible ? implicitHeight : 0
                visible: list.model && list.model.count === 0
                icon: list.emptyIcon
                text: list.emptyText
            }
        }
        delegate: Component {
            Column {
                id: entry
                required property int index
                required property var model
                width: list.width
                HudDivider { width: parent.width; visible: entry.index > 0 }
                PersonRow {
                    objectName: entry.model.key
                    width: parent.width
                    username: entry.model.username
                    name: entry.model.name
                    avatar: entry.model.avatar
                    subtitle: entry.model.subtitle
                    friendState: entry.model.state
                    withButtons: list.kind === "buttons"
                    trailing: list.kind === "friends" ? friendEnds
                            : list.kind === "muted" && !entry.model.followedAgain ? mutedEnd : null
                    onReported: (state) => friends.reported(entry.model.username, state)
                }
                Component {
                    id: friendEnds
                    Row {
                        HudIconButton {
                            objectName: "close-" + entry.model.username
                            iconName: entry.model.close ? "star" : "star_border"
                            ink: "#F59E0B"
                            ToolTip.text: entry.model.close ? I18n.t("Not a close friend") : I18n.t("Close friend")
                            onClicked: friends.requestToggleClose(entry.model.username)
                        }
                        HudIconButton {
                            objectName: "message-" + entry.model.username
                            iconName: "chat_bubble_outline"
                            ToolTip.text: I18n.t("Message")
                            onClicked: friends.message(entry.model.username)
                        }
                    }
                }
                Component {
                    id: mutedEnd
                    HudButton {
                        objectName: "followAgain-" + entry.model.username
                        fill: Theme.secondaryContainer
                        ink: Theme.onSecondaryContainer
                        text: I18n.t("Follow again")
                        onClicked: friends.requestFollowAgain(entry.model.username)
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: friends.hasData
        spacing: 0

        TabBar {
            id: tabs
            objectName: "friendsTabs"
            Layout.fillWidth: true
            background: Item {}
            Repeater {
                model: friends.tabLabels
                TabButton {
                    required property int index
                    required property string modelData
                    objectName: "friendsTab-" + index
                    width: implicitWidth
                    text: modelData
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            PeopleList {
                objectName: "requestsList"
                model: friends.requests
                kind: "buttons"
                emptyIcon: "mark_email_read"
                emptyText: I18n.t("No friend requests right now.")
            }
            PeopleList {
                objectName: "suggestionsList"
                model: friends.suggestions
                kind: "buttons"
                emptyIcon: "person_search"
                emptyText: I18n.t("No suggestions yet. Search for people by name above.")
            }
            PeopleList {
                objectName: "allList"
                model: friends.all
                kind: "friends"
                emptyIcon: "people"
                emptyText: I18n.t("No friends yet.")
            }
            BirthdaysList {
                objectName: "birthdaysList"
                friendsState: friends
            }
            PeopleList {
                objectName: "sentList"
                model: friends.sent
                kind: "buttons"
                emptyIcon: "outbox"
                emptyText: I18n.t("You have no requests waiting.")
            }
            PeopleList {
                objectName: "mutedList"
                model: friends.muted
                kind: "muted"
                emptyIcon: "visibility"
                emptyText: I18n.t("You have not unfollowed or snoozed anyone.")
            }
        }
    }
}

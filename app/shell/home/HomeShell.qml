import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The signed-in frame: top bar, five tabs on a rail (wide) or a bottom bar, badges and the
// "Post" button. It is the first page of the root's page stack; other screens are pushed over it.
// Tab pages offer `function reload()`; the state calls it when their tab is selected.
Page {
    id: shell
    // The gate creates one shell per signed-in user, keyed by this name.
    property string username

    // The shared objects offered by the root.
    property var appSession: session
    property var appPelora: peloraState

    readonly property alias shellState: shellState

    background: null

    HomeShellState {
        id: shellState
        session: shell.appSession
        pelora: shell.appPelora
        context: shell
        width: shell.width
        pages: [feedPage, friendsPage, groupsPage, noticesPage, mePage]
    }

    // One destination of the rail or the bottom bar, its icon inside a badge.
    component Destination: HudNavButton {
        id: destination
        required property int index
        required property var modelData
        property HomeShellState home
        readonly property string badge: home ? home.badges[index] : ""
        objectName: (rail ? "railTab" : "barTab") + index
        text: I18n.t(modelData.label)
        iconName: modelData.icon
        checked: home !== null && home.tab === index
        onClicked: home.select(index)

        Rectangle {
            objectName: "badge"
            visible: destination.badge !== ""
            x: destination.width / 2 + 4
            y: 0
            width: Math.max(16, badgeText.implicitWidth + 8)
            height: 16
            radius: 8
            color: Theme.alert
            Text {
                id: badgeText
                objectName: "badgeText"
                anchors.centerIn: parent
                text: destination.badge
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: "white"
            }
        }
    }

    header: HudTopBar {
        id: topBar
        objectName: "topBar"
        title: shellState.wide ? "VELUNA Pelora · " + I18n.t(shellState.tabLabel) : "VELUNA Pelora"

        leading: Item {
            width: 24
            height: 24
            HudGradientIcon {
                anchors.fill: parent
                name: "groups"
                size: 24
                from: Theme.accent
                to: Theme.secondaryAccent
            }
        }

        HudIconButton {
            objectName: "searchButton"
            iconName: "search"
            ToolTip.text: I18n.t("Search people and groups")
            onClicked: shellState.openSearch()
        }
        HudIconButton {
            objectName: "memoriesButton"
            visible: shellState.memoriesButton
            iconName: "history"
            ToolTip.text: I18n.t("Memories")
            onClicked: shellState.openMemories()
        }
        HudIconButton {
            objectName: "savedButton"
            visible: shellState.savedButton
            iconName: "bookmark"
            ToolTip.text: I18n.t("Saved")
            onClicked: shellState.openSaved()
        }
        ZoruAppsButton {}
        LanguageButton {
            wide: shellState.wide
        }
        HudIconButton {
            id: moreButton
            objectName: "moreButton"
            iconName: "more_vert"
            ToolTip.text: I18n.t("More")
            ToolTip.visible: hovered && !moreMenu.opened
            onClicked: moreMenu.open()

            ShellMenu {
                id: moreMenu
                objectName: "moreMenu"
                y: moreButton.height

                Instantiator {
                    model: shellState.moreEntries
                    delegate: MenuItem {
                        required property var modelData
                        objectName: "more_" + modelData.value
                        height: 48
                        contentItem: Row {
                            spacing: 10
                            HudIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: modelData.icon
                                size: 18
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: I18n.t(modelData.label)
                                textFormat: Text.PlainText
                                font: Theme.bodyLarge
                                color: Theme.onSurface
                            }
                        }
                        onTriggered: shellState.choose(modelData.value)
                    }
                    onObjectAdded: (index, object) => moreMenu.insertItem(index, object)
                    onObjectRemoved: (index, object) => moreMenu.removeItem(object)
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: rail
            objectName: "rail"
            visible: shellState.wide
            color: Theme.barBackground
            Layout.fillHeight: true
            // At least 76, wider when a translated label needs it.
            Layout.preferredWidth: {
                let widest = 76
                for (let i = 0; i < railTabs.count; ++i) {
                    const destination = railTabs.itemAt(i)
                    if (destination)
                        widest = Math.max(widest, destination.checkedContentWidth + 16)
                }
                return Math.ceil(widest)
            }

            Column {
                id: railColumn
                width: parent.width
                // Grouped near the top: alignment -0.9 of the free height.
                y: Math.max(0, (rail.height - height) * 0.05)
                spacing: 4
                Repeater {
                    id: railTabs
                    model: shellState.tabs
                    delegate: Destination {
                        home: shellState
                        rail: true
                        width: railColumn.width
                    }
                }
            }
        }
        HudDivider {
            vertical: true
            visible: shellState.wide
            Layout.fillHeight: true
        }

        HudBackground {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // All five pages live at once, so each keeps its place and data while hidden.
            StackLayout {
                id: tabPages
                objectName: "tabPages"
                anchors.fill: parent
                currentIndex: shellState.tab

                FeedScreen { id: feedPage }
                FriendsScreen { id: friendsPage }
                GroupsScreen { id: groupsPage }
                NotificationsScreen { id: noticesPage }
                // The signed-in user's own profile, embedded.
                ProfileScreen { id: mePage; embedded: true; username: session.username }
            }

            HudFab {
                objectName: "postButton"
                visible: shellState.postButton
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                implicitWidth: postRow.implicitWidth + 40
                contentItem: Item {
                    Row {
                        id: postRow
                        anchors.centerIn: parent
                        spacing: 8
                        HudIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "edit"
                            color: Theme.onPrimary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: I18n.t("Post")
                            textFormat: Text.PlainText
                            font: Theme.labelLarge
                            color: Theme.onPrimary
                        }
                    }
                }
                onClicked: shellState.compose()
            }
        }
    }

    footer: Rectangle {
        objectName: "bottomBar"
        visible: !shellState.wide
        implicitHeight: 80
        color: Theme.barBackground

        RowLayout {
            anchors.fill: parent
            spacing: 0
            Repeater {
                model: shellState.tabs
                delegate: Destination {
                    home: shellState
                    rail: false
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                }
            }
        }
    }
}

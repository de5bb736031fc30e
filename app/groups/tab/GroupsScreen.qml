import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The Groups tab: "Your groups" with "Make a group", then "Find groups" with the search box
// and the other groups. Pull down to refresh.
Item {
    id: screen
    objectName: "groupsScreen"
    readonly property alias groupsState: groups
    readonly property real columnWidth: Math.max(0, Math.min(720, width - 20))

    // The shell's tab-page interface.
    function reload() {
        groups.requestReload()
    }

    GroupsScreenState {
        id: groups
        pelora: peloraState
        Component.onCompleted: requestReload()
        onSheetAsked: sheetComponent.createObject(screen).open()
    }

    Component {
        id: sheetComponent
        NewGroupSheet {
            onMade: (groupId) => groups.made(groupId)
            onClosed: destroy()
        }
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !groups.loaded
    }

    RefreshList {
        id: list
        objectName: "groupsList"
        anchors.fill: parent
        visible: groups.loaded
        model: groups.others
        spacing: 8
        topMargin: 10
        bottomMargin: 90
        refreshing: groups.reloading
        onRefresh: groups.requestReload()

        header: Item {
            width: list.width
            implicitHeight: head.implicitHeight + 8
            ColumnLayout {
                id: head
                width: screen.columnWidth
                x: (parent.width - width) / 2
                spacing: 8

                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        id: yourTitle
                        width: Math.min(implicitWidth, parent.width)
                        height: Math.max(implicitHeight, makeButton.implicitHeight)
                        verticalAlignment: Text.AlignVCenter
                        text: I18n.t("Your groups")
                        textFormat: Text.PlainText
                        font: Theme.titleLarge
                        color: Theme.onSurface
                    }
                    // Pushes the button to the far end while both fit on one line.
                    Item {
                        width: Math.max(0, parent.width - yourTitle.width - makeButton.implicitWidth - 16)
                        height: 1
                    }
                    HudButton {
                        id: makeButton
                        objectName: "makeGroup"
                        iconName: "add"
                        text: I18n.t("Make a group")
                        onClicked: groups.create()
                    }
                }

                EmptyState {
                    objectName: "noGroups"
                    Layout.fillWidth: true
                    width: parent.width // also while hidden, when the layout leaves it alone
                    visible: groups.mineEmpty
                    icon: "groups"
                    text: I18n.t("You have not joined any group yet.")
                }

                Repeater {
                    model: groups.mine
                    delegate: GroupRow {
                        required property double groupId
                        required property string key
                        required name
                        required cover
                        required subtitle
                        required admin
                        objectName: key
                        Layout.fillWidth: true
                        subtitleLines: 2
                        onTapped: groups.requestOpen(groupId)
                    }
                }

                Text {
                    Layout.topMargin: 16
                    text: I18n.t("Find groups")
                    textFormat: Text.PlainText
                    font: Theme.titleLarge
                    color: Theme.onSurface
                }
                HudField {
                    id: searchField
                    objectName: "groupSearch"
                    Layout.fillWidth: true
                    hint: I18n.t("Search")
                    icon: "search"
                    text: groups.query
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: groups.query = text
                    onAccepted: groups.requestReload()
                    trailing: HudIconButton {
                        objectName: "searchGo"
                        iconName: "arrow_forward"
                        ToolTip.text: I18n.t("Search")
                        onClicked: groups.requestReload()
                    }
                }

                EmptyState {
                    objectName: "noOthers"
                    Layout.fillWidth: true
                    width: parent.width // also while hidden, when the layout leaves it alone
                    visible: groups.othersEmpty
                    icon: "explore"
                    text: I18n.t("No other groups found.")
                }
            }
        }

        delegate: GroupRow {
            required property double groupId
            required property string key
            required name
            required cover
            required subtitle
            objectName: key
            x: (list.width - width) / 2
            width: screen.columnWidth
            subtitleLines: 3
            onTapped: groups.requestOpen(groupId)
        }
    }
}

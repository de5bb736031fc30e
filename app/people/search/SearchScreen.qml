import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// People and group search, pushed by the home shell's search button. Nothing is sent until the
// user submits the name.
Page {
    id: page
    objectName: "searchScreen"
    readonly property alias searchState: search

    background: HudBackground {}

    SearchScreenState {
        id: search
        pelora: peloraState
    }

    header: ToolBar {
        implicitHeight: 64
        leftPadding: 8
        rightPadding: 8
        background: Rectangle {
            color: Theme.barBackground
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.topBarBorder
            }
        }
        RowLayout {
            anchors.fill: parent
            spacing: 8
            HudIconButton {
                objectName: "back"
                iconName: "arrow_back"
                ToolTip.text: I18n.t("Back")
                onClicked: Nav.close(page)
            }
            HudField {
                id: field
                objectName: "searchField"
                Layout.fillWidth: true
                icon: "search"
                hint: I18n.t("Search people and groups")
                EnterKey.type: Qt.EnterKeySearch
                onTextChanged: search.query = text
                onAccepted: search.requestGo()
                Component.onCompleted: forceActiveFocus()
            }
            HudIconButton {
                objectName: "searchButton"
                iconName: "arrow_forward"
                enabled: !search.busy
                ToolTip.text: I18n.t("Search")
                onClicked: search.requestGo()
            }
        }
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !search.searched && search.busy
    }

    component Heading: Text {
        leftPadding: 12
        topPadding: 14
        bottomPadding: 6
        textFormat: Text.PlainText
        font: Theme.titleMedium
        color: Theme.onSurface
    }

    ListView {
        id: list
        objectName: "resultsList"
        anchors.fill: parent
        visible: search.searched
        model: search.people
        bottomMargin: 40
        header: Column {
            width: list.width
            Heading { text: I18n.t("People") }
            Text {
                objectName: "nobodyFound"
                visible: search.people.count === 0
                leftPadding: 12
                bottomPadding: 8
                text: I18n.t("Nobody found with that name.")
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.muted
            }
        }
        delegate: PersonRow {
            objectName: model.key
            width: list.width
            username: model.username
            name: model.name
            avatar: model.avatar
            subtitle: model.subtitle
            friendState: model.state
            withButtons: true
            onReported: (state) => search.reported(model.username, state)
        }
        footer: Column {
            width: list.width
            Heading {
                objectName: "groupsHeading"
                visible: search.groups.length > 0
                text: I18n.t("Groups")
            }
            Repeater {
                model: search.groups
                ItemDelegate {
                    required property var modelData
                    objectName: "group-" + modelData.id
                    width: list.width
                    leftPadding: 12
                    rightPadding: 12
                    onClicked: Nav.openGroup(page, modelData.id)
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 20
                            color: Theme.alpha(Theme.accent, 0.18)
                            HudIcon { anchors.centerIn: parent; name: "groups"; color: Theme.accent }
                        }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                width: parent.width
                                text: modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Theme.bodyLarge
                                color: Theme.onSurface
                            }
                            Text {
                                width: parent.width
                                text: modelData.line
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
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// Who reacted to a post: chips for All and each kind, then the people. Pushed with {postId}.
Page {
    id: page
    objectName: "reactionsScreen"
    property var postId: 0
    readonly property alias reactionsState: reactions

    header: PageTopBar {
        page: page
        title: I18n.t("Reactions")
    }
    background: HudBackground {}

    ReactionsScreenState {
        id: reactions
        pelora: peloraState
        postId: page.postId
        Component.onCompleted: requestLoad()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !reactions.loaded
    }

    EmptyState {
        objectName: "emptyState"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: reactions.empty
        icon: "sentiment_satisfied"
        text: I18n.t("No reactions yet.")
    }

    ColumnLayout {
        anchors.fill: parent
        visible: reactions.loaded && !reactions.empty
        spacing: 0

        ListView {
            id: chipRow
            objectName: "chipRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 12
            rightMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: reactions.chips
            delegate: HudChip {
                required property var modelData
                objectName: "chip_" + (modelData.key === "" ? "all" : modelData.key)
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                text: (modelData.key === "" ? I18n.t("All") : modelData.emoji) + " " + modelData.count
                checked: modelData.selected
                onClicked: reactions.choose(modelData.key)
            }
        }

        HudDivider { Layout.fillWidth: true }

        ListView {
            id: people
            objectName: "peopleList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            reuseItems: true
            model: reactions.people
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row
                required property string username
                required property string name
                required property string avatar
                required property string emoji
                objectName: "reactorRow"
                width: people.width
                leftPadding: 16
                rightPadding: 16
                onClicked: reactions.openProfile(username)

                contentItem: RowLayout {
                    spacing: 12
                    Avatar {
                        url: row.avatar
                        name: row.name
                        size: 40
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        objectName: "reactorEmoji"
                        text: row.emoji
                        textFormat: Text.PlainText
                        font.pixelSize: 22
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}

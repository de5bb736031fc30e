import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The friends to tag: a search field and one check row per friend who matches.
HudSheet {
    id: sheet
    objectName: "tagSheet"
    property ComposeScreenState compose
    property string query: ""
    // Read again when a tick changes the tags.
    readonly property var rows: {
        compose.tags
        return compose.friendRows(query)
    }

    parent: Overlay.overlay
    modal: true
    // 70 % of the page area, which may end above the window's bottom edge.
    height: parent ? (parent.height - Theme.popupBottomMargin) * 0.7 + Theme.popupBottomMargin : 400

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 0
            Text {
                Layout.fillWidth: true
                text: I18n.t("Tag friends")
                textFormat: Text.PlainText
                font: Theme.titleLarge
                color: Theme.onSurface
            }
            HudButton {
                objectName: "tagsDone"
                kind: "text"
                text: I18n.t("Done")
                onClicked: sheet.close()
            }
        }

        HudField {
            objectName: "friendSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            hint: I18n.t("Find a friend")
            icon: "search"
            onTextChanged: sheet.query = text
        }

        ListView {
            id: list
            objectName: "friendList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: sheet.rows.length > 0
            clip: true
            model: sheet.rows
            delegate: CheckDelegate {
                required property var modelData
                objectName: "tag_" + modelData.username
                width: list.width
                // With a text the toolkit puts the box at the row's end, not in its middle.
                text: modelData.name
                checked: modelData.tagged
                onToggled: sheet.compose.toggleTag(modelData.username)
                contentItem: Column {
                    Text {
                        text: modelData.name
                        textFormat: Text.PlainText
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        text: "@" + modelData.username
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
            }
        }

        Text {
            objectName: "noFriends"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: sheet.rows.length === 0
            text: I18n.t("No friends yet.")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Theme.bodyMedium
            color: Theme.muted
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// "Group settings", pushed by the group page with {group}: the group form, a new cover, and
// for the owner "Delete the group". Closes with "saved" or "deleted".
Page {
    id: page
    objectName: "groupSettingsScreen"
    property var group
    readonly property alias settingsState: settings
    readonly property real columnWidth: Math.max(0, Math.min(620, width - 32))

    header: PageTopBar {
        page: page
        title: I18n.t("Group settings")
        HudButton {
            objectName: "saveButton"
            text: I18n.t("Save")
            enabled: !settings.busy
            onClicked: settings.requestSave()
        }
    }
    background: HudBackground {}

    GroupSettingsScreenState {
        id: settings
        pelora: peloraState
        group: page.group
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: page.columnWidth
            x: (scroller.width - width) / 2
            y: 16
            spacing: 12

            GroupFields {
                Layout.fillWidth: true
                name: settings.name
                about: settings.about
                rules: settings.rules
                privacy: settings.privacy
                approvePosts: settings.approve
                onNameEdited: (text) => settings.name = text
                onAboutEdited: (text) => settings.about = text
                onRulesEdited: (text) => settings.rules = text
                onPrivacyPicked: (value) => settings.privacy = value
                onApproveToggled: (on) => settings.approve = on
            }

            RowLayout {
                spacing: 12
                PickedThumb {
                    objectName: "coverThumb"
                    visible: settings.hasCover
                    file: settings.cover
                    size: 72
                    onRemove: settings.clearCover()
                }
                HudButton {
                    objectName: "coverButton"
                    kind: "outlined"
                    iconName: "image"
                    text: I18n.t("Cover picture")
                    onClicked: settings.pickCover()
                }
            }

            Text {
                Layout.fillWidth: true
                text: I18n.t("The person who made the group stays an admin.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }

            ColumnLayout {
                objectName: "deleteSection"
                Layout.fillWidth: true
                visible: settings.isOwner
                spacing: 10
                HudDivider { Layout.fillWidth: true }
                Text {
                    Layout.fillWidth: true
                    text: I18n.t("The group and its posts will no longer be shown to anyone.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall
                    color: Theme.muted
                }
                HudButton {
                    objectName: "deleteGroup"
                    kind: "outlined"
                    iconName: "delete"
                    ink: "#FF4D6D"
                    text: I18n.t("Delete the group")
                    onClicked: settings.requestDelete()
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// A member or a join request on a group's page: picture, name and line; the row opens the
// person's profile. Members get the admin's menu, requests the let-in and decline buttons.
ItemDelegate {
    id: row
    property GroupScreenState group
    property string username
    property string name
    property string avatar
    property string subtitle
    property bool isAdmin: false
    property bool hasMenu: false
    property bool request: false

    padding: 10
    onClicked: group.openProfile(username)

    contentItem: RowLayout {
        spacing: 12
        Avatar {
            url: row.avatar
            name: row.name
            size: 40
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                objectName: "personLine"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.muted
            }
        }
        HudIconButton {
            objectName: "memberMenu"
            visible: row.hasMenu
            iconName: "more_vert"
            ToolTip.text: I18n.t("More")
            onClicked: menu.popup()
        }
        HudIconButton {
            objectName: "letIn"
            visible: row.request
            enabled: !row.group.busy
            iconName: "check"
            ink: Theme.onPrimary
            ToolTip.text: I18n.t("Let in")
            background: Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: parent.enabled ? Theme.primary : Theme.disabled
            }
            onClicked: row.group.memberAction(row.username, "approve")
        }
        HudIconButton {
            objectName: "decline"
            visible: row.request
            enabled: !row.group.busy
            iconName: "close"
            ToolTip.text: I18n.t("Decline")
            onClicked: row.group.memberAction(row.username, "decline")
        }
    }

    HudMenu {
        id: menu
        objectName: "memberActions"
        MenuItem {
            objectName: "makeAdmin"
            visible: !row.isAdmin
            height: visible ? implicitHeight : 0
            text: I18n.t("Make admin")
            onTriggered: row.group.memberAction(row.username, "make_admin")
        }
        MenuItem {
            objectName: "dropAdmin"
            visible: row.isAdmin
            height: visible ? implicitHeight : 0
            text: I18n.t("Remove as admin")
            onTriggered: row.group.memberAction(row.username, "drop_admin")
        }
        MenuItem {
            objectName: "removeMember"
            text: I18n.t("Remove")
            onTriggered: row.group.memberAction(row.username, "remove")
        }
    }
}

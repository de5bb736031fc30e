import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// What a group's page shows above its post cards for the selected tab: the Posts tab's write
// card and notes, the About card, the members, the join requests, the waiting posts' note.
ColumnLayout {
    id: body
    property GroupScreenState group
    readonly property int tab: group.tab
    spacing: 10

    // --- Posts
    EmptyState {
        objectName: "postsLocked"
        Layout.fillWidth: true
        width: parent.width // also while hidden, when the layout leaves it alone
        visible: body.tab === 0 && !body.group.canSee
        icon: "lock"
        text: I18n.t("This group is private. Only members can see its posts.")
    }
    HudCard {
        objectName: "writeCard"
        Layout.fillWidth: true
        visible: body.tab === 0 && body.group.canSee && (body.group.role === "admin" || body.group.role === "member")
        padding: 14
        contentItem: RowLayout {
            spacing: 10
            HudIcon {
                name: "edit_note"
                color: Theme.primary
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("Write something to your group…")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: Theme.muted
            }
        }
        TapHandler { onTapped: body.group.write() }
    }
    Text {
        objectName: "joinToPost"
        Layout.fillWidth: true
        visible: body.tab === 0 && body.group.canSee && body.group.role !== "admin" && body.group.role !== "member"
        horizontalAlignment: Text.AlignHCenter
        text: I18n.t("Join the group to post in it.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.muted
    }
    EmptyState {
        objectName: "noPosts"
        Layout.fillWidth: true
        width: parent.width // also while hidden, when the layout leaves it alone
        visible: body.tab === 0 && body.group.canSee && body.group.postsEmpty
        icon: "forum"
        text: I18n.t("No posts in this group yet.")
    }

    // --- About
    HudCard {
        objectName: "aboutCard"
        Layout.fillWidth: true
        visible: body.tab === 1
        padding: 16
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: body.group.line
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
            Text {
                objectName: "madeBy"
                Layout.fillWidth: true
                text: body.group.madeBy
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }
            Text {
                objectName: "aboutText"
                Layout.fillWidth: true
                text: body.group.about
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                Layout.topMargin: 6
                visible: body.group.rules !== ""
                text: I18n.t("Group rules")
                textFormat: Text.PlainText
                font: Theme.titleMedium
                color: Theme.onSurface
            }
            Text {
                objectName: "rulesText"
                Layout.fillWidth: true
                visible: body.group.rules !== ""
                text: body.group.rules
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
        }
    }

    // --- Members
    EmptyState {
        objectName: "membersLocked"
        Layout.fillWidth: true
        width: parent.width // also while hidden, when the layout leaves it alone
        visible: body.tab === 2 && !body.group.canSee
        icon: "lock"
        text: I18n.t("Only members can see who is in a private group.")
    }
    HudCard {
        objectName: "membersCard"
        Layout.fillWidth: true
        visible: body.tab === 2 && body.group.canSee
        padding: 4
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                model: body.tab === 2 ? body.group.members : null
                delegate: GroupPersonRow {
                    required property string key
                    required username
                    required name
                    required avatar
                    required subtitle
                    required isAdmin
                    required hasMenu
                    objectName: key
                    Layout.fillWidth: true
                    group: body.group
                }
            }
        }
    }

    // --- Join requests
    EmptyState {
        objectName: "noRequests"
        Layout.fillWidth: true
        width: parent.width // also while hidden, when the layout leaves it alone
        visible: body.tab === 3 && body.group.pendingEmpty
        icon: "how_to_reg"
        text: I18n.t("No one is waiting to join.")
    }
    HudCard {
        objectName: "requestsCard"
        Layout.fillWidth: true
        visible: body.tab === 3 && !body.group.pendingEmpty
        padding: 4
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                model: body.tab === 3 ? body.group.pending : null
                delegate: GroupPersonRow {
                    required property string key
                    required username
                    required name
                    required avatar
                    required subtitle
                    objectName: "request-" + username
                    Layout.fillWidth: true
                    group: body.group
                    request: true
                }
            }
        }
    }

    // --- Posts waiting
    EmptyState {
        objectName: "noWaiting"
        Layout.fillWidth: true
        width: parent.width // also while hidden, when the layout leaves it alone
        visible: body.tab === 4 && body.group.waitingEmpty
        icon: "hourglass_empty"
        text: I18n.t("No posts are waiting.")
    }
}

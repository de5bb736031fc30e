import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// "Make a group": the group form and "Make the group". It closes with made(groupId) once the
// server made the group; closed any other way it changes nothing.
HudSheet {
    id: sheet
    objectName: "newGroupSheet"
    readonly property alias form: form
    signal made(double groupId)

    NewGroupSheetState {
        id: form
        pelora: peloraState
        onMade: (groupId) => {
            sheet.made(groupId)
            sheet.close()
        }
    }

    parent: Overlay.overlay
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    modal: true
    Overlay.modal: Rectangle { color: "#80000000" }
    height: Math.min(scroller.contentHeight + topPadding + bottomPadding, parent ? parent.height : 0)
    padding: 0

    contentItem: Flickable {
        id: scroller
        contentWidth: width
        contentHeight: column.implicitHeight + 16 + Qt.inputMethod.keyboardRectangle.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: I18n.t("Make a group")
                textFormat: Text.PlainText
                font: Theme.titleLarge
                color: Theme.onSurface
            }
            GroupFields {
                Layout.fillWidth: true
                Layout.topMargin: 12
                name: form.name
                about: form.about
                rules: form.rules
                privacy: form.privacy
                approvePosts: form.approvePosts
                onNameEdited: (text) => form.name = text
                onAboutEdited: (text) => form.about = text
                onRulesEdited: (text) => form.rules = text
                onPrivacyPicked: (value) => form.privacy = value
                onApproveToggled: (on) => form.approvePosts = on
            }
            HudButton {
                objectName: "makeTheGroup"
                Layout.fillWidth: true
                Layout.topMargin: 14
                text: I18n.t("Make the group")
                enabled: !form.busy
                onClicked: form.requestMake()
            }
        }
    }
}

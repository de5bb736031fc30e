import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The yes/no dialog of Nav.confirm: "Cancel" answers false, the action true; any other way
// of closing it (Escape, a tap outside) answers false.
HudDialog {
    id: dialog
    objectName: "confirmDialog"
    property int request
    property string message
    property string action
    property bool danger: false
    property bool answered: false

    parent: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    function finish(ok) {
        if (!answered) {
            answered = true
            Nav.answer(request, ok)
        }
        close()
    }

    contentItem: Text {
        objectName: "confirmMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyLarge
        color: Theme.onSurface
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8
            HudButton {
                objectName: "confirmCancel"
                kind: "text"
                text: I18n.t("Cancel")
                onClicked: dialog.finish(false)
            }
            HudButton {
                objectName: "confirmAction"
                text: dialog.action
                fill: dialog.danger ? Theme.alert : Theme.primary
                ink: dialog.danger ? "white" : Theme.onPrimary
                onClicked: dialog.finish(true)
            }
        }
    }

    onClosed: {
        finish(false)
        destroy()
    }
}

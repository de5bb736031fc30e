import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// "My posts under review": the banners, the intro line and one card per item. Pushed by
// Nav.openGuard with {calls, justDone}. Pull down to refresh.
Page {
    id: page
    objectName: "guardScreen"
    property var calls
    property string justDone
    readonly property alias guardState: guard
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: "🛡️ " + I18n.t("My posts under review")
    }
    background: HudBackground {}

    GuardScreenState {
        id: guard
        calls: page.calls
        justDone: page.justDone
        Component.onCompleted: requestLoad()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !guard.loaded
    }

    RefreshList {
        id: list
        objectName: "guardList"
        anchors.fill: parent
        visible: guard.loaded
        model: guard.items
        spacing: 10
        topMargin: 12
        bottomMargin: 40
        refreshing: guard.reloading
        onRefresh: guard.requestLoad()

        header: Item {
            width: list.width
            implicitHeight: intro.implicitHeight + 4
            ColumnLayout {
                id: intro
                width: page.columnWidth
                x: (parent.width - width) / 2
                spacing: 0
                GuardBanner {
                    objectName: "heldBanner"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: guard.held
                    tint: "#22C55E"
                    text: "✅ " + I18n.t("Thank you. Our team is checking your post before it shows to others. You will get a notice.")
                }
                GuardBanner {
                    objectName: "banBanner"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: guard.banned
                    tint: "#111827"
                    text: guard.banLine
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    text: I18n.t("Our team checks posts that may break the Community Guidelines. Here you see why, and what to change.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall
                    color: Theme.muted
                }
                Text {
                    objectName: "nothingUnderReview"
                    Layout.fillWidth: true
                    Layout.margins: 40
                    visible: guard.empty
                    horizontalAlignment: Text.AlignHCenter
                    text: I18n.t("Nothing is under review.") + " 🎉"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.titleMedium
                    color: Theme.onSurface
                }
            }
        }

        delegate: GuardCard {
            x: (list.width - width) / 2
            width: page.columnWidth
            onEdit: (row) => guard.requestEdit(row)
            onView: (row) => guard.requestView(row)
            onRemove: (row) => guard.requestRemove(row)
            onAppeal: (row) => appealDialog.ask(row)
        }
    }

    HudDialog {
        id: appealDialog
        objectName: "appealDialog"
        property int row: -1
        parent: Overlay.overlay
        width: Math.min(460, (parent ? parent.width : 460) - 48)
        title: I18n.t("Appeal — ask our team to look again")
        padding: 24

        function ask(row) {
            appealDialog.row = row
            noteField.text = ""
            open()
            noteField.forceActiveFocus()
        }

        contentItem: ColumnLayout {
            spacing: 16
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(noteField.implicitHeight, 4 * noteField.font.pixelSize * 1.6 + 32)
                TextArea {
                    id: noteField
                    objectName: "appealField"
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    placeholderText: I18n.t("Why should it be allowed?")
                    placeholderTextColor: Theme.muted
                    onTextChanged: if (length > 2000) remove(2000, length)
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: "transparent"
                        border.width: noteField.activeFocus ? 2 : 1
                        border.color: noteField.activeFocus ? Theme.primary : Theme.line
                    }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                HudButton {
                    objectName: "appealCancel"
                    kind: "text"
                    text: I18n.t("Cancel")
                    onClicked: appealDialog.close()
                }
                HudButton {
                    objectName: "appealSend"
                    text: I18n.t("Send appeal")
                    onClicked: {
                        appealDialog.close()
                        guard.requestAppeal(appealDialog.row, noteField.text)
                    }
                }
            }
        }
    }
}

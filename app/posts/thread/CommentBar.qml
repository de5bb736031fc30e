import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The bar under a thread: whom the next comment answers, the viewer's picture, the comment
// field (one to four lines) and the send button.
Pane {
    id: bar
    property PostScreenState postState

    function focusField() {
        field.forceActiveFocus()
    }

    leftPadding: 12
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8

    background: Rectangle {
        color: Theme.barBackground
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.topBarBorder
        }
    }

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            objectName: "replyBanner"
            Layout.fillWidth: true
            visible: bar.postState.replying
            spacing: 4
            Text {
                objectName: "replyLine"
                Layout.fillWidth: true
                text: bar.postState.replyLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.muted
            }
            HudIconButton {
                objectName: "clearReply"
                implicitWidth: 32
                implicitHeight: 32
                padding: 4
                iconName: "close"
                onClicked: bar.postState.clearReply()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Avatar {
                objectName: "meAvatar"
                Layout.alignment: Qt.AlignVCenter
                size: 32
                // Nothing before the option record tells who the viewer is.
                opacity: bar.postState.meName !== "" ? 1 : 0
                url: bar.postState.meAvatar
                name: bar.postState.meName
            }

            ScrollView {
                Layout.fillWidth: true
                // One to four lines.
                Layout.preferredHeight: Math.min(field.implicitHeight,
                                                 field.topPadding + field.bottomPadding + 4 * fieldMetrics.lineSpacing)
                FontMetrics { id: fieldMetrics; font: field.font }

                TextArea {
                    id: field
                    objectName: "commentField"
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    leftPadding: Theme.fieldPadding
                    rightPadding: Theme.fieldPadding
                    topPadding: 10
                    bottomPadding: 10
                    placeholderText: I18n.t("Write a comment…")
                    placeholderTextColor: Theme.muted
                    selectionColor: Theme.primary
                    selectedTextColor: Theme.onPrimary
                    Component.onCompleted: text = bar.postState.input
                    onTextChanged: if (text !== bar.postState.input) bar.postState.input = text
                    // Enter makes a new line; Ctrl+Enter sends.
                    Keys.onPressed: event => {
                        const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                        if (!enter || !(event.modifiers & Qt.ControlModifier))
                            return
                        event.accepted = true
                        if (!bar.postState.sending)
                            bar.postState.requestSend()
                    }
                    background: HudFieldFrame {
                        focused: field.activeFocus
                    }
                }
            }

            HudIconButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignVCenter
                iconName: "send"
                ink: Theme.primary
                ToolTip.text: I18n.t("Send")
                enabled: !bar.postState.sending
                onClicked: bar.postState.requestSend()
            }
        }
    }

    // The state clears the field after a send and cuts a text that is too long.
    Connections {
        target: bar.postState
        function onInputChanged() {
            if (field.text === bar.postState.input)
                return
            const at = field.cursorPosition
            field.text = bar.postState.input
            field.cursorPosition = Math.min(at, field.length)
        }
    }
}

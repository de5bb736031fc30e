import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The report sheet: a reason from the server's list, an optional note, and the send button.
// It ends with finished(true) once the report was sent; closing it otherwise gives no result.
HudSheet {
    id: sheet
    property QtObject api
    property var reasons
    property string kind
    property string owner
    property double targetId: 0
    property string src
    signal finished(var result)
    readonly property alias report: reportState

    ReportSheetState {
        id: reportState
        api: sheet.api
        reasons: sheet.reasons
        kind: sheet.kind
        owner: sheet.owner
        targetId: sheet.targetId
        src: sheet.src
        onFinished: (result) => sheet.finished(result)
    }

    // The views sit over the window, outside the frame that sets the theme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    modal: true
    height: Math.min(scroller.contentHeight + topPadding + bottomPadding, parent ? parent.height + Theme.popupBottomMargin : 0)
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
            width: scroller.width - 32
            spacing: 0

            // The grip: the sheet can be dragged down to close it.
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                Layout.bottomMargin: 14
                implicitWidth: 36
                implicitHeight: 4
                radius: 2
                color: Theme.line
            }

            Text {
                Layout.fillWidth: true
                text: ZoruText.rt("What is wrong with it?")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.titleMedium
                color: Theme.onSurface
            }

            ButtonGroup { id: reasonGroup }
            Repeater {
                model: reportState.reasonList
                delegate: RadioButton {
                    required property var modelData
                    required property int index
                    objectName: "reason_" + index
                    Layout.topMargin: index === 0 ? 4 : 0
                    Layout.fillWidth: true
                    padding: 0
                    ButtonGroup.group: reasonGroup
                    Material.accent: Theme.primary
                    checked: reportState.hasReason && reportState.reason === modelData.key
                    onToggled: if (checked) reportState.reason = modelData.key
                    text: modelData.label
                    contentItem: Text {
                        leftPadding: parent.indicator.width + parent.spacing
                        text: parent.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: Theme.onSurface
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            ScrollView {
                id: noteScroll
                Layout.topMargin: 8
                Layout.fillWidth: true
                // One to three lines.
                Layout.preferredHeight: Math.min(noteField.implicitHeight, noteField.topPadding + noteField.bottomPadding
                                                 + 3 * fontMetrics.lineSpacing)
                FontMetrics { id: fontMetrics; font: noteField.font }
                TextArea {
                    id: noteField
                    objectName: "noteField"
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    leftPadding: Theme.fieldPadding
                    rightPadding: Theme.fieldPadding
                    topPadding: 24
                    bottomPadding: 8
                    text: reportState.note
                    onTextChanged: if (text !== reportState.note) {
                        reportState.note = text
                        if (text !== reportState.note) {
                            const at = cursorPosition
                            text = reportState.note
                            cursorPosition = Math.min(at, text.length)
                        }
                    }
                    background: HudFieldFrame {
                        label: ZoruText.rt("Anything else we should know (optional)")
                        focused: noteField.activeFocus
                        floating: noteField.activeFocus || noteField.text !== "" || noteField.preeditText !== ""
                    }
                }
            }
            Text {
                objectName: "noteCounter"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 4
                text: reportState.noteLength + "/" + reportState.noteLimit
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.muted
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: ZoruText.rt("The person is not told who reported them.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }

            Text {
                objectName: "errorText"
                visible: reportState.error !== ""
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: reportState.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.alert
            }

            HudButton {
                objectName: "sendButton"
                Layout.topMargin: 10
                Layout.fillWidth: true
                fill: "#D32F2F"
                ink: "white"
                enabled: reportState.canSend
                text: reportState.sending ? ZoruText.rt("Sending…") : ZoruText.rt("Send report")
                onClicked: reportState.send()
            }
        }
    }
}

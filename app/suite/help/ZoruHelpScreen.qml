import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The help centre: a question box, the saved or fetched topics with a search, and the ways to
// reach support. Pushed by ZoruHelpButton.
Page {
    id: page
    objectName: "helpScreen"
    readonly property alias helpState: help

    header: PageTopBar {
        page: page
        title: "🛟 " + ZoruText.rt("Help & support")
    }
    background: HudBackground {}

    ZoruHelpScreenState {
        id: help
        Component.onCompleted: load()
    }

    function sendQuestion() {
        if (help.asking)
            return
        help.ask(question.text)
        if (question.text.trim() !== "")
            question.text = ""
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: helpColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: helpColumn
            width: scroll.width - 24
            x: 12
            spacing: 0

            Item { Layout.preferredHeight: 12 }

            HudCard {
                Layout.fillWidth: true
                padding: 12
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        HudTextField {
                            id: question
                            objectName: "zoru-help-ask"
                            Layout.fillWidth: true
                            hint: ZoruText.rt("Ask a question about this app")
                            placeholderText: hint
                            onAccepted: page.sendQuestion()
                        }
                        HudButton {
                            objectName: "askButton"
                            enabled: !help.asking
                            text: help.asking ? "" : ZoruText.rt("Ask")
                            onClicked: page.sendQuestion()
                            HudSpinner {
                                objectName: "askSpinner"
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                padding: 0
                                visible: help.asking
                                running: visible
                            }
                        }
                    }
                    Repeater {
                        model: help.chats
                        ColumnLayout {
                            id: chat
                            required property var modelData
                            objectName: "chat"
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: "❓ " + chat.modelData.question
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: Theme.bodyMedium.pixelSize
                                font.weight: 600
                                color: Theme.onSurface
                            }
                            Text {
                                objectName: "answer"
                                Layout.fillWidth: true
                                visible: !chat.modelData.waiting
                                text: chat.modelData.answer
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.bodyMedium
                                color: Theme.onSurface
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: 6
                                visible: chat.modelData.sources.length > 0
                                Repeater {
                                    model: chat.modelData.sources
                                    HudChip {
                                        required property var modelData
                                        objectName: "source-" + modelData.id
                                        text: "📖 " + modelData.title
                                        font.pixelSize: 12
                                        onClicked: help.openSource(modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "offlineLine"
                visible: help.offline
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                text: ZoruText.rt("No internet — showing the help saved on this device.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.error
            }

            HudTextField {
                id: search
                objectName: "zoru-help-search"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                leftPadding: 44
                hint: ZoruText.rt("Search help")
                placeholderText: hint
                text: help.query
                onTextEdited: help.query = text
                HudIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: Theme.muted
                }
            }

            Repeater {
                model: help.topics
                ZoruHelpTopic {
                    required property var modelData
                    topic: modelData
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 8
                HudButton {
                    objectName: "contactButton"
                    kind: "outlined"
                    text: "🎫 " + ZoruText.rt("Contact support")
                    onClicked: ticket.open()
                }
                HudButton {
                    objectName: "helpCenterButton"
                    kind: "text"
                    text: "📚 " + ZoruText.rt("Open the full Help Center")
                    onClicked: help.openHelpCenter()
                }
            }

            Item { Layout.preferredHeight: 24 }
        }
    }

    HudDialog {
        id: ticket
        objectName: "ticketDialog"
        title: ZoruText.rt("Contact support")
        width: Math.min(480, page.width - 32)
        onOpened: {
            ticketName.text = ""
            ticketContact.text = ""
            ticketMessage.text = ""
        }
        ColumnLayout {
            width: parent.width
            spacing: 12
            HudTextField {
                id: ticketName
                objectName: "ticketName"
                Layout.fillWidth: true
                label: ZoruText.rt("Your name")
            }
            HudTextField {
                id: ticketContact
                objectName: "ticketContact"
                Layout.fillWidth: true
                label: ZoruText.rt("Phone or email")
            }
            ScrollView {
                Layout.fillWidth: true
                // Three to six lines.
                Layout.preferredHeight: Math.max(ticketMessage.topPadding + ticketMessage.bottomPadding + 3 * lines.lineSpacing,
                                                 Math.min(ticketMessage.implicitHeight,
                                                          ticketMessage.topPadding + ticketMessage.bottomPadding + 6 * lines.lineSpacing))
                FontMetrics { id: lines; font: ticketMessage.font }
                TextArea {
                    id: ticketMessage
                    objectName: "ticketMessage"
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    leftPadding: Theme.fieldPadding
                    rightPadding: Theme.fieldPadding
                    topPadding: 24
                    bottomPadding: 8
                    background: HudFieldFrame {
                        label: ZoruText.rt("Your message")
                        focused: ticketMessage.activeFocus
                        floating: ticketMessage.activeFocus || ticketMessage.text !== "" || ticketMessage.preeditText !== ""
                    }
                }
            }
        }
        footer: Item {
            implicitHeight: ticketButtons.implicitHeight + 16
            RowLayout {
                id: ticketButtons
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.top: parent.top
                spacing: 8
                HudButton {
                    objectName: "ticketCancel"
                    kind: "text"
                    text: ZoruText.rt("Cancel")
                    onClicked: ticket.close()
                }
                HudButton {
                    objectName: "ticketSend"
                    text: ZoruText.rt("Send")
                    onClicked: {
                        ticket.close()
                        help.sendTicket(ticketName.text, ticketContact.text, ticketMessage.text)
                    }
                }
            }
        }
    }
}

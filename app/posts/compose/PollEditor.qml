import QtQuick
import QtQuick.Layouts
import Pelora

// The poll's answers: the main text above is the question. Answers can be added up to the
// server's limit; empty ones are left out when the poll is sent.
ColumnLayout {
    id: root
    property ComposeScreenState composeState

    spacing: 8

    Text {
        Layout.fillWidth: true
        text: I18n.t("Your words above are the question. Give two to six answers.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.muted
    }

    Repeater {
        model: root.composeState.answers.length
        delegate: HudTextField {
            required property int index
            objectName: "answer_" + index
            Layout.fillWidth: true
            label: I18n.t("Answer") + " " + (index + 1)
            text: root.composeState.answers[index]
            onTextChanged: root.composeState.setAnswer(index, text)
        }
    }

    HudButton {
        objectName: "addAnswer"
        visible: root.composeState.canAddAnswer
        kind: "text"
        iconName: "add"
        text: I18n.t("Add an answer")
        onClicked: root.composeState.addAnswer()
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// A group's form: name, about, privacy, "Check posts first" and rules. It keeps no values of
// its own: the owner passes them in and takes each change from the signals. Nothing is checked
// here; the server decides.
ColumnLayout {
    id: fields
    property string name
    property string about
    property string rules
    property string privacy: "public"
    property bool approvePosts: false

    signal nameEdited(string text)
    signal aboutEdited(string text)
    signal rulesEdited(string text)
    signal privacyPicked(string value)
    signal approveToggled(bool on)

    spacing: 8

    HudTextField {
        id: nameField
        objectName: "groupName"
        Layout.fillWidth: true
        label: I18n.t("Name")
        maximumLength: 80
        inputMethodHints: Qt.ImhNoPredictiveText
        text: fields.name
        onTextEdited: fields.nameEdited(text)
    }
    Text {
        objectName: "nameCounter"
        Layout.alignment: Qt.AlignRight
        text: nameField.length + "/80"
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }

    GroupTextArea {
        objectName: "groupAbout"
        Layout.fillWidth: true
        label: I18n.t("About")
        minLines: 2
        maxLines: 5
        maxLength: 1000
        value: fields.about
        onEdited: (text) => fields.aboutEdited(text)
    }

    ButtonGroup { id: privacyGroup }
    Repeater {
        model: [
            { value: "public", title: "Public group", subtitle: "anyone can see posts and join" },
            { value: "private", title: "Private group", subtitle: "only members see posts; an admin lets people in" }
        ]
        delegate: RadioButton {
            id: radio
            required property var modelData
            required property int index
            objectName: "privacy-" + modelData.value
            Layout.fillWidth: true
            Layout.topMargin: index === 0 ? 6 : 0
            ButtonGroup.group: privacyGroup
            Material.accent: Theme.primary
            checked: fields.privacy === modelData.value
            text: I18n.t(modelData.title) // also puts the indicator at the start
            onToggled: {
                const picked = checked ? modelData.value : ""
                checked = Qt.binding(() => fields.privacy === modelData.value)
                fields.privacyPicked(picked !== "" ? picked : fields.privacy)
            }
            contentItem: Column {
                leftPadding: radio.indicator.width + radio.spacing
                Text {
                    text: radio.text
                    textFormat: Text.PlainText
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                Text {
                    text: I18n.t(modelData.subtitle)
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.muted
                }
            }
        }
    }

    RowLayout {
        objectName: "approve-posts"
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: "⏳ " + I18n.t("Check posts first")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("members' posts show only after an admin lets them in")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }
        }
        HudSwitch {
            objectName: "approveSwitch"
            checked: fields.approvePosts
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => fields.approvePosts)
                fields.approveToggled(wanted)
            }
        }
    }

    GroupTextArea {
        objectName: "groupRules"
        Layout.fillWidth: true
        Layout.topMargin: 6
        label: I18n.t("Group rules (optional)")
        minLines: 2
        maxLines: 6
        maxLength: 2000
        value: fields.rules
        onEdited: (text) => fields.rulesEdited(text)
    }
}
